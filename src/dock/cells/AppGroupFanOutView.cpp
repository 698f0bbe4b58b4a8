#include "dock/cells/AppGroupFanOutView.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/PanelSpacingMetrics.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/cells/AppGroupHoverTitle.h"
#include "dock/cells/AppGroupMemberDockIconCell.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/PanelLayout.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/RightClickNSView.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/host/PanelCoordinator.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace quayline {

namespace {

constexpr double plainCellIconLimit = 40;

QString removeFromGroupTitle() {
    //: Action to remove item from app group
    return QCoreApplication::translate("AppGroupFanOutView", "Remove from Group");
}

double fanOutIconSize() {
    return SettingsStore::read(SettingsKeys::fanOutIconSize());
}

// A folder, file or link member: its icon opens it, its context menu removes it from the group.
class PlainMemberCell final : public DockNode {
public:
    PlainMemberCell(platform::Platform& platform, const DockItem& item, double iconSize, const QSizeF& cell,
                    const DockItemIconMetrics& metrics, std::function<void()> onAction,
                    std::function<void()> onContextMenuAction)
        : DockNode(item.id()) {
        DockIcon::Inputs in;
        in.id = QStringLiteral("group-item-") + item.id();
        in.name = item.displayName();
        in.onTap = std::move(onAction);
        in.icon.image = DockItemIconPresentation::makeImage(DockItemIconPresentation::forItem(
            platform, item, metrics.customIconScales, metrics.iconInsetPadding, metrics.dockIconSize));
        in.iconSize = iconSize;
        in.indicatorStyle = RunningAppIndicatorStyle::none;
        in.insetIcon = true;
        in.cardBackgroundOpacity = 0;
        m_icon = &emplaceChild<DockIcon>(platform, std::move(in));
        auto menu = std::make_unique<RightClickNSView>([action = std::move(onContextMenuAction)] {
            auto* popup = new QMenu();
            popup->setAttribute(Qt::WA_DeleteOnClose);
            popup->addAction(removeFromGroupTitle(), action);
            popup->popup(QCursor::pos());
        });
        m_icon->addPointerModifier(std::move(menu));
        setFrame(QRectF(QPointF(0, 0), cell));
        const QSizeF icon = m_icon->frame().size();
        m_icon->setFrame(QRectF(QPointF((cell.width() - icon.width()) / 2, (cell.height() - icon.height()) / 2), icon));
    }
    DockIcon* icon() const { return m_icon; }

private:
    DockIcon* m_icon = nullptr;
};

} // namespace

// The member grid: a light tree of cells drawn and hit-tested by one widget, like the bar.
class AppGroupFanOutView::Grid final : public QWidget {
public:
    explicit Grid(QWidget* parent)
        : QWidget(parent)
        , m_router(m_root) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
        m_root.setUpdateHook(
            [this](const QRectF& area) { QWidget::update(area.toAlignedRect().adjusted(-2, -2, 2, 2)); });
    }
    ~Grid() override { m_root.clearChildren(); }

    DockNode& root() { return m_root; }
    DockNodePointerRouter& router() { return m_router; }
    void setContentSize(const QSizeF& size) {
        m_root.setFrame(QRectF(QPointF(0, 0), size));
        setFixedSize(size.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_root.paintTree(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!m_router.mousePress(*event)) event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!m_router.mouseRelease(*event)) event->ignore();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_router.mouseMove(*event)) event->ignore();
    }
    void leaveEvent(QEvent*) override { m_router.leave(); }

private:
    DockNode m_root;
    DockNodePointerRouter m_router;
};

int AppGroupFanOutGridMetrics::columns(int count) const {
    if (count <= 0) return 1;
    if (count <= maxColumns) return count;
    const int root = int(std::ceil(std::sqrt(double(count))));
    return std::clamp(std::max(root, 2), 1, std::max(1, maxColumns));
}

std::pair<double, double> AppGroupFanOutGridMetrics::contentWidth(int count) const {
    const int n = columns(count);
    const double grid = n * cellWidth + (n - 1) * spacing;
    return {grid + 2 * contentInset, grid};
}

AppGroupFanOutGridMetrics AppGroupFanOutView::gridMetrics(double iconSpacing) {
    AppGroupFanOutGridMetrics metrics;
    metrics.cellWidth = metrics.cellHeight = fanOutIconSize();
    metrics.spacing = iconSpacing;
    return metrics;
}

double AppGroupFanOutView::stackSpacing(double iconSpacing) {
    return std::clamp(iconSpacing, 6.0, 8.0);
}

std::pair<double, double> AppGroupFanOutView::panelWidths(const AppGroupFanOutGridMetrics& metrics, int count) {
    const double width = metrics.contentWidth(count).first + 16;
    return {width, std::max(width, 360.0)};
}

AppGroupFanOutView::AppGroupFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_visibleItems(m_inputs.items) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_hoverState = new DockHoverStatusState(m_platform.scheduler(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* stack = new QWidget();
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::lround(stackSpacing(m_inputs.iconSpacing))));
    column->setAlignment(Qt::AlignHCenter);
    AppGroupHoverTitle::Inputs title;
    title.groupName = m_inputs.groupItem.displayName();
    title.groupID = m_inputs.groupItem.id();
    title.profileId = m_inputs.profileId;
    title.items = m_visibleItems;
    title.hoverState = m_hoverState;
    title.focusedMember = [this] { return focusedMember(); };
    m_title = new AppGroupHoverTitle(m_platform, std::move(title));
    m_grid = new Grid(nullptr);
    // More rows than the panel shows scroll.
    m_scroll = new QScrollArea();
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_grid);
    column->addWidget(m_title);
    column->addWidget(m_scroll, 0, Qt::AlignHCenter);

    PanelSpacingMetrics spacing;
    spacing.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    spacing.isNativeMenu = false;
    spacing.reservesIconColumn = false;
    spacing.menuMaxWidth = std::nullopt;
    const auto [width, maxWidth] = panelWidths(gridMetrics(m_inputs.iconSpacing), int(m_visibleItems.size()));
    m_layout = new PanelLayout(spacing, width, maxWidth, {stack});
    outer->addWidget(m_layout);

    if (paneforge::Paneforge* pf = facade()) {
        // The title follows the frontmost member while no member is hovered.
        connect(pf, &paneforge::Paneforge::frontmostApplicationChanged, m_title, qOverload<>(&QWidget::update));
        connect(pf, &paneforge::Paneforge::trackedApplicationsChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

AppGroupFanOutView::~AppGroupFanOutView() {
    // The cells clear the hover state as they go: before it does.
    delete m_grid;
    m_grid = nullptr;
}

paneforge::Paneforge* AppGroupFanOutView::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

PanelCoordinator* AppGroupFanOutView::panels() const {
    return m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
}

void AppGroupFanOutView::setItems(std::vector<DockItem> items) {
    m_inputs.items = items;
    if (items == m_visibleItems) return;
    m_visibleItems = std::move(items);
    m_title->setItems(m_visibleItems);
    rebuild();
}

std::optional<platform::RunningApp> AppGroupFanOutView::runningApplication(const DockItem& member) const {
    const std::optional<QString> key = member.appKey();
    if (member.kind != DockItem::Kind::app || !key || key->isEmpty()) return std::nullopt;
    QList<platform::RunningApp> apps;
    if (paneforge::Paneforge* pf = facade())
        apps = pf->trackedApplications();
    else
        apps = m_platform.workspace().runningApplications();
    // The lowest pid first, so that of several instances the oldest is the member's.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const platform::RunningApp& a, const platform::RunningApp& b) { return a.pid < b.pid; });
    for (const platform::RunningApp& app : apps)
        if (AppRuntimeIdentity::sameKey(AppRuntimeIdentity::bundleKey(m_platform, app), *key)) return app;
    return std::nullopt;
}

DockAppState AppGroupFanOutView::memberState(const DockItem& member) const {
    const QString key = member.appKey().value_or(QString());
    QList<QColor> tints;
    if (DockProfileManager* manager = DockProfileManager::shared(); manager && !key.isEmpty())
        tints = manager->cardTintColors(key, m_inputs.profileId);
    return DockAppState::fromPinnedItem(m_platform, member, runningApplication(member),
                                        m_inputs.iconMetrics.customIconScales, tints,
                                        m_inputs.iconMetrics.iconInsetPadding, m_inputs.iconMetrics.dockIconSize);
}

std::optional<DockItem> AppGroupFanOutView::focusedMember() const {
    paneforge::Paneforge* pf = facade();
    const std::optional<platform::RunningApp> active =
        pf ? pf->frontmostApplication() : m_platform.workspace().frontmostApplication();
    if (!active) return std::nullopt;
    for (const DockItem& member : m_visibleItems)
        if (member.kind == DockItem::Kind::app)
            if (const auto app = runningApplication(member); app && app->pid == active->pid) return member;
    return std::nullopt;
}

void AppGroupFanOutView::rebuild() {
    const AppGroupFanOutGridMetrics metrics = gridMetrics(m_inputs.iconSpacing);
    const double iconSize = fanOutIconSize();
    DockNode& root = m_grid->root();
    // Cells are kept by member across rebuilds, so that a member keeps its hover and launching state.
    std::map<QString, std::unique_ptr<DockNode>> previous;
    while (!root.children().empty()) {
        DockNode* child = root.children().front().get();
        auto* member = dynamic_cast<AppGroupMemberDockIconCell*>(child);
        const QString key = member ? member->inputs().item.id() : child->identifier();
        previous[key] = root.takeChild(child);
    }
    const int count = int(m_visibleItems.size());
    const int columns = metrics.columns(count);
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const QSizeF cell(metrics.cellWidth, metrics.cellHeight);
    const QPointer<AppGroupFanOutView> self(this);
    for (int index = 0; index < count; ++index) {
        const DockItem& member = m_visibleItems[std::size_t(index)];
        std::unique_ptr<DockNode> node;
        if (member.kind == DockItem::Kind::app) {
            AppGroupMemberDockIconCell::Inputs in;
            in.item = member;
            in.groupID = m_inputs.groupItem.id();
            in.state = memberState(member);
            in.iconSize = iconSize;
            in.adornmentTextSize = m_inputs.adornmentTextSize;
            in.cellWidth = cell.width();
            in.cellHeight = cell.height();
            in.dockPosition = m_inputs.dockPosition;
            in.indicatorStyle = m_inputs.indicatorStyle;
            in.iconInsetPadding = m_inputs.iconInsetPadding;
            in.enhancedRunningIndicators = m_inputs.enhancedRunningIndicators;
            in.showSingleWindowDot = m_inputs.showSingleWindowDot;
            in.focusedAppHandleBar = m_inputs.focusedAppHandleBar;
            in.cardBackgroundOpacity = m_inputs.cardBackgroundOpacity;
            in.dockConfig = m_inputs.dockConfig;
            in.quaylineService = m_inputs.quaylineService;
            in.keyboardInputRouter = m_inputs.keyboardInputRouter;
            in.profileId = m_inputs.profileId;
            in.hoverState = m_hoverState;
            in.middleClickAction = m_inputs.middleClickAction;
            in.showsTooltip = true;
            in.allowsRemoveFromGroupAction = true;
            in.onAction = [self, member] {
                if (self) self->openMember(member);
            };
            in.onRemoveFromGroup = [self, member] {
                if (!self) return;
                self->removeFromGroup(member);
                HapticFeedback::performLevelChange();
            };
            in.paneforge = m_inputs.paneforge;
            in.panels = m_inputs.panels;
            const auto kept = previous.find(member.id());
            if (kept != previous.end() && dynamic_cast<AppGroupMemberDockIconCell*>(kept->second.get())) {
                node = std::move(kept->second);
                static_cast<AppGroupMemberDockIconCell&>(*node).setInputs(std::move(in));
            } else {
                node = std::make_unique<AppGroupMemberDockIconCell>(m_platform, std::move(in));
            }
        } else if (const auto kept = previous.find(member.id());
                   kept != previous.end() && kept->second &&
                   !dynamic_cast<AppGroupMemberDockIconCell*>(kept->second.get())) {
            node = std::move(kept->second);
        } else {
            node = std::make_unique<PlainMemberCell>(
                m_platform, member, std::min(iconSize, plainCellIconLimit), cell, m_inputs.iconMetrics,
                [self, member] {
                    if (self) self->openMember(member);
                },
                [self, member] {
                    if (self) self->removeFromGroup(member);
                });
        }
        const int row = index / columns;
        const int column = index % columns;
        node->setFrame(QRectF(QPointF(metrics.contentInset + column * (cell.width() + metrics.spacing),
                                      metrics.contentInset + row * (cell.height() + metrics.spacing)),
                              cell));
        root.addChild(std::move(node));
    }
    const double width = metrics.contentWidth(count).first;
    const double height = rows * cell.height() + std::max(0, rows - 1) * metrics.spacing + 2 * metrics.contentInset;
    m_grid->setContentSize(QSizeF(width, height));
    const int visibleRows = std::min(rows, metrics.maxVisibleRows);
    const double visibleHeight =
        visibleRows * cell.height() + std::max(0, visibleRows - 1) * metrics.spacing + 2 * metrics.contentInset;
    const bool scrolls = rows > metrics.maxVisibleRows;
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedSize(int(std::ceil(width)) + (scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0),
                           int(std::ceil(visibleHeight)));
    previous.clear();
    // A cell that came under a still pointer learns of it now.
    m_grid->router().refreshHover();
    const auto [panelWidth, panelMaxWidth] = panelWidths(metrics, count);
    m_layout->setMinimumWidth(int(std::lround(panelWidth)));
    m_layout->setMaximumWidth(int(std::lround(panelMaxWidth)));
    adjustSize();
}

DockNode* AppGroupFanOutView::cellForMember(const QString& itemID) const {
    for (const auto& child : m_grid->root().children()) {
        if (auto* member = dynamic_cast<AppGroupMemberDockIconCell*>(child.get());
            member && member->inputs().item.id() == itemID)
            return member;
        if (child->identifier() == itemID) return child.get();
    }
    return nullptr;
}

AppGroupMemberDockIconCell* AppGroupFanOutView::memberCell(const QString& itemID) const {
    return dynamic_cast<AppGroupMemberDockIconCell*>(cellForMember(itemID));
}

QRectF AppGroupFanOutView::memberRect(const QString& itemID) const {
    const DockNode* cell = cellForMember(itemID);
    if (!cell) return {};
    return cell->rootFrame().translated(m_grid->mapTo(this, QPoint(0, 0)));
}

void AppGroupFanOutView::openMember(const DockItem& member) {
    if (member.kind == DockItem::Kind::app) {
        // A running member comes to the front; one that is not running is opened as the dock opens its items.
        std::function<void(const DockItem&)> open = m_inputs.openItem;
        if (!open) open = [this](const DockItem& item) { AppStateIconView::launchPinnedApp(m_platform, item); };
        memberState(member).activateOrLaunch(m_platform, open);
    } else if (m_inputs.openItem) {
        m_inputs.openItem(member);
    } else {
        DebugLogger::log(QStringLiteral("[AppGroup] open skipped: nothing opens items"), member.id());
    }
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void AppGroupFanOutView::removeFromGroup(const DockItem& member) {
    const QString id = member.id();
    if (std::none_of(m_visibleItems.begin(), m_visibleItems.end(),
                     [&](const DockItem& item) { return item.id() == id; }))
        return;
    m_hoverState->clear(id, true);
    const DockItem group = m_inputs.groupItem;
    const QString profile = m_inputs.profileId;
    // The panel goes first and without its dismissal: this view is deleted with it, so nothing of it is used after.
    if (PanelCoordinator* host = panels()) host->hide(false, true);
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->updateConfiguration(profile, [&](DockConfiguration& configuration) {
            DockConfiguration::removeFromAppGroup(configuration.pinnedItems, member, group.id());
        });
}

} // namespace quayline
