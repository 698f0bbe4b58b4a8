/*
 * Builds the content of an opened app group: a title over a grid, both fed from one list of
 * visible members and one shared hover state. The constructor assembles the widgets and ends in
 * rebuild(), which runs again when the member list or the tracked applications change and gives
 * the grid a factory that reuses earlier cells where it can. Clicks and menu choices come back
 * from the cells into openMember() and removeFromGroup(). Whether a member is running is settled
 * in runningApplication(), on which both memberState() and focusedMember() rest.
 */
#include "dock/cells/AppGroupFanOutView.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/cells/AppGroupHoverTitle.h"
#include "dock/cells/AppGroupMemberDockIconCell.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/RightClickNSView.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelMenuTracking.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace quayline {

namespace {

// Upper limit for the icon of a folder, file or link member. With a fan-out icon size of 64 such
// an icon is made at 40; with 32 it stays at 32.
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
        // The handler can run many times, so each menu gets a copy of `action` and the captured
        // one stays usable.
        auto menu = std::make_unique<RightClickNSView>([action = std::move(onContextMenuAction)] {
            // popup() returns at once and the menu has no parent, so it has to delete itself when
            // it closes.
            auto* popup = new QMenu();
            popup->setAttribute(Qt::WA_DeleteOnClose);
            popup->addAction(removeFromGroupTitle(), action);
            PanelMenuTracking::hold(popup);
            popup->popup(QCursor::pos());
        });
        m_icon->addPointerModifier(std::move(menu));
        setFrame(QRectF(QPointF(0, 0), cell));
        // The icon keeps the size it has after construction and is only centred: a 40 by 40 icon
        // in a 64 by 64 cell starts at (12, 12).
        const QSizeF icon = m_icon->frame().size();
        m_icon->setFrame(QRectF(QPointF((cell.width() - icon.width()) / 2, (cell.height() - icon.height()) / 2), icon));
    }
    DockIcon* icon() const { return m_icon; }

private:
    DockIcon* m_icon = nullptr;
};

} // namespace

// The member grid: a light tree of cells drawn and hit-tested by one widget, like the bar.
class AppGroupFanOutView::Grid final : public DockNodeCanvas {
public:
    using DockNodeCanvas::DockNodeCanvas;
};

AppGroupFanOutGridMetrics AppGroupFanOutView::gridMetrics(double iconSpacing) {
    AppGroupFanOutGridMetrics metrics;
    // The stored icon size replaces the default cell of 40 points on both axes, so cells are
    // square; columns, shown rows and inset keep their defaults.
    metrics.cellWidth = metrics.cellHeight = fanOutIconSize();
    metrics.spacing = iconSpacing;
    return metrics;
}

double AppGroupFanOutView::stackSpacing(double iconSpacing) {
    // An icon spacing of 4 gives 6, 7.5 stays 7.5 and 12 gives 8. The constructor rounds the
    // result to whole pixels for the layout, so 7.5 becomes 8 there.
    return std::clamp(iconSpacing, 6.0, 8.0);
}

std::pair<double, double> AppGroupFanOutView::panelWidths(const AppGroupFanOutGridMetrics& metrics, int count) {
    // The 16 is added to the grid's own width, and only the widest width has a floor of 360: a
    // grid 200 wide gives {216, 360}, one 400 wide gives {416, 416}.
    const double width = metrics.contentWidth(count).first + 16;
    return {width, std::max(width, 360.0)};
}

// m_visibleItems is copied from m_inputs, not from the moved-from `inputs`; this relies on the
// header declaring m_inputs first. The body's order matters as well: the hover state must exist
// before the title and the cells that take its pointer, and the grid and the panel layout before
// rebuild(), which uses both.
AppGroupFanOutView::AppGroupFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_visibleItems(m_inputs.items) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_hoverState = new DockHoverStatusState(m_platform.scheduler(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Ties the view's size to its size hint, so it follows the panel layout when rebuild() sets
    // new widths.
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
    // Looked up when the title needs it instead of being stored there, so the title only has to be
    // told that the answer may have changed.
    title.focusedMember = [this] { return focusedMember(); };
    m_title = new AppGroupHoverTitle(m_platform, std::move(title));
    m_grid = new Grid(nullptr);
    column->addWidget(m_title);
    column->addWidget(m_grid, 0, Qt::AlignHCenter);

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
        connect(pf, &paneforge::Paneforge::frontmostApplicationChanged, m_title,
                &AppGroupHoverTitle::shownMemberMayHaveChanged);
        // Launches and quits change the state given to each app cell, so the states are computed
        // afresh. Without a facade this connection is not made, and after construction only
        // setItems() leads to a rebuild.
        connect(pf, &paneforge::Paneforge::trackedApplicationsChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

AppGroupFanOutView::~AppGroupFanOutView() {
    // The cells clear the hover state as they go: before it does.
    delete m_grid;
    // A deleted widget leaves its parent's child list, so the base destructor does not delete the
    // grid a second time.
    m_grid = nullptr;
}

// Each caller tests the result for null. The running and frontmost app lookups then read the
// platform's workspace instead, and the constructor makes no connections.
paneforge::Paneforge* AppGroupFanOutView::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

PanelCoordinator* AppGroupFanOutView::panels() const {
    return m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
}

void AppGroupFanOutView::setItems(std::vector<DockItem> items) {
    // Copied, since `items` is still compared and moved below. It is stored even when the shown
    // list stays the same, so inputs() holds the latest list.
    m_inputs.items = items;
    if (items == m_visibleItems) return;
    m_visibleItems = std::move(items);
    // The title gets the new list before the rebuild, because the rebuild refreshes the hover and
    // the title looks a hovered id up in its own list.
    m_title->setItems(m_visibleItems);
    rebuild();
}

// Gives nothing for a member that is no app or has no key. Otherwise the member's key is matched
// against the runtime key of each running app, worked out by AppRuntimeIdentity.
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
    // With two instances of the app at pids 812 and 340, the sorted list meets 340 first and
    // returns it.
    for (const platform::RunningApp& app : apps)
        if (AppRuntimeIdentity::sameKey(AppRuntimeIdentity::bundleKey(m_platform, app), *key)) return app;
    return std::nullopt;
}

// Computed anew at each call and not cached. openMember() therefore chooses between activating and
// launching by what is running at the click, not by what was running when the cell was built.
// Tints stay empty without a profile manager or a key.
DockAppState AppGroupFanOutView::memberState(const DockItem& member) const {
    const QString key = member.appKey().value_or(QString());
    QList<QColor> tints;
    if (DockProfileManager* manager = DockProfileManager::shared(); manager && !key.isEmpty())
        tints = manager->cardTintColors(key, m_inputs.profileId);
    return DockAppState::fromPinnedItem(m_platform, member, runningApplication(member),
                                        m_inputs.iconMetrics.customIconScales, tints,
                                        m_inputs.iconMetrics.iconInsetPadding, m_inputs.iconMetrics.dockIconSize);
}

// Matches by pid, not by key, against the one instance runningApplication() picks. If a member's
// app runs as 340 and 812, the member counts as focused while 340 is in front. Members are tried
// in display order and the first match wins.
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

// Assembles the grid's inputs from the current settings, items and running apps, then applies them
// in one go. The factory in `grid.cell` decides for each member whether its previous cell is
// updated, handed back or replaced.
void AppGroupFanOutView::rebuild() {
    const AppGroupFanOutGridMetrics metrics = gridMetrics(m_inputs.iconSpacing);
    const double iconSize = fanOutIconSize();
    // The cells keep their callbacks beyond this call, so these hold a guarded pointer and do
    // nothing once the view is gone. The factory itself also uses `this`, as the grid it is given
    // to sits in this view.
    const QPointer<AppGroupFanOutView> self(this);
    AdaptiveDockItemGrid::Inputs grid;
    grid.items = m_visibleItems;
    grid.metrics = metrics;
    grid.scrollResetID = m_inputs.groupItem.id();
    // Cells are kept by member across rebuilds, so that a member keeps its hover and launching state.
    grid.cell = [this, self, iconSize](const DockItem& member, double width, double height,
                                       std::unique_ptr<DockNode> previous) -> std::unique_ptr<DockNode> {
        auto* keptMember = dynamic_cast<AppGroupMemberDockIconCell*>(previous.get());
        if (member.kind != DockItem::Kind::app) {
            // A plain cell is handed back as it is. If the previous cell was an app cell, the
            // member's kind has changed and a new plain cell takes its place.
            if (previous && !keptMember) return previous;
            return std::make_unique<PlainMemberCell>(
                m_platform, member, std::min(iconSize, plainCellIconLimit), QSizeF(width, height), m_inputs.iconMetrics,
                [self, member] {
                    if (self) self->openMember(member);
                },
                [self, member] {
                    if (self) self->removeFromGroup(member);
                });
        }
        AppGroupMemberDockIconCell::Inputs in;
        in.item = member;
        in.groupID = m_inputs.groupItem.id();
        in.state = memberState(member);
        in.iconSize = iconSize;
        in.adornmentTextSize = m_inputs.adornmentTextSize;
        in.cellWidth = width;
        in.cellHeight = height;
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
            // Removing a member hides the panel, which can delete this view, so the call that
            // follows is a static one that needs nothing from it.
            self->removeFromGroup(member);
            HapticFeedback::performLevelChange();
        };
        in.paneforge = m_inputs.paneforge;
        in.panels = m_inputs.panels;
        if (keptMember) {
            // `keptMember` only points into `previous`, which still owns the cell; returning
            // `previous` gives the ownership back to the grid.
            keptMember->setInputs(std::move(in));
            return previous;
        }
        return std::make_unique<AppGroupMemberDockIconCell>(m_platform, std::move(in));
    };
    DockNode& root = m_grid->root();
    // The first build creates the grid under the canvas root. Later builds update that same grid,
    // since a new one would start without the earlier cells.
    if (AdaptiveDockItemGrid* shown = memberGrid())
        shown->setInputs(std::move(grid));
    else
        root.emplaceChild<AdaptiveDockItemGrid>(std::move(grid));
    // memberGrid() cannot be null here, as the branch above has just made sure of the grid. Its
    // content size is read only after the new inputs are in.
    m_grid->setContentSize(memberGrid()->contentSize());
    // A cell that came under a still pointer learns of it now.
    m_grid->router().refreshHover();
    // The width depends on the number of members, so it is worked out again and set before
    // adjustSize() fits the view to it.
    const auto [panelWidth, panelMaxWidth] = panelWidths(metrics, int(m_visibleItems.size()));
    m_layout->setWidths(panelWidth, panelMaxWidth);
    adjustSize();
}

AdaptiveDockItemGrid* AppGroupFanOutView::memberGrid() const {
    const auto& children = m_grid->root().children();
    // The static cast holds because rebuild() puts nothing but an AdaptiveDockItemGrid under the
    // root. Before the first build there is no child and the result is null.
    return children.empty() ? nullptr : static_cast<AdaptiveDockItemGrid*>(children.front().get());
}

DockNode* AppGroupFanOutView::cellForMember(const QString& itemID) const {
    AdaptiveDockItemGrid* grid = memberGrid();
    return grid ? grid->cellFor(itemID) : nullptr;
}

AppGroupMemberDockIconCell* AppGroupFanOutView::memberCell(const QString& itemID) const {
    // Null for a folder, file or link member too, since its cell is of another type.
    return dynamic_cast<AppGroupMemberDockIconCell*>(cellForMember(itemID));
}

QRectF AppGroupFanOutView::memberRect(const QString& itemID) const {
    const DockNode* cell = cellForMember(itemID);
    if (!cell) return {};
    // The cell's frame is relative to the canvas root, so the grid widget's offset in this view is
    // added: a cell at (52, 4) in a grid at (8, 30) comes out at (60, 34).
    return cell->rootFrame().translated(m_grid->mapTo(this, QPoint(0, 0)));
}

void AppGroupFanOutView::openMember(const DockItem& member) {
    if (member.kind == DockItem::Kind::app) {
        // A running member comes to the front; one that is not running launches as the dock's pinned apps do.
        platform::Platform* platform = &m_platform;
        // The launch callback captures the platform pointer and not the view, so it does not
        // depend on the view still being there.
        memberState(member).activateOrLaunch(
            m_platform, [platform](const DockItem& item) { AppStateIconView::launchPinnedApp(*platform, item); });
    } else if (m_inputs.openItem) {
        m_inputs.openItem(member);
    } else {
        DebugLogger::log(QStringLiteral("[AppGroup] open skipped: nothing opens items"), member.id());
    }
    // Reached on every path, even when nothing could open the member. It comes last because
    // closing the panel can take this view with it.
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void AppGroupFanOutView::removeFromGroup(const DockItem& member) {
    const QString id = member.id();
    // A member no longer shown, such as one already taken out through setItems(), stops here,
    // before the panel is closed or the configuration touched.
    if (std::none_of(m_visibleItems.begin(), m_visibleItems.end(),
                     [&](const DockItem& item) { return item.id() == id; }))
        return;
    m_hoverState->clear(id, true);
    // Group and profile are copied while m_inputs still exists; the update below needs them after
    // the panel is hidden.
    const DockItem group = m_inputs.groupItem;
    const QString profile = m_inputs.profileId;
    // The panel goes first and without its dismissal: this view is deleted with it, so nothing of it is used after.
    if (PanelCoordinator* host = panels()) host->hide(false, true);
    // Without a profile manager the panel still closes, but no stored group is changed.
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->updateConfiguration(profile, [&](DockConfiguration& configuration) {
            DockConfiguration::removeFromAppGroup(configuration.pinnedItems, member, group.id());
        });
}

} // namespace quayline
