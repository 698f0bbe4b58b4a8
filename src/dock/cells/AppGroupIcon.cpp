/*
 * Draws a pinned app group as one dock icon and opens the group's fan-out or actions panel from
 * it. Inputs arrive as a whole: the cell stores them, rebuilds the grid picture, reads badge and
 * focus state, then composes a fresh set of icon inputs from all of that. Between two such
 * updates, signals from the facade, the selection and the badge reader change only their own piece
 * of state and rebuild the icon inputs from it. The drop highlight follows the reorder coordinator
 * separately. The cell identifier ties icon, frame lookup and panel together, so all of them must
 * use the same string.
 */
#include "dock/cells/AppGroupIcon.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/cells/AppGroupActionsPanelSource.h"
#include "dock/cells/AppGroupBadgeReader.h"
#include "dock/cells/AppGroupFanOutView.h"
#include "dock/cells/DockBulkActionsPanelSource.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemIcon.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "dock/icon/RightClickPanelModifier.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSpacingMetrics.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

// Sees the icon's pointer events after its own pieces: whether the pointer is on the cell, and the modifiers
// of the press that a tap ends.
class AppGroupIcon::PointerWatch final : public DockPointerModifier {
public:
    explicit PointerWatch(AppGroupIcon& cell)
        : m_cell(cell) {}
    bool pointerEvent(const DockPointerEvent& event) override {
        using K = DockPointerEvent::Kind;
        if (event.kind == K::enter) m_cell.m_isHovered = true;
        if (event.kind == K::leave) m_cell.m_isHovered = false;
        // The tap callback carries no modifiers, so they are kept from the left press until
        // handleClick() uses and clears them.
        if (event.kind == K::press && event.button == Qt::LeftButton) m_cell.m_pressModifiers = event.modifiers;
        return false;
    }

private:
    AppGroupIcon& m_cell;
};

// ---- the mini-icon grid ----

AppGroupMiniIcon::Geometry AppGroupMiniIcon::geometry(const QRectF& offered, double size) {
    // Lays out four equal square slots around the centre of the offered area, with a margin that
    // grows with the drawn size. For 48 × 48 offered at nominal size 48 the inset is 4, each slot
    // is 20 wide and the grid starts at (4, 4); for 96 × 96 the inset is 8 and each slot is 40.
    Geometry g;
    const double side = std::min(offered.width(), offered.height());
    // A nominal size below 1 counts as 1, which avoids a division by zero.
    g.inset = side / std::max(1.0, size) * 4;
    // The floor of 1 keeps the slots from getting a zero or negative size when the inset eats up a
    // tiny area.
    const double cell = std::max(1.0, (side - 2 * g.inset) * 0.5);
    const QPointF origin = offered.center() - QPointF(cell, cell);
    // Slots run row by row: k = 1 is top right, k = 2 is bottom left.
    for (int k = 0; k < 4; ++k)
        g.slots[k] = QRectF(origin + QPointF((k % 2) * cell, (k / 2) * cell), QSizeF(cell, cell));
    return g;
}

// Expects the members already in display order and stops after four. App members and other kinds
// go through different presentation builders, but both use the same metrics.
AppGroupMiniIcon AppGroupMiniIcon::forMembers(const platform::Platform& platform, const std::vector<DockItem>& members,
                                              const DockItemIconMetrics& metrics, double size) {
    AppGroupMiniIcon mini;
    mini.size = size;
    for (std::size_t i = 0; i < members.size() && i < 4; ++i) {
        const DockItem& member = members[i];
        const DockItemIconPresentation presentation =
            member.kind == DockItem::Kind::app
                ? DockItemIconPresentation::forApp(platform, std::nullopt, member, metrics.customIconScales,
                                                   metrics.iconInsetPadding, metrics.dockIconSize)
                : DockItemIconPresentation::forItem(platform, member, metrics.customIconScales,
                                                    metrics.iconInsetPadding, metrics.dockIconSize);
        // The image is added without a check, so its position always matches its member; paint()
        // skips a null one and leaves that slot clear.
        mini.images.push_back(DockItemIconPresentation::makeImage(presentation));
    }
    return mini;
}

void AppGroupMiniIcon::paint(QPainter& painter, const QRectF& offered) const {
    const Geometry g = geometry(offered, size);
    // Pixmaps are requested for the target's pixel ratio, so that the small pictures stay sharp on
    // high-density screens; without a device the ratio is 1.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t k = 0; k < 4 && k < images.size(); ++k) {
        if (!images[k]) continue;
        const QRectF slot = g.slots[k];
        const QPixmap pixmap = DockIconPixmapCache::pixmap(images[k], slot.width(), 1.0, dpr);
        // The source rectangle is in the pixmap's own pixels, not in logical units, so the whole
        // pixmap is mapped onto the slot at any pixel ratio.
        if (!pixmap.isNull()) painter.drawPixmap(slot, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    }
    painter.restore();
}

// ---- the cell ----

QString AppGroupIcon::cellIdentifier(const DockItem& item, std::optional<int> pinnedIndex) {
    const QString id = item.id();
    // An item "g" pinned at index 2 gives "g-2"; without an index it gives "g-g".
    return id + u'-' + (pinnedIndex ? QString::number(*pinnedIndex) : id);
}

// The base class reads the item id before m_inputs takes over the argument, which is safe because
// bases are initialised first. The body has a fixed order too: the picture must exist before
// iconInputs() may use it, and the icon and its right-click modifier before setInputs() reaches
// into them.
AppGroupIcon::AppGroupIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.item.id())
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_ticker(platform, [this] {
        m_icon->update();
        return m_pendingDrop.isMoving(now());
    }) {
    m_picture = std::make_unique<AppearanceAdaptiveIconView>(platform);
    m_picture->setOnChange([this] { showIcon(*m_icon, iconInputs(), m_inputs.environment); });
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    auto watch = std::make_unique<PointerWatch>(*this);
    // The plain pointer is taken before ownership moves to the icon, and is valid only as long as
    // the icon keeps the modifier.
    m_pointerWatch = watch.get();
    m_icon->addPointerModifier(std::move(watch));
    auto rightClick =
        std::make_unique<RightClickPanelModifier>(RightClickPanelModifier::Inputs{}, m_inputs.environment.panels);
    m_rightClick = rightClick.get();
    m_icon->addPointerModifier(std::move(rightClick));
    // The parameter is taken by value, so this passes a copy and the move assignment inside does
    // not read from its own target.
    setInputs(m_inputs);
}

AppGroupIcon::~AppGroupIcon() {
    // This connection was made without a context object, so it does not end with m_connections and
    // has to be cut by hand.
    QObject::disconnect(m_pendingConnection);
    // The tick callback uses m_icon, so it must stop before the children are cleared.
    m_ticker.stop();
    // The icon goes first: its own clean-up still calls into this cell.
    clearChildren();
}

const DockSettings& AppGroupIcon::settings() const {
    return DockSettings::orFallback(m_inputs.settings.get());
}

// The facade from the inputs wins over the shared one. The result can be null, and callers check
// for that.
paneforge::Paneforge* AppGroupIcon::facade() const {
    return m_inputs.paneforge ? m_inputs.paneforge : paneforge::Paneforge::shared();
}

PanelCoordinator* AppGroupIcon::panels() const {
    return m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
}

// The grid, the icon's content id and the fan-out all take their order from here, so they agree on
// which members come first.
std::vector<DockItem> AppGroupIcon::displayedMembers() const {
    return AppGroupRuntime::orderedMembers(m_inputs.items, m_inputs.runtime.openMemberIDs);
}

// The first match wins: selected, focused, running, launching. A group with one running member and
// another still launching therefore shows as running.
DockIcon::Kind AppGroupIcon::iconState() const {
    if (m_inputs.dockSelectionState && m_inputs.dockSelectionState->selectedIds().count(m_inputs.item.id()))
        return DockIcon::Kind::selected;
    if (m_hasFocusedMember) return DockIcon::Kind::focused;
    if (m_inputs.runtime.runningCount > 0) return DockIcon::Kind::running;
    if (m_inputs.runtime.isLaunching) return DockIcon::Kind::launching;
    // A group stands for apps the user chose: it never looks idle.
    return DockIcon::Kind::running;
}

// Composes the icon's inputs from the stored inputs and from the badge and focus fields. It does
// not read those sources itself, so they must be up to date before the call.
DockIcon::Inputs AppGroupIcon::iconInputs() {
    const DockSettings& s = settings();
    const bool custom = m_inputs.icon.customIconPath.has_value();
    DockIcon::Inputs in;
    in.id = cellIdentifier();
    in.name = m_inputs.item.displayName();
    in.state = iconState();
    if (!custom) {
        QStringList ids;
        const std::vector<DockItem> shown = displayedMembers();
        for (std::size_t i = 0; i < shown.size() && i < 4; ++i)
            ids.append(shown[i].id());
        // Names the four drawn members in order, so the id changes when one of them is replaced or
        // moves, but not when only a fifth member changes.
        in.iconContentID = ids.join(u'\n');
    }
    if (m_inputs.pinnedIndex) in.pinnedIndex = *m_inputs.pinnedIndex;
    in.keyboardIndex = m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    in.insetIcon = custom;
    in.clipIcon = custom;
    in.flexAxis = false;
    in.onTap = [this] { handleClick(m_pressModifiers); };
    in.onLongPress = [this] { toggleFanOut(); };
    if (custom) {
        switch (m_inputs.icon.content) {
        case DockItemIconPresentation::Content::symbol:
            in.icon.image = DockItemIcon::barImage(m_inputs.icon);
            break;
        case DockItemIconPresentation::Content::image:
            in.icon.image =
                m_picture->updated({DockItemIcon::barImage(m_inputs.icon), IconContentMode::fill, std::nullopt});
            break;
        // These kinds have no picture to show, so the icon image stays unset.
        case DockItemIconPresentation::Content::separator:
        case DockItemIconPresentation::Content::spacer:
            break;
        }
    } else {
        // The painter holds a pointer to the member rather than a copy, so it draws whatever grid
        // setInputs() stored last. This relies on the icon going before m_miniIcon does.
        const AppGroupMiniIcon* mini = &m_miniIcon;
        in.icon.paint = [mini](QPainter& painter, const QRectF& area) { mini->paint(painter, area); };
    }
    // The token expires with the cell, which lets the overlay check that the cell still exists
    // before it touches any member.
    const std::weak_ptr<int> alive = m_alive;
    in.overlay = [this, alive](QPainter& painter, const QRectF& area) {
        if (alive.expired() || !isPendingGroupDrop()) return;
        const QColor accent = m_inputs.environment.accentColor.value_or(dockAccentColor(QGuiApplication::palette()));
        paintPendingDrop(painter, area, m_inputs.iconSize, m_inputs.environment.cardCornerRadiusExtra, accent);
    };
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    // Assignments below this call override whatever it sets, so the group's fixed values have to
    // stay after it.
    DockIcon::applySettings(in, s);
    // The group icon always draws as a card, whatever the style of the running apps.
    in.indicatorStyle = RunningAppIndicatorStyle::card;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.hoverIntentCoordinator = nullptr;
    // The grid brings its own margin from geometry(), so only a custom picture gets the padding
    // from the settings.
    in.iconInsetPadding = custom ? s.iconInsetPadding : 0;
    in.iconScale = 1; // the composed custom picture carries its scale
    // Resting on a group opens nothing: a click or a long press opens its fan-out.
    in.hoverToActivate = false;
    in.hoverCommitDelay = 0;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    in.isSubdued = false;
    in.isDraggable = false;
    in.showNotificationBadge = m_badge.hasBadge;
    in.notificationCount = m_badge.notificationCount;
    // For a group this is the number of running members, not of their windows.
    in.windowCount = m_inputs.runtime.runningCount;
    in.allMinimized = false;
    in.showsTooltip = true;
    in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
    in.enableBounceAnimation = false;
    in.cardBackgroundOpacity = custom ? 0 : s.cardBackgroundOpacity;
    in.cardTintColors = {};
    in.collapseLabelWhenMagnified = false;
    return in;
}

// Replaces everything at once, and the order matters. The badge and the focused member are read
// before the icon is shown, because iconInputs() uses both; the coordinator is followed before the
// highlight is evaluated, because isPendingGroupDrop() asks the followed one.
void AppGroupIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    const std::vector<DockItem> shown = displayedMembers();
    m_miniIcon = AppGroupMiniIcon::forMembers(m_platform, shown, m_inputs.iconMetrics, m_inputs.iconSize);

    m_rightClick->setInputs(
        rightClickPanel(m_inputs, cellIdentifier(), settings().keepMagnificationWithPanels,
                        [this](std::function<void()> dismiss) { return actionsPanelContent(std::move(dismiss)); }));

    watchSources();
    readBadge();
    readFocusedMember();
    showIcon(*m_icon, iconInputs(), m_inputs.environment);
    follow(m_inputs.reorderCoordinator);
    // Called directly because connecting reports only later changes: a drag may already target
    // this group, or the plain input flag may have changed.
    pendingDropChanged();
    // An open fan-out follows the members.
    if (PanelCoordinator* host = panels(); host && host->currentlyDisplayedID() == cellIdentifier())
        if (auto* fanOut = qobject_cast<AppGroupFanOutView*>(host->currentPanel())) fanOut->setItems(shown);
    update();
}

double AppGroupIcon::now() const {
    return m_platform.clock().monotonicSeconds();
}

double AppGroupIcon::pendingDropShown() const {
    // Values of the spring outside the range are cut off, so 1.03 reads as 1.
    return std::clamp(m_pendingDrop.value(now()), 0.0, 1.0);
}

// Moves the highlight's spring to 1 while the group is the drop target and to 0 otherwise. An
// unchanged target returns early, so repeated notifications do not restart a running animation.
void AppGroupIcon::pendingDropChanged() {
    const double target = isPendingGroupDrop() ? 1 : 0;
    if (target == m_pendingDrop.target()) return;
    const std::optional<double> response = DockAnimationSpeed::response(0.14, DockAnimationSpeed::current());
    // No response time means no animation: the value jumps and a single repaint is enough, without
    // starting the ticker.
    if (!response) {
        m_pendingDrop.jumpTo(target);
        m_icon->update();
        return;
    }
    m_pendingDrop.animateTo(target, *response, 0.85, now());
    m_ticker.start();
}

// Rebuilds the icon's inputs from the state already held. It neither reads the sources again nor
// rebuilds the grid, so a caller has to update the changed field first.
void AppGroupIcon::refreshIcon() {
    m_icon->setInputs(iconInputs());
    update();
}

// Keeps one connection per source across repeated setInputs() calls. The sources are held in
// QPointers, so one that was destroyed compares as null and a new object, even at the same
// address, is connected afresh.
void AppGroupIcon::watchSources() {
    paneforge::Paneforge* pf = facade();
    if (pf != m_watchedFacade.data()) {
        // The null signal and slot act as wildcards and drop everything from this sender to
        // m_connections, while connections from the other source stay.
        if (m_watchedFacade) QObject::disconnect(m_watchedFacade.data(), nullptr, &m_connections, nullptr);
        m_watchedFacade = pf;
        if (pf)
            QObject::connect(pf, &paneforge::Paneforge::frontmostApplicationChanged, &m_connections, [this] {
                const bool before = m_hasFocusedMember;
                readFocusedMember();
                // Most switches between apps do not concern this group, so the icon is rebuilt
                // only when the flag flips.
                if (before != m_hasFocusedMember) refreshIcon();
            });
    }
    DockSelectionState* selection = m_inputs.dockSelectionState;
    if (selection != m_watchedSelection.data()) {
        if (m_watchedSelection) QObject::disconnect(m_watchedSelection.data(), nullptr, &m_connections, nullptr);
        m_watchedSelection = selection;
        if (selection)
            QObject::connect(selection, &DockSelectionState::selectedIdsChanged, &m_connections,
                             [this] { refreshIcon(); });
    }
}

// Hands the bundle identifiers of the app members to the badge reader, which is created on the
// first call and given new inputs after that. Members of other kinds contribute nothing.
void AppGroupIcon::readBadge() {
    AppGroupBadgeReader::Inputs badge;
    for (const DockItem& member : m_inputs.items)
        if (member.kind == DockItem::Kind::app) badge.bundleIdentifiers.append(member.bundleIdentifier);
    badge.enableNotificationBadges = settings().enableNotificationBadges;
    // The reader may report while it is being set up. The value is stored then, but the refresh is
    // left to setInputs(), which shows the icon shortly afterwards with all state in place.
    m_building = true;
    if (m_badgeReader)
        m_badgeReader->setInputs(facade(), std::move(badge));
    else
        m_badgeReader =
            std::make_unique<AppGroupBadgeReader>(facade(), std::move(badge), [this](const GroupBadgeSnapshot& value) {
                m_badge = value;
                if (!m_building) refreshIcon();
            });
    m_building = false;
}

void AppGroupIcon::readFocusedMember() {
    paneforge::Paneforge* pf = facade();
    // Without a facade the platform's workspace answers instead, and the process id is then
    // compared as it is.
    const std::optional<platform::RunningApp> frontmost =
        pf ? pf->frontmostApplication() : m_platform.workspace().frontmostApplication();
    // Cleared before the early return, so the flag does not stay set when no app is frontmost or
    // no member is running.
    m_hasFocusedMember = false;
    if (!frontmost || m_inputs.runtime.memberPIDs.isEmpty()) return;
    const std::optional<std::int32_t> tracked = pf ? pf->trackedPID(*frontmost) : std::nullopt;
    // The facade's tracked process id takes precedence over the app's own. With member ids {410},
    // a frontmost id of 522 and a tracked id of 410, the group counts as focused.
    m_hasFocusedMember = m_inputs.runtime.memberPIDs.contains(tracked ? pid_t(*tracked) : frontmost->pid);
}

void AppGroupIcon::follow(DockKeyboardNavCoordinator* coordinator) {
    // Nothing to do for the same coordinator with a live connection, or when there is none before
    // and after. A destroyed coordinator resets m_followed, so its successor gets past this check.
    if (coordinator == m_followed.data() && (!coordinator || bool(m_pendingConnection))) return;
    QObject::disconnect(m_pendingConnection);
    m_followed = coordinator;
    if (coordinator)
        m_pendingConnection =
            QObject::connect(coordinator, &DockKeyboardNavCoordinator::pendingGroupDropTargetIDChanged,
                             [this] { pendingDropChanged(); });
}

bool AppGroupIcon::isPendingGroupDrop() const {
    // While a coordinator is followed it alone decides, and the flag in the inputs is ignored; the
    // flag counts only without one.
    if (m_followed) return m_followed->pendingGroupDropTargetID() == m_inputs.item.id();
    return m_inputs.isPendingGroupDrop;
}

void AppGroupIcon::remove() const {
    if (m_inputs.onRemove) m_inputs.onRemove();
}

void AppGroupIcon::handleClick(Qt::KeyboardModifiers modifiers) {
    // The modifiers came in by value, so clearing the member does not affect this click; it keeps
    // them from leaking into a later tap.
    m_pressModifiers = Qt::NoModifier;
    // The selection gets the first say: a click it takes neither opens nor closes the fan-out.
    if (selectionTakesClick(m_inputs.dockSelectionState, modifiers, m_inputs.item)) return;
    toggleFanOut();
}

void AppGroupIcon::toggleFanOut() {
    PanelCoordinator* host = panels();
    if (!host) return;
    // The host's displayed id tells whether this group's fan-out is open, so no separate flag can
    // get out of step with a panel closed elsewhere.
    if (host->currentlyDisplayedID() == cellIdentifier()) {
        host->hide(true, false);
        return;
    }
    showFanOut();
}

// Opens the fan-out next to the icon. It does nothing, without any report, if the host, screen,
// frame registry, expansion controller or the icon's registered frame is missing.
void AppGroupIcon::showFanOut() {
    PanelCoordinator* host = panels();
    if (!host || !m_inputs.panelScreen || !m_inputs.environment.frameRegistry) return;
    const QString id = cellIdentifier();
    const std::optional<QRectF> anchor = m_inputs.environment.frameRegistry->screenFrame(id);
    if (!anchor || !m_inputs.expansionController) return;

    const DockSettings& s = settings();
    // The dismiss callback may outlive the host, so it holds a QPointer and does nothing once the
    // host is gone.
    const QPointer<PanelCoordinator> weakHost = host;
    AppGroupFanOutView::Inputs in;
    in.groupItem = m_inputs.item;
    in.items = displayedMembers();
    in.iconMetrics = m_inputs.iconMetrics;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.iconSpacing = s.iconSpacing;
    in.profileId = m_inputs.profileId;
    in.dockConfig = m_inputs.dockConfig;
    in.quaylineService = m_inputs.quaylineService;
    // The navigation controller's router comes first, and the one from the inputs serves only when
    // there is no controller.
    in.keyboardInputRouter =
        m_inputs.navController ? &m_inputs.navController->keyboardInputRouter() : m_inputs.keyboardInputRouter;
    in.dockPosition = m_inputs.dockPosition;
    // The members get the indicator style from the settings, although the group's own icon is
    // fixed to the card style.
    in.indicatorStyle = s.indicatorStyle;
    in.iconInsetPadding = s.iconInsetPadding;
    in.enhancedRunningIndicators = s.enhancedRunningIndicators;
    in.showSingleWindowDot = s.showSingleWindowDot;
    in.focusedAppHandleBar = s.focusedAppHandleBar;
    in.cardBackgroundOpacity = s.cardBackgroundOpacity;
    in.middleClickAction = s.middleClickAction;
    in.onDismiss = [weakHost] {
        if (weakHost) weakHost->hide(true, false);
    };
    in.paneforge = m_inputs.paneforge;
    in.openItem = m_inputs.openItem;
    in.panels = m_inputs.environment.panels;

    // The panel asks through a callback whether the pointer is on the icon. Once the cell is gone,
    // the expired token makes the answer false.
    const std::weak_ptr<int> alive = m_alive;
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = id,
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = *anchor,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = s.keepMagnificationWithPanels,
                              .isAnchorHovered = [this, alive] { return !alive.expired() && m_isHovered; }});
    request.showsBackground = true;
    request.allowsScrolling = true;
    request.content = new AppGroupFanOutView(m_platform, std::move(in));
    host->showInDismissalContainer(std::move(request));
}

// Builds the right-click content. If the bulk source applies to the current selection its panel is
// returned and the selection is kept; otherwise the group's own panel is made and the selection is
// cleared. Without a panel host the latter case returns null.
QWidget* AppGroupIcon::actionsPanelContent(std::function<void()> dismiss) {
    DockSelectionState* selection = m_inputs.dockSelectionState;
    if (const auto bulk = DockBulkActionsPanelSource::forSelectedItem(selection, m_inputs.item.id(), m_inputs.profileId,
                                                                      m_inputs.dockConfig, dismiss))
        return bulk->makePanel(panels());
    PanelCoordinator* host = panels();
    if (!host) return nullptr;
    const std::weak_ptr<int> alive = m_alive;
    AppGroupActionsPanelSource source;
    source.spacingMetrics = PanelSpacingMetrics::current();
    source.item = m_inputs.item;
    source.groupItems = m_inputs.items;
    source.profileId = m_inputs.profileId;
    source.onRemove = m_inputs.onRemove;
    source.onDismiss = std::move(dismiss);
    source.onShowContents = [this, alive] {
        if (!alive.expired()) showFanOut();
    };
    source.openItem = m_inputs.openItem;
    QWidget* panel = host->makeContent(QString::fromLatin1(AppGroupActionsPanelSource::panelKind), source);
    // The group's own actions panel comes on screen: the multi-selection goes.
    if (selection) selection->clearSelection();
    return panel;
}

// The badge takes 26 % of the icon size, held between 14 and 22. At size 48 that would be 12.48,
// so the diameter is 14 and the offset 2.52; at 100 the diameter stops at 22. The corner radius at
// 48 is 8.64 plus the extra.
AppGroupIcon::PendingDropGeometry AppGroupIcon::pendingDropGeometry(double iconSize, double cornerRadiusExtra) {
    PendingDropGeometry g;
    g.cornerRadius = 0.18 * iconSize + cornerRadiusExtra;
    g.badgeDiameter = std::min(22.0, std::max(14.0, 0.26 * iconSize));
    g.badgeOffset = 0.18 * g.badgeDiameter;
    return g;
}

void AppGroupIcon::paintPendingDrop(QPainter& painter, const QRectF& area, double iconSize, double cornerRadiusExtra,
                                    const QColor& accent, double shown) {
    const PendingDropGeometry g = pendingDropGeometry(iconSize, cornerRadiusExtra);
    const double r = g.cornerRadius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = 0.92 + 0.08 * shown;
    const QPointF centre = area.center();
    // Moving the centre to the origin and back makes the highlight scale about its middle instead
    // of the painter's origin.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    // Multiplied rather than set, so an opacity the painter already has still counts.
    painter.setOpacity(painter.opacity() * shown);
    QPainterPath shape;
    shape.addRoundedRect(area, r, r);
    QColor fill = accent;
    fill.setAlphaF(0.16f);
    painter.fillPath(shape, fill);
    // Stroked along the inside of the border.
    QPen pen(accent, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half of the 2-wide pen falls on each side of the path, so insetting by 1 keeps the stroke
    // within the area. The radius shrinks by the same 1 to keep the outer edge on the filled
    // shape, and stops at 0 for small corners.
    painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), std::max(0.0, r - 1), std::max(0.0, r - 1));

    // The plus badge at the top-trailing corner, moved out of it.
    const double d = g.badgeDiameter;
    // With diameter 14 and offset 2.52 the badge sticks out 2.52 beyond the right and top edges.
    const QRectF badge(area.right() - d + g.badgeOffset, area.top() - g.badgeOffset, d, d);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(0.25 * 255))));
    // A quarter-opaque black disc, 1 lower and 1 larger on each side than the badge, serves as its
    // shadow and so has to be drawn first.
    painter.drawEllipse(badge.translated(0, 1).adjusted(-1, -1, 1, 1));
    painter.setBrush(accent);
    painter.drawEllipse(badge);
    QPen plus(Qt::white, std::max(1.5, d * 0.12), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(plus);
    // Each arm reaches a quarter of the diameter from the centre, so the plus spans half the
    // badge: 7 of 14, not counting the round caps.
    const double arm = d * 0.25;
    const QPointF c = badge.center();
    painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    painter.restore();
}

} // namespace quayline
