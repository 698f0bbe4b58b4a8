/*
 * Shows a folder's entries as a list or grid that can be re-sorted, browsed level by level and
 * previewed on hover. Sorting and navigation meet in setDisplayItems(), which swaps the entries,
 * rebuilds header and content and starts their motion; slow work runs in m_sortRefreshTask,
 * cancelled before a new one starts. One ticker drives three springs (picker, resort, level slide)
 * through applyMotion(). Previews and action menus are child panels of the shared
 * PanelCoordinator, remembered by item ID. A level change has to go through resetTransientState()
 * first, so that no anchor or child panel of the old level stays behind.
 */
#include "panels/folder/FolderFanOutView.h"

#include "core/DebugLogger.h"
#include "core/SafeLocalizedFormat.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/bar/ScrollWheelTracker.h"
#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/FilePreviewRules.h"
#include "dock/icon/DockItemIconMemo.h"
#include "dock/icon/DraggableURL.h"
#include "dock/magnification/DockFrameTicker.h"
#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/DockItemIconMetrics.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PanelEnvironment.h"
#include "panels/folder/DockItemGridPanel.h"
#include "panels/folder/FolderAccordionFanOutView.h"
#include "panels/folder/FolderItemPanels.h"
#include "panels/folder/FolderPanelRows.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace quayline {

// The preview waiting for its delay; cancelling it drops whatever part of it is still to come.
struct FolderFanOutView::PreviewTask {
    DockItem item;
    QUrl url;
    // The delay and the type check both hold the task, so either can still reach it after it was
    // given up; this flag tells them to do nothing.
    std::atomic<bool> cancelled = false;
    // Set while the delay is pending. The callback resets it, so a delay that has fired isn't
    // cancelled afterwards.
    std::optional<platform::Scheduler::Token> delay;
    bool delayPassed = false;
    // Empty until the type check is back. False ends the task; true still has to wait for
    // delayPassed.
    std::optional<bool> previewable;
};

// Draws the sort picker scaled about the middle of its top edge and faded, while it enters or leaves.
class FolderFanOutView::PickerEffect : public QGraphicsEffect {
public:
    void setLook(double scale, double opacity) {
        m_scale = scale;
        m_opacity = opacity;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // The pixmap is measured in device pixels: 480 of them at a ratio of 2 are 240 logical
        // ones.
        const double width = pixmap.width() / pixmap.devicePixelRatio();
        const QPointF top(offset.x() + width / 2, offset.y());
        painter->save();
        // Multiplied, so that an opacity already set on the painter still counts.
        painter->setOpacity(painter->opacity() * m_opacity);
        // Moving the fixed point to the origin, scaling and moving back leaves that point where it
        // was. At a scale of 0.9, a spot 100 to its right is drawn 90 to its right.
        painter->translate(top);
        painter->scale(m_scale, m_scale);
        painter->translate(-top);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double m_scale = 1;
    double m_opacity = 1;
};

namespace {

// Takes the old children of a host off screen (deleted once the event that replaced them is over: a row may be
// the one whose click is being handled) and puts `child` in their place.
void replaceChildren(QWidget& host, QWidget* child) {
    // The cast needs a host made by columnHost(), whose layout is a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(host.layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        // A layout item doesn't own its widget, so the two are deleted separately.
        delete item;
    }
    if (child) layout->addWidget(child);
    // A host without a child is hidden and so takes no room in the panel.
    host.setVisible(child != nullptr);
}

QWidget* columnHost() {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return host;
}

bool isFolderOrFile(const DockItem& item) {
    return item.kind == DockItem::Kind::folder || item.kind == DockItem::Kind::file;
}

double gridMaxWidth() {
    // An icon size of 48 gives (48 + 24) * 8 + 60 = 636.
    return (SettingsStore::read(SettingsKeys::fanOutIconSize()) + 24) * 8 + 28 + 16 + 16;
}

} // namespace

int FolderFanOutView::visibleRowLimit(std::optional<double> panelMaxContentHeight) {
    if (!panelMaxContentHeight) return maxVisibleRows;
    // A row that fits in part is dropped: room for 4.7 rows gives 4. A height too small for any
    // row gives zero or less here, which the next line raises to 1.
    const double fitting = std::trunc((*panelMaxContentHeight - 96 - 2 * listVerticalInset) / rowHeight);
    return int(std::max(1.0, std::min(double(maxVisibleRows), fitting)));
}

bool FolderFanOutView::isExpensiveSort(const FolderSort& sort, std::size_t count) {
    // This test comes first: with sorting off, even the size and kind orders count as cheap.
    if (sort.direction == FolderSortDirection::none) return false;
    // Size and kind are slow for any count; names become slow above cheapNameSortLimit, and a list
    // of exactly that length still sorts at once.
    return sort.order == FolderSortOrder::size || sort.order == FolderSortOrder::kind ||
           (sort.order == FolderSortOrder::name && count > cheapNameSortLimit);
}

FolderFanOutView::FolderFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_showSortAttributePicker = new BooleanBinding(false, this);
    connect(m_showSortAttributePicker, &BooleanBinding::valueChanged, this, [this] { sortPickerToggled(); });

    const FolderSort current = sort();
    const auto& fs = m_platform.fileSystem();
    // Items that came without a folder path are shown newest first, whatever the sort setting. For
    // a folder, an expensive sort is put off: the items appear as handed over, and the first
    // showEvent() starts the sort.
    if (!m_inputs.folderPath)
        m_displayItems = FolderListing::sortedDockItems(fs, m_inputs.items, FolderSortOrder::dateModified,
                                                        FolderSortDirection::descending);
    else if (current.direction == FolderSortDirection::none)
        m_displayItems = FolderListing::sortedDockItems(fs, m_inputs.items, current.order, current.direction);
    else if (isExpensiveSort(current, m_inputs.items.size()))
        m_displayItems = m_inputs.items; // sorted off the main thread once shown
    else
        m_displayItems = FolderListing::sortedDockItems(fs, m_inputs.items, current.order, current.direction);

    // The three hosts stay for the life of the view; rebuilding swaps what is inside them, so the
    // panel layout is set up once.
    m_headerHost = columnHost();
    m_pickerHost = columnHost();
    m_contentHost = columnHost();
    const bool grid = viewStyle() == FolderViewStyle::grid;
    m_layout = new PanelLayout(PanelSection::defaultSpacingMetrics(), grid ? 200 : 240, grid ? gridMaxWidth() : 360,
                               {m_headerHost, m_pickerHost, m_contentHost});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_layout);
    rebuildHeader();
    rebuildContent();
}

FolderFanOutView::~FolderFanOutView() {
    teardown();
}

FolderFanOutView* FolderFanOutView::fromSource(platform::Platform& platform, const FolderPanelSource& source,
                                               const FileManagerHooks& fileManager) {
    Inputs in;
    in.items = source.items;
    in.folderPath = source.folderPath;
    in.onDismiss = source.onDismiss;
    in.openItem = source.openItem;
    in.fileManager = fileManager;
    return new FolderFanOutView(platform, std::move(in));
}

void FolderFanOutView::registerWith(PanelCoordinator& host, platform::Platform& platform,
                                    FileManagerHooks fileManager) {
    // The factory holds the platform by reference, so it must outlive the registration. The hooks
    // are copied into each panel's inputs.
    host.registerContentFor<FolderPanelSource>(
        QString::fromLatin1(FolderPanelSource::panelKind),
        [&platform, fileManager = std::move(fileManager)](const FolderPanelSource& source) -> QWidget* {
            return fromSource(platform, source, fileManager);
        });
}

FolderViewStyle FolderFanOutView::viewStyle() const {
    // The override is looked up under the folder the panel was opened for, not under
    // currentPath(), so subfolders share its style.
    if (m_inputs.folderPath) {
        const auto overrides = SettingsStore::read(SettingsKeys::folderViewStyleOverrides());
        if (const auto found = overrides.find(*m_inputs.folderPath); found != overrides.end()) return found->second;
    }
    return SettingsStore::read(SettingsKeys::folderViewStyle());
}

const std::vector<DockItem>& FolderFanOutView::currentItems() const {
    // A level keeps its entries as they were listed on entering it, and resort() starts from these
    // rather than from what is on screen. The reference holds until the navigation stack changes.
    return m_navigationStack.empty() ? m_inputs.items : m_navigationStack.back().items;
}

std::optional<QString> FolderFanOutView::currentPath() const {
    if (!m_navigationStack.empty()) return m_navigationStack.back().path;
    return m_inputs.folderPath;
}

QString FolderFanOutView::title() const {
    if (!m_navigationStack.empty()) return m_navigationStack.back().name;
    if (!m_inputs.folderPath) {
        //: Folder fan-out fallback title
        return QCoreApplication::translate("Quayline", "Folder");
    }
    const QString& path = *m_inputs.folderPath;
    // "/home/docs" gives "docs". A path that ends in a slash, such as "/", has no file name and is
    // shown whole.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString FolderFanOutView::sortTooltip() const {
    const FolderSort s = sort();
    const QString name = folderSortOrderDisplayName(s.order);
    switch (s.direction) {
    case FolderSortDirection::none:
        // Leaves the switch for the text at the end, which names no order.
        break;
    case FolderSortDirection::descending:
        //: Folder sort tooltip
        return SafeLocalizedFormat::format("Sort: %@ ↓", name);
    case FolderSortDirection::ascending:
        //: Folder sort tooltip
        return SafeLocalizedFormat::format("Sort: %@ ↑", name);
    }
    //: Folder sort tooltip when disabled
    return QCoreApplication::translate("Quayline", "Sort: off");
}

QString FolderFanOutView::openButtonHelp() const {
    const QString name = m_inputs.fileManager.displayName ? m_inputs.fileManager.displayName() : QString();
    //: Folder fan-out button that opens the folder in the file manager
    return SafeLocalizedFormat::format("Open in %@", name);
}

bool FolderFanOutView::showsSortPicker() const {
    return m_showSortAttributePicker->value();
}

FilePreviewRow* FolderFanOutView::row(const QString& itemID) const {
    // Null in grid style, and for an ID the list has no cell for.
    return m_list ? dynamic_cast<FilePreviewRow*>(m_list->cellFor(itemID)) : nullptr;
}

std::optional<double> FolderFanOutView::maxContentHeight() const {
    // A limit given in the inputs wins over the one from the panel's surroundings.
    if (m_inputs.panelMaxContentHeight) return m_inputs.panelMaxContentHeight;
    return PanelEnvironment::panelMaxContentHeight(this);
}

void FolderFanOutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows change nothing, so hiding and showing the panel keeps its level and entries.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // The host's height limit is known only now.
    rebuildContent();
    const FolderSort s = sort();
    // Starts the sort that the constructor put off; both use the same test.
    if (m_inputs.folderPath && isExpensiveSort(s, m_inputs.items.size())) resort();
}

void FolderFanOutView::setDisplayItems(std::vector<DockItem> items, Motion motion) {
    // Where each cell is drawn now, so that cells glide on from there, also when a resort interrupts another.
    std::vector<std::pair<QString, QPointF>> drawnPlaces;
    AdaptiveDockItemGrid* grid = shownGrid();
    if (motion == Motion::resort && grid) {
        // The part of the running glide still ahead. With the spring at 0.3, a cell shifted by 100
        // is drawn 70 from its place, and the new glide starts there.
        const double left = 1 - m_resort.value(now());
        drawnPlaces.reserve(m_displayItems.size());
        // Gathered by ID once, so that the loop below needn't search the shifts for every entry.
        QHash<QString, QPointF> shiftOf;
        shiftOf.reserve(qsizetype(m_cellShift.size()));
        for (const auto& [shifted, by] : m_cellShift)
            shiftOf[shifted] += by;
        // cellFrame() goes by index, so the old places have to be read before the entries are
        // replaced and the grid is laid out again.
        for (std::size_t i = 0; i < m_displayItems.size(); ++i) {
            const QString id = m_displayItems[i].id();
            drawnPlaces.emplace_back(id, grid->cellFrame(i).topLeft() + shiftOf.value(id) * left);
        }
    }
    // The rebuild may keep cells for the new entries; without this they would carry the old offset
    // along.
    if (grid)
        for (const auto& [id, by] : m_cellShift)
            if (DockNode* cell = grid->cellFor(id)) cell->setTransform({});
    m_cellShift.clear();

    m_displayItems = std::move(items);
    rebuildHeader();
    rebuildContent();

    // Asked for again, as the rebuild may have made the grid or taken it away.
    grid = shownGrid();
    if (motion == Motion::resort && grid && !drawnPlaces.empty()) {
        std::map<QString, QPointF> before(drawnPlaces.begin(), drawnPlaces.end());
        for (std::size_t i = 0; i < m_displayItems.size(); ++i) {
            const QString id = m_displayItems[i].id();
            const auto found = before.find(id);
            // An entry that wasn't shown before has nowhere to glide from and appears in its
            // place.
            if (found == before.end()) continue;
            // Old place minus new one: a cell going from y 0 to y 90 gets -90, is first drawn
            // where it was, and arrives as the shift shrinks to zero.
            const QPointF by = found->second - grid->cellFrame(i).topLeft();
            if (!by.isNull()) m_cellShift.emplace_back(id, by);
        }
        // If no cell changed place, no spring is started.
        if (!m_cellShift.empty()) startMotion(m_resort, 0, resortResponse, resortDamping);
    } else if (motion == Motion::enter || motion == Motion::leave) {
        const QWidget* canvas = m_listCanvas ? static_cast<QWidget*>(m_listCanvas) : m_gridPanel;
        const double width = canvas ? double(canvas->width()) : 0;
        // A level being entered slides in from the right, one being returned to from the left. The
        // distance is the width of the content, but at least 240, which also covers an empty
        // folder, where there is no canvas to measure.
        m_slideFrom = (motion == Motion::enter ? 1 : -1) * std::max(width, 240.0);
        startMotion(m_slide, 0, navigationResponse, navigationDamping);
        m_slideFrames = 0;
        // With animation off the spring is already at rest here, and no slide is tracked.
        m_slideUnderway = m_slide.isMoving(now());
        if (m_slideUnderway)
            DebugLogger::log(QStringLiteral("[FolderPanel] level slide"),
                             QStringLiteral("from=%1 depth=%2").arg(m_slideFrom).arg(m_navigationStack.size()));
    }
    // Puts the new cells at their starting offsets now; they would otherwise sit at their final
    // places until the ticker's first frame.
    applyMotion();
    Q_EMIT displayChanged();
}

AdaptiveDockItemGrid* FolderFanOutView::shownGrid() const {
    if (m_list) return m_list;
    return m_gridPanel ? &m_gridPanel->grid() : nullptr;
}

double FolderFanOutView::now() const {
    return m_platform.clock().monotonicSeconds();
}

void FolderFanOutView::startMotion(SpringMotion& spring, double from, double base, double damping) {
    const std::optional<double> response = DockAnimationSpeed::response(base, DockAnimationSpeed::current());
    // No response, or one of zero or less, means no animation: the spring goes straight to its end
    // and the ticker isn't started.
    if (!response || *response <= 0) {
        spring.jumpTo(1);
        return;
    }
    spring.jumpTo(from);
    spring.animateTo(1, *response, damping, now());
    // The springs share one ticker, made when something first moves.
    if (!m_ticker) m_ticker = std::make_unique<DockFrameTicker>(m_platform, [this] { return animationFrame(); });
    m_ticker->start();
}

bool FolderFanOutView::isAnimating() const {
    // The frame that finds every spring at rest draws the rest places and stops the ticker.
    return m_ticker && m_ticker->isRunning();
}

bool FolderFanOutView::animationFrame() {
    // One reading of the clock: a spring that came to rest between two readings still gets its rest frame.
    const double t = now();
    // The places are applied before the answer is given, so the call that returns false has
    // already drawn everything at rest.
    applyMotion(t);
    return m_pickerShown.isMoving(t) || m_resort.isMoving(t) || m_slide.isMoving(t);
}

void FolderFanOutView::applyMotion() {
    applyMotion(now());
}

void FolderFanOutView::applyMotion(double t) {
    // Rows or cells on their way to their new places.
    AdaptiveDockItemGrid* grid = shownGrid();
    const bool resorting = m_resort.isMoving(t);
    // Zero at rest, which gives the cells an identity transform below.
    const double left = resorting ? 1 - m_resort.value(t) : 0;
    if (grid)
        for (const auto& [id, by] : m_cellShift)
            if (DockNode* cell = grid->cellFor(id))
                cell->setTransform(left == 0 ? QTransform() : QTransform::fromTranslate(by.x() * left, by.y() * left));
    // Cleared after the loop above has reset the cells; done earlier, they would be left at their
    // last offset.
    if (!resorting) m_cellShift.clear();

    // The entries of a level coming in.
    if (m_slideUnderway) {
        if (m_slide.isMoving(t)) {
            ++m_slideFrames;
        } else {
            m_slideUnderway = false;
            DebugLogger::log(QStringLiteral("[FolderPanel] level slide at rest"),
                             QStringLiteral("frames=%1").arg(m_slideFrames));
        }
    }
    if (grid) {
        // At 0.25 a slide from 300 is drawn 225 off and a quarter opaque. A spring that overshoots
        // 1 is drawn in place, and the opacity is held within 0 to 1.
        const double p = m_slide.isMoving(t) ? m_slide.value(t) : 1;
        grid->setTransform(p >= 1 ? QTransform() : QTransform::fromTranslate(m_slideFrom * (1 - p), 0));
        grid->setOpacity(std::clamp(p, 0.0, 1.0));
    }

    // The sort picker entering or leaving.
    if (m_sortPicker) {
        // A moving picker gets its current look. One that came to rest while closed is taken out,
        // and one that came to rest while open loses its effect.
        const bool moving = m_pickerShown.isMoving(t);
        if (moving && m_pickerEffect) {
            m_pickerEffect->setLook(sortPickerScale(), sortPickerOpacity());
        } else if (!moving && !m_showSortAttributePicker->value()) {
            m_pickerEffect = nullptr;
            m_sortPicker = nullptr;
            replaceChildren(*m_pickerHost, nullptr);
        } else if (!moving && m_pickerEffect) {
            // Qt deletes a widget's old effect when another or none is set, so the pointer is
            // dropped first.
            m_pickerEffect = nullptr;
            m_sortPicker->setGraphicsEffect(nullptr); // at rest it is drawn as it is
        }
    }
}

double FolderFanOutView::sortPickerScale() const {
    if (!m_sortPicker) return pickerHiddenScale;
    const double t = now();
    // At rest the target is what counts: 1 for an open picker, which gives a scale of 1, and 0 for
    // a closed one, which gives pickerHiddenScale.
    const double p = m_pickerShown.isMoving(t) ? m_pickerShown.value(t) : m_pickerShown.target();
    return pickerHiddenScale + (1 - pickerHiddenScale) * p;
}

double FolderFanOutView::sortPickerOpacity() const {
    if (!m_sortPicker) return 0;
    const double t = now();
    const double p = m_pickerShown.isMoving(t) ? m_pickerShown.value(t) : m_pickerShown.target();
    return std::clamp(p, 0.0, 1.0);
}

void FolderFanOutView::sortPickerToggled() {
    const double target = m_showSortAttributePicker->value() ? 1 : 0;
    const std::optional<double> response = DockAnimationSpeed::response(resortResponse, DockAnimationSpeed::current());
    if (!response || *response <= 0) {
        m_pickerShown.jumpTo(target);
    } else {
        // Unlike startMotion(), this doesn't jump to a start first, so a picker toggled halfway
        // turns round from where it is.
        m_pickerShown.animateTo(target, *response, resortDamping, now());
        if (!m_ticker) m_ticker = std::make_unique<DockFrameTicker>(m_platform, [this] { return animationFrame(); });
        m_ticker->start();
    }
    // Comes after the spring was started: rebuildSortPicker() keeps a closed picker while the
    // spring moves, and would otherwise drop it before it could leave.
    rebuildHeader();
    applyMotion();
}

void FolderFanOutView::rebuildHeader() {
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    DrawerActionRow::Options options;
    // At the top the title opens the folder in the file manager; deeper down it goes back one
    // level.
    if (m_navigationStack.empty())
        m_headerRow = new DrawerActionRow(
            title(), std::nullopt, metrics, [this] { openCurrentFolder(); }, options);
    else
        m_headerRow = new DrawerActionRow(
            title(), QStringLiteral("chevron.left"), metrics, [this] { goBack(); }, options);
    row->addWidget(m_headerRow, 1);
    // The old button goes with the old header, so the pointer is cleared even when no new one is
    // made for want of a path.
    m_openButton = nullptr;
    if (currentPath()) {
        m_openButton = new WidgetIconButton(QStringLiteral("arrow.up.forward.square"), WidgetIconButton::Size::medium,
                                            false, false, [this] { openCurrentFolder(); });
        m_openButton->setToolTip(openButtonHelp());
        m_openButton->setAccessibleName(openButtonHelp());
        row->addWidget(m_openButton);
    }
    m_sortButton =
        new FolderSortHamburger(*m_showSortAttributePicker, folderSortOrderSymbolName(sort().order), sortTooltip());
    row->addWidget(m_sortButton);
    replaceChildren(*m_headerHost, header);

    // The picker shows the order and direction in force, so it is made anew with the header.
    rebuildSortPicker();
}

void FolderFanOutView::rebuildSortPicker() {
    m_sortPicker = nullptr;
    m_pickerEffect = nullptr;
    // A picker that was closed stays while it leaves.
    const bool moving = m_pickerShown.isMoving(now());
    if (m_showSortAttributePicker->value() || moving) {
        const FolderSort s = sort();
        m_sortPicker = new FolderSortOptionsRow(
            s.order, s.direction, [this](FolderSortOrder order) { selectSortOrder(order); },
            [this] { cycleSortDirection(); });
        // The effect is put on while the picker moves; applyMotion() removes it at rest.
        if (moving) {
            m_pickerEffect = new PickerEffect;
            m_sortPicker->setGraphicsEffect(m_pickerEffect);
        }
    }
    // With no picker this empties and hides the host.
    replaceChildren(*m_pickerHost, m_sortPicker);
}

void FolderFanOutView::rebuildContent() {
    // The same for every resort of a level and different from one folder to the next, so the grid
    // can tell a new level from a new order.
    const QString resetID = currentPath().value_or(QStringLiteral("root"));
    if (m_displayItems.empty()) {
        m_emptyState = new QWidget;
        m_emptyState->setFixedSize(150, 80);
        auto* column = new QVBoxLayout(m_emptyState);
        column->setSpacing(4);
        column->setAlignment(Qt::AlignCenter);
        QColor tertiary = palette().color(QPalette::WindowText);
        tertiary.setAlphaF(0.35f);
        auto* symbol = new QLabel;
        symbol->setPixmap(QPixmap::fromImage(
            SymbolCatalog::render(QStringLiteral("folder"), QSize(22, 22), tertiary, devicePixelRatioF())));
        symbol->setAlignment(Qt::AlignCenter);
        //: Folder fan-out empty state
        auto* text = new QLabel(QCoreApplication::translate("Quayline", "Empty folder"));
        QPalette textPalette = text->palette();
        textPalette.setColor(QPalette::WindowText, tertiary);
        text->setPalette(textPalette);
        text->setAlignment(Qt::AlignCenter);
        QFont font = text->font();
        font = scaledFont(font, 0.85);
        text->setFont(font);
        column->addWidget(symbol);
        column->addWidget(text);
        auto* centred = new QWidget;
        auto* around = new QHBoxLayout(centred);
        around->setContentsMargins(0, 0, 0, 0);
        around->addWidget(m_emptyState, 0, Qt::AlignCenter);
        // These all belong to the content about to be deleted, so they are cleared here, and the
        // next entries that come build the list or grid from scratch.
        m_contentSection = nullptr;
        m_listCanvas = nullptr;
        m_list = nullptr;
        m_gridPanel = nullptr;
        setSwipeTracking(false);
        replaceChildren(*m_contentHost, centred);
        return;
    }
    m_emptyState = nullptr;

    if (viewStyle() == FolderViewStyle::grid) {
        setSwipeTracking(false);
        DockItemGridPanel::Inputs in;
        in.items = m_displayItems;
        in.scrollResetID = resetID;
        in.showsRunningIndicator = [](const DockItem&) { return false; };
        in.dragURL = [this](const DockItem& item) { return FolderAccordionFanOutView::launchURL(m_platform, item); };
        in.onDragStarted = [this] { dismissPreview(); };
        in.onAction = [this](const DockItem& item) { activateGridItem(item); };
        in.onRightClick = [this](const DockItem& item) { showActions(item); };
        // Leaving an item drops a preview still waiting, but not one already open.
        in.onHoverChanged = [this](const DockItem& item, bool hovered) {
            if (hovered)
                schedulePreview(item);
            else
                cancelScheduledPreview();
        };
        in.anchorRegistry = &m_anchorRegistry;
        in.panelMaxContentHeight = maxContentHeight();
        // An existing grid takes the new entries in place, so its host and section stay as they
        // are.
        if (m_gridPanel) {
            m_gridPanel->setInputs(std::move(in));
            return;
        }
        m_gridPanel = new DockItemGridPanel(m_platform, std::move(in));
        m_contentSection = new PanelSection(PanelSection::defaultSpacingMetrics(), std::nullopt, false, false,
                                            QMarginsF(0, 0, 0, 0), nullptr, m_gridPanel);
        replaceChildren(*m_contentHost, m_contentSection);
        return;
    }

    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    const DockItemIconMetrics iconMetrics = DockItemIconMetrics::current();
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    const PanelTextStyle textStyle = DrawerActionRow::currentPanelTextStyle();
    // The canvas is kept from one rebuild to the next, which lets the list below reuse its rows.
    if (!m_listCanvas) m_listCanvas = new DockNodeCanvas;
    AdaptiveDockItemGrid::Inputs in;
    in.items = m_displayItems;
    // One column of rows, the list's inset above and below and on either side.
    in.metrics =
        AdaptiveDockItemGridMetrics{240 - 4 * listVerticalInset, rowHeight, 0, 1, maxVisibleRows, listVerticalInset};
    in.scrollResetID = resetID;
    in.panelMaxContentHeight = maxContentHeight();
    in.anchorRegistry = &m_anchorRegistry;
    in.rootToWindow = [canvas = m_listCanvas](const QPointF& p) { return canvas->mapTo(canvas->window(), p); };
    // Metrics, colours and text style are captured by value, so the rows made from these inputs
    // look alike until the next rebuild.
    in.cell = [this, metrics, iconMetrics, scheme,
               textStyle](const DockItem& item, double w, double h,
                          std::unique_ptr<DockNode> previous) -> std::unique_ptr<DockNode> {
        FilePreviewRow::Inputs row;
        row.item = item;
        row.isFolder = isFolderLike(item);
        row.launchURL = FolderAccordionFanOutView::launchURL(m_platform, item);
        row.iconMetrics = iconMetrics;
        // Read before the row's inputs are moved away, as the actions below need it too.
        const bool isFolder = row.isFolder;
        row.onAction = [this, item, isFolder] { activate(item, isFolder); };
        row.onRightClick = [this, item] { showActions(item); };
        row.onDragStarted = [this] { dismissPreview(); };
        row.onHoverChanged = [this, item, isFolder](bool hovered) { handleRowHover(hovered, isFolder, item); };
        row.dragStarter = DraggableURL::qtDrag(m_listCanvas);
        row.width = w;
        row.height = h;
        row.spacing = metrics.spacing;
        row.textStyle = textStyle;
        row.colorScheme = scheme;
        // A row handed back by the grid is given the new inputs and returned. With none, or one of
        // another type, the cast gives null and a new row is made.
        if (auto* kept = dynamic_cast<FilePreviewRow*>(previous.get())) {
            kept->setInputs(std::move(row));
            return previous;
        }
        return std::make_unique<FilePreviewRow>(m_platform, std::move(row));
    };
    if (m_list) {
        m_list->setInputs(std::move(in));
    } else {
        m_list = &m_listCanvas->root().emplaceChild<AdaptiveDockItemGrid>(std::move(in));
        m_contentSection =
            new PanelSection(metrics, std::nullopt, false, false, QMarginsF(0, 0, 0, 0), nullptr, m_listCanvas);
        replaceChildren(*m_contentHost, m_contentSection);
    }
    // The number of rows may have changed, so the canvas is sized again; then hover is refreshed,
    // because a different row may now lie under a resting pointer.
    m_listCanvas->setContentSize(m_list->contentSize());
    m_listCanvas->router().refreshHover();
    setSwipeTracking(true);
}

void FolderFanOutView::setSwipeTracking(bool on) {
    if (!on) {
        // The pointer is cleared along with the deletion, so switching off twice does no harm.
        delete std::exchange(m_scrollTracker, nullptr);
        return;
    }
    if (m_scrollTracker) return;
    // Horizontal swipes over the list go back and into folders; vertical scrolling still scrolls the list.
    m_scrollTracker = new ScrollWheelTracker(this, this);
    m_scrollTracker->update(DockPosition::left, false, [this](const ScrollEvent& event) {
        // A gesture belongs to the list when it starts over it; its later events follow wherever they are.
        if (event.phase == ScrollPhase::began ||
            (event.phase == ScrollPhase::none && event.momentumPhase == ScrollPhase::none))
            m_swipeOverList = isOverList(event);
        // The first test keeps gestures that began elsewhere out of handleScroll(), so they don't
        // add to m_swipe.
        return m_swipeOverList && handleScroll(event);
    });
}

bool FolderFanOutView::isOverList(const ScrollEvent& event) const {
    // Without the window's height the event's y can't be turned round, and the event counts as
    // outside the list.
    if (!m_listCanvas || !m_contentSection || !event.windowHeight) return false;
    // The event's origin is the window's bottom left.
    const QPointF inWindow(event.locationInWindow.x(), *event.windowHeight - event.locationInWindow.y());
    // Both are now measured from the window's top left: an event at y 100 in a window 400 high is
    // at 300 here.
    const QRectF list(QPointF(m_contentSection->mapTo(window(), QPoint(0, 0))), QSizeF(m_contentSection->size()));
    return list.contains(inWindow);
}

void FolderFanOutView::resort(std::optional<std::vector<DockItem>> items, Motion motion) {
    // A result of an earlier sort, arriving late, would otherwise replace the entries of this one.
    m_sortRefreshTask.cancel();
    // Without a list of its own the sort starts from the level's entries as listed, so turning
    // sorting off brings that order back.
    std::vector<DockItem> list = items ? std::move(*items) : currentItems();
    const FolderSort s = sort();
    if (!isExpensiveSort(s, list.size())) {
        setDisplayItems(FolderListing::sortedDockItems(m_platform.fileSystem(), std::move(list), s.order, s.direction),
                        motion);
        return;
    }
    // Until the sort returns, the entries on screen stay.
    m_sortRefreshTask = FolderListingTask<std::optional<std::vector<DockItem>>>::start(
        this,
        [fs = m_platform.sharedFileSystem(), list = std::move(list), s]() mutable {
            // Wrapped in an optional to share the task's type with navigate(), where an empty one
            // means that the folder is gone.
            return std::optional(FolderListing::sortedDockItems(*fs, std::move(list), s.order, s.direction));
        },
        [this, motion](std::optional<std::vector<DockItem>> sorted) {
            // Released before the entries are shown, as this task is done.
            m_sortRefreshTask = {};
            if (sorted) setDisplayItems(std::move(*sorted), motion);
        });
}

void FolderFanOutView::selectSortOrder(FolderSortOrder order) {
    if (!m_inputs.folderPath) return;
    // The choice is stored under the folder the panel was opened for, even from a subfolder.
    // Without a path there is nothing to store it under.
    const QString& path = *m_inputs.folderPath;
    auto orders = SettingsStore::read(SettingsKeys::folderSortOrders());
    // The setting holds one map for all folders, so it is read, changed in one place and written
    // back whole.
    orders[path] = order;
    SettingsStore::write(SettingsKeys::folderSortOrders(), orders);
    auto disabled = SettingsStore::read(SettingsKeys::folderSortDisabled());
    if (const auto found = disabled.find(path); found != disabled.end() && found->second) {
        // Choosing an attribute turns sorting back on.
        found->second = false;
        SettingsStore::write(SettingsKeys::folderSortDisabled(), disabled);
    }
    // The header shows the new order at once, even when the entries have to wait for a slow sort.
    rebuildHeader();
    resort(std::nullopt, Motion::resort);
}

void FolderFanOutView::cycleSortDirection() {
    if (!m_inputs.folderPath) return;
    const QString& path = *m_inputs.folderPath;
    auto reversed = SettingsStore::read(SettingsKeys::folderSortReversed());
    auto disabled = SettingsStore::read(SettingsKeys::folderSortDisabled());
    // Descending, then off, then ascending, then descending again.
    switch (sort().direction) {
    case FolderSortDirection::descending:
        // From descending, disabled becomes true and reversed is left alone. The next step sets
        // reversed to true and disabled to false, and the last sets both to false.
        disabled[path] = true;
        break;
    case FolderSortDirection::none:
        reversed[path] = true;
        disabled[path] = false;
        break;
    case FolderSortDirection::ascending:
        reversed[path] = false;
        disabled[path] = false;
        break;
    }
    // Both settings are written before the header is rebuilt, since it reads the sort afresh.
    SettingsStore::write(SettingsKeys::folderSortReversed(), reversed);
    SettingsStore::write(SettingsKeys::folderSortDisabled(), disabled);
    rebuildHeader();
    resort(std::nullopt, Motion::resort);
}

void FolderFanOutView::navigate(const QString& path, const QString& name) {
    // Done at the click, not on arrival: previews and menus of the old level close while the new
    // one is being read.
    resetTransientState();
    m_sortRefreshTask.cancel();
    const FolderSort s = sort();
    m_sortRefreshTask = FolderListingTask<std::optional<std::vector<DockItem>>>::start(
        this,
        [fs = m_platform.sharedFileSystem(), entries = m_platform.sharedDesktopEntries(), path,
         s]() -> std::optional<std::vector<DockItem>> {
            // A folder that went meanwhile is not entered.
            if (!QFileInfo::exists(path)) return std::nullopt;
            return FolderListing::dockItems(*fs, *entries, QUrl::fromLocalFile(path), s.order, s.direction);
        },
        [this, path, name](std::optional<std::vector<DockItem>> listed) {
            m_sortRefreshTask = {};
            // The panel stays on the level it was on.
            if (!listed) return;
            // A second click on the same folder pushes no second level.
            if (!m_navigationStack.empty() && m_navigationStack.back().path == path) return;
            // Pushed before the entries are shown, because the title, the path and the back button
            // are taken from the top of the stack. The level keeps a copy and the display gets the
            // list itself.
            m_navigationStack.push_back({path, name, *listed});
            setDisplayItems(std::move(*listed), Motion::enter);
        });
}

void FolderFanOutView::goBack() {
    // At the top there is nothing to go back to, so a swipe or click there is ignored.
    if (m_navigationStack.empty()) return;
    resetTransientState();
    m_navigationStack.pop_back();
    // The header follows the level at once; only the entries wait for a slow sort.
    rebuildHeader();
    // The entries kept for the level are sorted again; the folder isn't listed a second time.
    resort(std::nullopt, Motion::leave);
}

void FolderFanOutView::activate(const DockItem& item, bool isFolder) {
    // Only items of the folder and file kinds are entered by their path; anything else that counts
    // as a folder is opened like a plain item, which closes the panel.
    if (isFolder && isFolderOrFile(item)) {
        navigate(item.path, item.displayName());
        return;
    }
    if (m_inputs.openItem) m_inputs.openItem(item);
    dismiss();
}

void FolderFanOutView::activateGridItem(const DockItem& item) {
    activate(item, isFolderLike(item));
}

void FolderFanOutView::presentChild(const DockItem& item, QWidget* content) {
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host) {
        // This method takes over the content, so it deletes it when there is no host to show it.
        delete content;
        return;
    }
    // The rows report their places now, so that the lookup below doesn't use places from before a
    // scroll. If no frame is found, rowY stays empty.
    if (m_list) m_list->reportAnchors();
    if (m_gridPanel) m_gridPanel->grid().reportAnchors();
    std::optional<double> rowY;
    if (const auto frame = m_anchorRegistry.screenFrame(m_platform, item.id(), window())) rowY = frame->center().y();
    // The host also closes the child on its own (a size change, a screen gone): the entry it showed is forgotten
    // then, unless a later child has taken its place.
    QObject::disconnect(m_childWatch);
    m_childWatch = connect(content, &QObject::destroyed, this, [this] {
        m_previewedItemID.reset();
        m_actionsItemID.reset();
    });
    host->presentChildPanel(0, true, rowY, {}, content);
}

void FolderFanOutView::closeChildPanels() {
    if (PanelCoordinator* host = PanelCoordinator::shared()) host->dismissChildPanels(true, 0);
}

void FolderFanOutView::showActions(const DockItem& item) {
    // A preview still waiting would otherwise come up over the actions.
    cancelScheduledPreview();
    if (m_previewedItemID) {
        m_previewedItemID.reset();
        closeChildPanels();
    }
    // Set before the panel is presented; presentPreviewWhenReady() shows nothing while it is set.
    m_actionsItemID = item.id();
    // The child panel lives in the host's stack and may outlast this panel by its exit.
    QPointer<FolderFanOutView> self(this);
    presentChild(
        item, new FolderItemActionsPanel(m_platform, PanelSpacingMetrics::current(), item, m_inputs.openItem, [self] {
            if (self) self->dismissActions();
        }));
}

void FolderFanOutView::dismissActions() {
    m_actionsItemID.reset();
    closeChildPanels();
    // Every action of the entry closes the folder panel too.
    dismiss();
}

void FolderFanOutView::schedulePreview(const DockItem& item) {
    // Folders and apps never preview.
    if (!SettingsStore::read(SettingsKeys::enableFolderHoverPreview()) || item.kind != DockItem::Kind::file) return;
    const QString id = item.id();
    // Coming back to an entry that is already shown or waiting doesn't restart its delay.
    if (m_previewedItemID == id || m_scheduledItemID == id) return;
    cancelScheduledPreview();
    m_scheduledItemID = id;
    // Shared by the view, the delay and the type check. The last of the two to finish shows the
    // preview, in whichever order they come.
    auto task = std::make_shared<PreviewTask>();
    task->item = item;
    task->url = QUrl::fromLocalFile(item.path);
    m_previewTask = task;
    // The delay runs from the hover while the file's type is read off the main thread; a live task means a live
    // view (teardown cancels it).
    task->delay = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(previewDelay)),
        [this, task] {
            // The delay has fired, so there is nothing left for cancelScheduledPreview() to
            // cancel.
            task->delay.reset();
            task->delayPassed = true;
            presentPreviewWhenReady(task);
        });
    // Stands in for the view as the target of the worker's reply, since the view may be gone by
    // then. It belongs to this thread, so the reply runs here, and it deletes itself afterwards.
    auto* receiver = new QObject;
    const auto checked = [this, task, receiver](bool previewable) {
        receiver->deleteLater();
        // Has to come before the view is touched: teardown() cancels the task, and after that the
        // captured pointer may no longer be valid.
        if (task->cancelled) return;
        task->previewable = previewable;
        presentPreviewWhenReady(task);
    };
    // The worker reads the file by its own copies of the URL and file system pointer. It passes
    // `checked` on without calling it itself.
    QThreadPool::globalInstance()->start([url = task->url, receiver, checked, fs = m_platform.sharedFileSystem()] {
        const QFileInfo info(url.toLocalFile());
        // A missing file system or a directory counts as not previewable.
        const bool previewable = fs && !info.isDir() && isPreviewableFile(*fs, url);
        QMetaObject::invokeMethod(
            receiver, [checked, previewable] { checked(previewable); }, Qt::QueuedConnection);
    });
}

void FolderFanOutView::presentPreviewWhenReady(const std::shared_ptr<PreviewTask>& task) {
    // The second test drops a task that another has replaced.
    if (task->cancelled || task != m_previewTask) return;
    // An empty optional isn't equal to false, so this is true only for a check that has come back
    // with a no.
    if (task->previewable == false) {
        cancelScheduledPreview();
        return;
    }
    // Here previewable is tested for being there at all; its value can't be false any more. A
    // check that returns before the delay stops here, and the delay's own call goes on.
    if (!task->delayPassed || !task->previewable) return;
    m_previewTask.reset();
    m_scheduledItemID.reset();
    // An open actions panel wins over a preview.
    if (m_actionsItemID) return;
    m_previewedItemID = task->item.id();
    QPointer<FolderFanOutView> self(this);
    presentChild(task->item, new FolderItemPreviewPanel(task->url, [self] {
                     if (self) self->dismissPreview();
                 }));
}

void FolderFanOutView::cancelScheduledPreview() {
    if (m_previewTask) {
        // The work on the thread pool can't be called back, so its result is marked to be ignored;
        // the delay is cancelled outright.
        m_previewTask->cancelled = true;
        if (m_previewTask->delay) m_platform.scheduler().cancel(*m_previewTask->delay);
    }
    m_previewTask.reset();
    m_scheduledItemID.reset();
}

void FolderFanOutView::dismissPreview() {
    cancelScheduledPreview();
    // Actions are shown as child panels too, so closing without a preview open would take an
    // actions panel away.
    if (!m_previewedItemID) return;
    m_previewedItemID.reset();
    closeChildPanels();
}

void FolderFanOutView::handleRowHover(bool hovering, bool isFolder, const DockItem& item) {
    // Items that count as folders but that activate() wouldn't enter are treated like files here.
    const bool folder = isFolder && isFolderOrFile(item);
    if (hovering) {
        if (folder)
            m_hoveredFolder = std::pair(item.path, item.displayName());
        else
            schedulePreview(item);
        return;
    }
    // Forgets the folder only if it is still the one hovered. When the pointer goes from A to B
    // and B's entry arrives first, A's exit leaves B in place.
    if (folder && m_hoveredFolder && m_hoveredFolder->first == item.path) {
        m_hoveredFolder.reset();
        return;
    }
    cancelScheduledPreview();
}

bool FolderFanOutView::handleScroll(const ScrollEvent& event) {
    // The momentum of a gesture that already navigated is swallowed; other momentum passes on.
    if (event.momentumPhase != ScrollPhase::none) return m_swipe.triggered;
    // A new gesture starts from zero and may navigate again.
    if (event.phase == ScrollPhase::began) m_swipe = {};
    if (event.phase == ScrollPhase::ended || event.phase == ScrollPhase::cancelled) {
        // The flag triggered is left as it is, because the momentum that follows asks for it.
        m_swipe.delta = 0;
        return true;
    }
    // Brings both scroll settings to one sign: an inverted event with a delta of -12 counts as 12.
    // The steps add up until they pass the threshold.
    m_swipe.delta += event.isDirectionInvertedFromDevice ? -event.scrollingDeltaX : event.scrollingDeltaX;
    if (!m_swipe.triggered) {
        // Positive movement goes back; negative movement enters the folder under the pointer.
        if (m_swipe.delta > swipeThreshold) {
            m_swipe.triggered = true;
            goBack();
        } else if (m_swipe.delta < -swipeThreshold) {
            // Set even when no folder is hovered, so the rest of the gesture can't enter one it
            // reaches later.
            m_swipe.triggered = true;
            if (m_hoveredFolder) {
                // Copied out, since navigate() takes references and these shouldn't point into the
                // hover state.
                const auto [path, name] = *m_hoveredFolder;
                navigate(path, name);
            }
        }
    }
    return true;
}

void FolderFanOutView::openCurrentFolder() {
    // The level on screen is opened, which may be deeper than the folder the panel started from.
    const std::optional<QString> path = currentPath();
    if (!path) return;
    QString folder = *path;
    // The slash marks a directory, and a path that already ends in one is left alone.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (m_inputs.fileManager.openFolder) m_inputs.fileManager.openFolder(QUrl::fromLocalFile(folder));
    dismiss();
}

void FolderFanOutView::resetTransientState() {
    // The anchors belong to rows of the level being left; an old one could place a child panel
    // beside the wrong row.
    m_anchorRegistry.clear();
    cancelScheduledPreview();
    // Child panels are closed only if this panel has one open, as the host is shared.
    if (m_previewedItemID || m_actionsItemID) {
        m_previewedItemID.reset();
        m_actionsItemID.reset();
        closeChildPanels();
    }
}

void FolderFanOutView::teardown() {
    // Runs from the destructor, and a child panel may outlast this one. Its end must not reach
    // back into the view, so the watch goes first.
    QObject::disconnect(m_childWatch);
    cancelScheduledPreview();
    m_sortRefreshTask.cancel();
    // The ticker's callback uses the view, so it is dropped here along with the sort and the
    // preview.
    m_ticker.reset();
    // The icons drawn for the panel are not kept.
    DockItemIconMemo::clear();
}

void FolderFanOutView::dismiss() {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

} // namespace quayline
