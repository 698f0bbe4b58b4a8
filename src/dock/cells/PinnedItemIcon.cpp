/*
 * Runs the dock cell of a pinned item, drawn as one generic icon or, for an expanded folder, as a
 * row of its entries. New inputs, folder scans, picture changes and the end of a badge fade all
 * lead to refreshIcon(), which chooses between the two forms and rebuilds the icon's inputs from
 * the current state. Pointer events pass through small modifiers that record hover and press
 * modifiers on the cell, and taps and long presses then open the item or toggle its folder panel.
 * The generic icon exists in both forms, because the row's entries borrow its pointer pieces.
 */
#include "dock/cells/PinnedItemIcon.h"

#include "dock/bar/DockSelectionState.h"
#include "dock/cells/DockBulkActionsPanelSource.h"
#include "dock/cells/FolderPanelSource.h"
#include "dock/cells/FolderStatusBadge.h"
#include "dock/cells/PinnedItemActionsPanelSource.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemIcon.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "dock/icon/RightClickPanelModifier.h"
#include "kit/PanelSpacingMetrics.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {
namespace {

// Brightness shifted by `amount` (negative darkens) over the picture's own pixels.
QPixmap brightened(const QPixmap& source, double amount) {
    // The copy shares its pixels until the painter writes to it, so the source, which may sit in a
    // cache, stays unchanged. SourceAtop keeps the alpha of the picture, so transparent parts stay
    // transparent. An amount of -0.2 paints black with alpha 51 (0.2 * 255).
    QPixmap copy = source;
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), copy.deviceIndependentSize()),
                     QColor(0, 0, 0, int(std::lround(std::clamp(-amount, 0.0, 1.0) * 255))));
    return copy;
}

} // namespace

// Remembers the modifiers of the press that a tap ends (the tap runs on the release) and whether the pointer is
// over the cell.
class PinnedItemIcon::PointerTracker final : public DockPointerModifier {
public:
    explicit PointerTracker(PinnedItemIcon& cell)
        : m_cell(cell) {}

    // Returns false for all events: it watches the pointer and leaves the event to the other
    // modifiers.
    bool pointerEvent(const DockPointerEvent& event) override {
        using K = DockPointerEvent::Kind;
        if (event.kind == K::press) m_cell.m_pressModifiers = event.modifiers;
        if (event.kind == K::enter || event.kind == K::leave) {
            const bool hovered = event.kind == K::enter;
            // A repeated enter or leave changes nothing, so hoverChanged() runs once per real
            // change.
            if (hovered == m_cell.m_isHovered) return false;
            m_cell.m_isHovered = hovered;
            m_cell.hoverChanged();
        }
        return false;
    }

private:
    PinnedItemIcon& m_cell;
};

// What the inline entries share with the whole cell: its hover, its right-click panel and its reorder drag (which
// hears the entry's events as if they came to the hidden generic icon). Moving from one entry to the next leaves
// one and enters the other in the same dispatch, so the cell stays hovered.
class PinnedItemIcon::SharedPointer final : public DockPointerModifier {
public:
    // Holds plain references, so neither the cell nor the entry may go before this piece does.
    SharedPointer(PinnedItemIcon& cell, const DockNode& entry)
        : m_cell(cell)
        , m_entry(entry) {}

    bool pointerEvent(const DockPointerEvent& event) override {
        // The tracker goes first, so that hover and press modifiers are up to date when the panel
        // and drag pieces see the event. Its result is always false and can be dropped.
        m_cell.m_tracker->pointerEvent(event);
        bool taken = m_cell.m_rightClick->pointerEvent(event);
        // Asked for anew on each event, as the cell may have no drag piece.
        if (PinnedReorderDragModifier* drag = m_cell.reorderDrag()) {
            DockPointerEvent mapped = event;
            // From the entry's coordinates to the root's, then to the icon's: the drag piece then
            // sees positions in one system whichever entry the pointer is on.
            mapped.position = m_cell.m_icon->mapFromRoot(m_entry.mapToRoot(event.position));
            // The drag hears the event even when the right-click piece has taken it, since this
            // form does not short-circuit.
            taken |= drag->pointerEvent(mapped);
        }
        return taken;
    }
    void cancelGesture() override {
        if (PinnedReorderDragModifier* drag = m_cell.reorderDrag()) drag->cancelGesture();
    }

private:
    PinnedItemIcon& m_cell;
    const DockNode& m_entry;
};

PinnedItemIcon::PinnedItemIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_folder(std::make_unique<PinnedFolderWatch>(platform, m_inputs.scanFolder))
    , m_badgeTicker(platform, [this] {
        m_icon->update();
        if (m_badgeTransition.isMoving(now())) return true;
        // Gone: the icon takes its overlay off.
        if (!m_badgeTransition.isShown()) refreshIcon();
        return false;
    }) {
    // Must exist before the icon is made, because iconInputs() already asks it for the image.
    m_picture = std::make_unique<AppearanceAdaptiveIconView>(platform);
    m_picture->setOnChange([this] { refreshIcon(); });
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    auto tracker = std::make_unique<PointerTracker>(*this);
    // The icon owns the modifier; the plain pointer is kept so that the entries of an inline row
    // can forward events to it.
    m_tracker = tracker.get();
    m_icon->addPointerModifier(std::move(tracker));
    auto rightClick =
        std::make_unique<RightClickPanelModifier>(RightClickPanelModifier::Inputs{}, m_inputs.environment.panels);
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));
    const auto changed = [this] { refreshIcon(); };
    // Connected before setInputs() starts the watch, so the result of the first scan is heard.
    QObject::connect(m_folder.get(), &PinnedFolderWatch::folderContentsChanged, &m_connections, changed);
    QObject::connect(m_folder.get(), &PinnedFolderWatch::folderAccessStateChanged, &m_connections, changed);
    // The parameter is taken by value, so m_inputs is copied before it is assigned over. This
    // fills the right-click piece, which was made with empty inputs, and starts the folder watch.
    setInputs(m_inputs);
}

PinnedItemIcon::~PinnedItemIcon() {
    // The entries' pointer pieces reach into the generic icon's: they go first.
    if (m_inlineRow) takeChild(m_inlineRow);
    m_inlineRow = nullptr;
    m_connections.disconnect();
    // The lambdas behind these signals capture the cell, so the watch must not reach them while
    // the members are being destroyed.
    QObject::disconnect(m_folder.get(), nullptr, &m_connections, nullptr);
}

// An item with id "a" pinned at index 2 gives "a-2"; without an index it gives "a-a". The folder
// panel is shown under this id and recognised by it later.
QString PinnedItemIcon::panelIdentity(const DockItem& item, std::optional<int> pinnedIndex) {
    const QString id = item.id();
    return id + QLatin1Char('-') + (pinnedIndex ? QString::number(*pinnedIndex) : id);
}

// Custom pictures are inset even for applications. Otherwise apps and .desktop files are drawn
// without the inset, and folders, links and other files with it.
bool PinnedItemIcon::drawsInset(const DockItem& item, const DockItemIconPresentation& icon) {
    if (icon.customIconPath) return true;
    const bool application = item.kind == DockItem::Kind::app ||
                             (item.kind == DockItem::Kind::file && item.path.endsWith(QLatin1String(".desktop")));
    return !application;
}

bool PinnedItemIcon::clipsIcon(const DockItemIconPresentation& icon) {
    return icon.customIconPath.has_value();
}

const DockSettings& PinnedItemIcon::settings() const {
    return DockSettings::orFallback(m_inputs.settings.get());
}

// May be null when there is neither an environment host nor a shared one, so callers check the
// result.
PanelCoordinator* PinnedItemIcon::panels() const {
    return m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
}

// An empty folder that was listed gives 0, which differs from no count at all. Entries from the
// last good scan are kept when access is denied, so that state is ruled out explicitly.
std::optional<qint64> PinnedItemIcon::itemCount() const {
    if (!m_inputs.showsItemCountBadge || !isFolder()) return std::nullopt;
    if (folderAccessState() == FolderAccessState::permissionDenied || !folderContents()) return std::nullopt;
    return qint64(folderContents()->size());
}

DockIcon::Inputs PinnedItemIcon::iconInputs() {
    const DockSettings& s = settings();
    DockIcon::Inputs in;
    in.id = panelIdentity();
    in.name = m_inputs.item.displayName();
    if (m_inputs.dockSelectionState && m_inputs.dockSelectionState->selectedIds().count(m_inputs.item.id()))
        in.state = DockIcon::Kind::selected;
    if (m_inputs.pinnedIndex) in.pinnedIndex = *m_inputs.pinnedIndex;
    if (m_inputs.keyboardIndex) in.keyboardIndex = *m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    in.insetIcon = drawsInset(m_inputs.item, m_inputs.icon);
    in.clipIcon = clipsIcon(m_inputs.icon);
    // The modifiers are read when the tap runs, not when these inputs are built, so they belong to
    // the latest press.
    in.onTap = [this] { handleTap(m_pressModifiers); };
    // Offered only once a scan has listed the folder; the contents signal rebuilds the inputs,
    // which then adds it.
    if (isFolder() && folderContents() && s.enableFolderFanOut) in.onLongPress = [this] { toggleFolderPanel(); };
    in.icon.image =
        m_picture->updated({DockItemIcon::barImage(m_inputs.icon),
                            m_inputs.icon.customIconPath ? IconContentMode::fill : IconContentMode::fit, std::nullopt});
    if (folderAccessState() != FolderAccessState::accessible)
        in.icon.paint = [this](QPainter& painter, const QRectF& rect) { paintIcon(painter, rect); };
    // A badge that is fading out is no longer shown but still moving, so the overlay stays until
    // the fade ends.
    if (m_badgeTransition.isShown() || m_badgeTransition.isMoving(now())) {
        const FolderStatusBadge badge{m_badgeState, m_inputs.iconSize, m_inputs.adornmentTextSize};
        // The badge is captured by value and keeps its look until the next refresh, while its
        // presence is read at each paint and so follows the animation.
        in.overlay = [this, badge](QPainter& painter, const QRectF& rect) {
            badge.paint(painter, rect, statusBadgePresence());
        };
    }
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    // Fields assigned after this call win over whatever it writes to them.
    DockIcon::applySettings(in, s);
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.iconScale = m_inputs.icon.customIconScale;
    in.hoverToActivate = m_inputs.hoverToActivate;
    in.hoverCommitDelay = 0;
    in.instantHoverWhenPanelOpen = false;
    in.enhancedRunningIndicators = true;
    in.showSingleWindowDot = false;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    in.notificationCount = itemCount();
    in.enableBounceAnimation = false;
    in.collapseLabelWhenMagnified = false;
    return in;
}

void PinnedItemIcon::paintIcon(QPainter& painter, const QRectF& rect) const {
    const SharedIconImage image = DockItemIcon::barImage(m_inputs.icon);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The icon's layer raster already holds the magnification boost in its density.
    const QPixmap pixmap = DockIconPixmapCache::pixmap(image, std::max(rect.width(), rect.height()), 1, dpr);
    if (pixmap.isNull()) return;
    // Darkened once per picture, not per repaint.
    if (m_dimmed.sourceKey != pixmap.cacheKey()) m_dimmed = {pixmap.cacheKey(), brightened(pixmap, dimmedBrightness)};
    painter.save();
    // Multiplied into the painter's current opacity, so a fade set by the caller still applies.
    painter.setOpacity(painter.opacity() * dimmedOpacity);
    // The source rectangle is in the pixmap's own pixels, hence size() and not the
    // device-independent size.
    painter.drawPixmap(rect, m_dimmed.pixmap, QRectF(QPointF(0, 0), m_dimmed.pixmap.size()));
    painter.restore();
}

void PinnedItemIcon::setInputs(Inputs inputs) {
    const QString watchedBefore = m_folder->path();
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    m_rightClick->setInputs(
        rightClickPanel(m_inputs, panelIdentity(), settings().keepMagnificationWithPanels,
                        [this](std::function<void()> dismiss) { return actionsPanelContent(std::move(dismiss)); }));
    refreshIcon();
    startWatch();
}

// A folder not yet listed, or listed as empty, falls back to the generic icon. One that becomes
// unreadable keeps its row, as the last entries are kept.
bool PinnedItemIcon::showsInlineRow() const {
    return isFolder() && settings().expandFolderContents && folderContents() && !folderContents()->empty();
}

// Monotonic time, so a change of the system clock cannot make the badge animation jump.
double PinnedItemIcon::now() const {
    return m_platform.clock().monotonicSeconds();
}

double PinnedItemIcon::statusBadgePresence() const {
    return m_badgeTransition.presence(now());
}

void PinnedItemIcon::syncStatusBadge() {
    const FolderAccessState state = folderAccessState();
    // Left alone when the folder becomes accessible again, so the badge fades out with the look it
    // had.
    if (state != FolderAccessState::accessible) m_badgeState = state;
    if (m_badgeTransition.setShown(state != FolderAccessState::accessible, now())) m_badgeTicker.start();
}

void PinnedItemIcon::refreshIcon() {
    syncStatusBadge();
    if (showsInlineRow()) {
        showInlineRow();
        return;
    }
    // Dropping the row also drops the entries' pointer pieces, which refer to this cell; the
    // pointer is cleared so that hoverChanged() does not use a row that is gone.
    if (m_inlineRow) takeChild(m_inlineRow);
    m_inlineRow = nullptr;
    m_icon->setHidden(false);
    showIcon(*m_icon, iconInputs(), m_inputs.environment);
}

PinnedFolderInlineRow::Inputs PinnedItemIcon::inlineRowInputs() {
    PinnedFolderInlineRow::Inputs row;
    row.panelIdentity = panelIdentity();
    // Needs listed contents: showsInlineRow() has checked that before this runs.
    row.entries = *folderContents();
    row.iconMetrics = m_inputs.iconMetrics;
    row.iconSize = m_inputs.iconSize;
    row.adornmentTextSize = m_inputs.adornmentTextSize;
    row.dockPosition = m_inputs.dockPosition;
    row.settings = m_inputs.settings;
    row.magnificationCoordinator = m_inputs.magnificationCoordinator;
    row.magnificationRegion = m_inputs.magnificationRegion;
    // A row made while the pointer rests on the cell starts with the right card, since no new
    // enter event would tell it.
    row.isHovered = m_isHovered;
    row.openEntry = m_inputs.openItem;
    row.onLongPress = [this] { toggleFolderPanel(); };
    row.environment = m_inputs.environment;
    return row;
}

void PinnedItemIcon::showInlineRow() {
    // The generic icon stays for the bar's drag and keyboard pieces, hidden and out of the magnification.
    DockIcon::Inputs hidden = iconInputs();
    // The hidden icon must not take part in the magnification beside the visible entries.
    hidden.magnificationCoordinator = nullptr;
    hidden.enableMagnification = false;
    m_icon->setEnvironment(m_inputs.environment);
    m_icon->setInputs(std::move(hidden));
    m_icon->setHidden(true);
    if (m_inlineRow)
        m_inlineRow->setInputs(inlineRowInputs());
    else
        m_inlineRow =
            &emplaceChild<PinnedFolderInlineRow>(m_platform, inlineRowInputs(), [this](const DockNode& entry) {
                return std::make_unique<SharedPointer>(*this, entry);
            });
    // The cell first takes the size the row worked out, then the row is placed at the cell's
    // bounds; the other way round it would get the old bounds.
    resize(m_inlineRow->frame().size());
    m_inlineRow->setFrame(bounds());
    update();
}

void PinnedItemIcon::hoverChanged() {
    if (m_inlineRow) m_inlineRow->setHovered(m_isHovered);
    // The folder panel goes once the pointer has left it and the cell.
    if (PanelCoordinator* host = panels(); host && host->currentlyDisplayedID() == panelIdentity())
        host->anchorHoverChanged();
}

// Files and links pass an empty path, which stops a watch left from an earlier folder.
void PinnedItemIcon::startWatch() {
    // The watch is keyed by the item: a new item starts afresh, the same one keeps its state.
    m_folder->watch(isFolder() ? m_inputs.item.path : QString());
}

void PinnedItemIcon::handleTap(Qt::KeyboardModifiers modifiers) {
    // Selection comes first: a click that it takes neither opens the item nor toggles a panel.
    if (selectionTakesClick(m_inputs.dockSelectionState, modifiers, m_inputs.item)) return;
    // Until the folder has been listed there is nothing to show, so the click opens the item as
    // usual.
    if (settings().folderClickShowsContents && isFolder() && settings().enableFolderFanOut && folderContents()) {
        toggleFolderPanel();
        return;
    }
    // A tap handler from the inputs replaces opening the item; with neither set, the click does
    // nothing.
    if (m_inputs.onTap)
        m_inputs.onTap();
    else if (m_inputs.openItem)
        m_inputs.openItem(m_inputs.item);
}

void PinnedItemIcon::toggleFolderPanel() {
    PanelCoordinator* host = panels();
    if (host && host->currentlyDisplayedID() == panelIdentity())
        host->hide(true, false);
    else
        showFolderPanel();
}

// Gives nothing without a screen, a registered frame for the cell or an expansion controller, and
// then no panel is shown.
std::optional<PinnedItemIcon::FolderPanelRequest> PinnedItemIcon::folderPanelRequest() const {
    if (!m_inputs.panelScreen) return std::nullopt;
    DockFrameRegistry* registry = m_inputs.environment.frameRegistry;
    const std::optional<QRectF> anchor = registry ? registry->screenFrame(anchorFrameID()) : std::nullopt;
    if (!anchor || !m_inputs.expansionController) return std::nullopt;
    FolderPanelRequest request;
    request.id = panelIdentity();
    request.folderPath = m_inputs.item.path;
    request.style = effectiveFolderViewStyle(request.folderPath);
    // An unlisted folder leaves the entries as they are by default.
    if (folderContents()) request.entries = *folderContents();
    request.anchorRect = *anchor;
    const bool accordion = request.style == FolderViewStyle::accordion;
    // An accordion gets 180 on a horizontal dock and 36 on a side dock; the other styles get 0.
    request.crossAxisClampInset = !accordion ? 0 : isHorizontal(m_inputs.dockPosition) ? 180 : 36;
    request.backingAttachment = !accordion;
    return request;
}

void PinnedItemIcon::showFolderPanel() {
    PanelCoordinator* host = panels();
    const std::optional<FolderPanelRequest> request = folderPanelRequest();
    if (!host || !request) return;
    PanelCoordinator::DismissalContainerRequest shown =
        dockItemPanelRequest({.id = request->id,
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = request->anchorRect,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = settings().keepMagnificationWithPanels,
                              .isAnchorHovered = [this] { return m_isHovered; }});
    shown.crossAxisClampInset = request->crossAxisClampInset;
    shown.retainOriginalFrame = true;
    shown.showsBackground = request->backingAttachment;
    FolderPanelSource source;
    source.style = request->style;
    // For other kinds the source is left without a folder path.
    if (isFolder() || m_inputs.item.kind == DockItem::Kind::file) source.folderPath = request->folderPath;
    source.items = request->entries;
    source.dockPosition = m_inputs.dockPosition;
    source.longPressDelay = settings().longPressDelay;
    source.panelScreen = m_inputs.panelScreen;
    source.openItem = m_inputs.openItem;
    // The panel may call this after the host is gone; the QPointer is null by then.
    source.onDismiss = [host = QPointer<PanelCoordinator>(host)] {
        if (host) host->hide(true, false);
    };
    // The panels are registered with the host from above; a style without one leaves the panel's place empty.
    shown.content = host->makeContent(QString::fromLatin1(FolderPanelSource::kindFor(request->style)), source);
    host->showInDismissalContainer(std::move(shown));
}

QWidget* PinnedItemIcon::actionsPanelContent(std::function<void()> dismiss) {
    DockSelectionState* selection = m_inputs.dockSelectionState;
    PanelCoordinator* host = panels();
    // The bulk source gets a copy of the dismiss callback, because the single-item panel below
    // still needs it when no bulk panel applies.
    if (m_inputs.dockConfig && !m_inputs.profileId.isEmpty())
        if (const auto bulk = DockBulkActionsPanelSource::forSelectedItem(
                selection, m_inputs.item.id(), m_inputs.profileId, *m_inputs.dockConfig, dismiss))
            return bulk->makePanel(host);
    if (!host) return nullptr;
    PinnedItemActionsPanelSource source;
    source.spacingMetrics = PanelSpacingMetrics::current();
    source.item = m_inputs.item;
    source.folderContents = m_folder->folderContents();
    source.folderAccessState = m_folder->folderAccessState();
    // Left empty when the setting is off, which tells the panel not to offer the contents. The
    // callback can outlive the cell: m_connections is a member, so its QPointer turns null with
    // the cell and guards the use of this.
    if (SettingsStore::read(SettingsKeys::enableFolderFanOut()))
        source.onShowFolderContents = [this, alive = QPointer<QObject>(&m_connections)] {
            if (alive) showFolderPanel();
        };
    source.onRemove = m_inputs.onRemove;
    source.onDismiss = std::move(dismiss);
    source.openItem = m_inputs.openItem;
    // Made before the selection is cleared. The bulk path has returned by now, so it leaves the
    // selection as it is.
    QWidget* panel = host->makeContent(QString::fromLatin1(PinnedItemActionsPanelSource::panelKind), source);
    // The item's own actions panel comes on screen: the multi-selection goes.
    if (selection) selection->clearSelection();
    return panel;
}

void PinnedItemIcon::remove() const {
    // Calling an empty std::function would throw.
    if (m_inputs.onRemove) m_inputs.onRemove();
}

// Stored under the id that folderPanelRequest() looks up to place the folder panel.
void PinnedItemIcon::captureFrame() {
    captureFrameAs(anchorFrameID(), m_inputs.environment);
}

} // namespace quayline
