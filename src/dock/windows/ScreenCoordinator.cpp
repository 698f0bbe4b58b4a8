/*
 * Builds and keeps the dock windows, one per target display, together with the services their
 * views share. The constructor creates the services and queues setupWindows, which tears down what
 * is there, picks the screens and runs createWindow for each. Later work has two triggers: display
 * changes reach handleScreenChange after a delay, setting changes reach placementSettingsChanged.
 * Both compare a stored signature with a fresh one to choose between a full rebuild and an update
 * of the existing windows. Windows, controllers and display data sit in tables keyed by display
 * id, and replaced objects are retired instead of being deleted on the spot.
 */
#include "dock/windows/ScreenCoordinator.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/DockSettings.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/magnification/MinimizeGenieAnimator.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/NativeDockExposeProbe.h"
#include "dock/windows/NativeDockMissionControlHider.h"
#include "dock/windows/WindowMouseTracker.h"
#include "paneforge/WindowOverlaySpace.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PinnedPanelManager.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetPagingStore.h"
#include "widgets/media/MediaServiceProtocol.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The text goes into layoutSignature as well as the log, so the two modes need different names:
// otherwise a switch of mode that picks the same screens would leave the signature equal.
QString modeName(DockScreenMode mode) {
    return mode == DockScreenMode::mainScreen ? QStringLiteral("mainScreen") : QStringLiteral("allScreens");
}

QString rectText(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Half a unit of slack per value lets rounding differences pass as equal and spares the window a
// needless setFrame: widths 800 and 800.4 match, 800 and 800.6 do not.
bool nearlyEqual(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) <= 0.5 && std::abs(a.y() - b.y()) <= 0.5 && std::abs(a.width() - b.width()) <= 0.5 &&
           std::abs(a.height() - b.height()) <= 0.5;
}

} // namespace

ScreenCoordinator::ScreenCoordinator(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                     AudioDeviceServiceProtocol& audioService, QuaylineService& quaylineService,
                                     KeyboardInputRouter& keyboardInputRouter, DockAppHooks appHooks)
    : m_platform(platform)
    , m_mediaService(mediaService)
    , m_audioService(audioService)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_appHooks(std::move(appHooks))
    , m_dockNavController(std::make_unique<DockNavController>(platform, keyboardInputRouter))
    , m_intellihideMonitor(std::make_unique<DockIntellihideMonitor>(platform)) {
    // Failure to get the overlay space does not stop construction: the pointer stays null, the
    // settings subscription below is skipped, and the null is handed on to the presence monitor
    // and the dock windows.
    try {
        m_overlaySpace = std::make_unique<paneforge::WindowOverlaySpace>(platform, overlaySpaceLevel);
    } catch (const paneforge::WindowSpaceError& error) {
        DebugLogger::log(QStringLiteral("[Screen] overlay space unavailable"), error.description());
    }
    const bool holdsNativeDock = NativeDockMissionControlHider::isSupported(platform);
    // The probe has to exist first, since the hider is built on its hold client probe and the
    // presence monitor takes both. The members are declared in the same order, so destruction runs
    // the other way and the users go before what they use.
    m_exposeProbe = std::make_unique<NativeDockExposeProbe>(platform, holdsNativeDock);
    if (holdsNativeDock)
        m_nativeDockMissionControlHider =
            std::make_unique<NativeDockMissionControlHider>(platform, m_exposeProbe->holdClientProbe());
    m_presenceMonitor = std::make_unique<DockPresenceMonitor>(platform, *m_intellihideMonitor, m_overlaySpace.get(),
                                                              *m_exposeProbe, m_nativeDockMissionControlHider.get());
    m_trashMonitor = std::make_unique<TrashStatusMonitor>(platform);
    m_trashMonitor->start();
    // One page per stack for every dock and shelf: a stack paged on one shows that page everywhere.
    m_widgetPagingStore = std::make_unique<WidgetPagingStore>();
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared())
        m_genieAnimator = std::make_unique<MinimizeGenieAnimator>(platform, *facade, [this](quint32 displayID) {
            // Looked up at the time of the call, because a rebuild replaces the windows; a display
            // without a dock window yields no id.
            FloatingNSWindow* dock = window(displayID);
            return dock ? std::optional<quintptr>(dock->winId()) : std::nullopt;
        });
    m_mediaService.activate();
    observeScreenParameters();
    observePlacementSettings();
    if (m_overlaySpace) startOverlaySpaceSettingsTask();
    DebugLogger::log(QStringLiteral("[Screen] init"),
                     QStringLiteral("screens=%1").arg(m_platform.displays().displays().size()));
    // Queued on this object: nothing runs when the coordinator is gone by then.
    QMetaObject::invokeMethod(this, &ScreenCoordinator::setupWindows, Qt::QueuedConnection);
}

ScreenCoordinator::~ScreenCoordinator() {
    // The scheduler belongs to the platform, not to this object, so a screen change still waiting
    // there is withdrawn here.
    if (m_screenChangeWorkItem) m_platform.scheduler().cancel(*m_screenChangeWorkItem);
    // The windows go before the services their content uses, also those still waiting to be destroyed.
    for (QPointer<QObject>& object : m_retired)
        delete object.data();
    // Entries whose deferred deletion had already run were null in the loop above, and deleting
    // null does nothing.
    m_retired.clear();
    // Container views are given raw pointers to the expansion controllers, so the windows are
    // cleared before that table.
    m_windows.clear();
    m_expansionControllers.clear();
}

DockExpansionController* ScreenCoordinator::expansionController(quint32 displayID) const {
    const auto found = m_expansionControllers.find(displayID);
    return found == m_expansionControllers.end() ? nullptr : found->second.get();
}

DockContainerView* ScreenCoordinator::containerView(quint32 displayID) const {
    FloatingNSWindow* target = window(displayID);
    if (!target || !target->contentView()) return nullptr;
    // Direct children are enough: buildContainer takes a replaced container out of the tracker at
    // once, so this finds the current one even while the old one still waits for deletion.
    return target->contentView()->findChild<DockContainerView*>(QString(), Qt::FindDirectChildrenOnly);
}

FloatingNSWindow* ScreenCoordinator::window(quint32 displayID) const {
    const auto found = m_windows.find(displayID);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void ScreenCoordinator::startOverlaySpaceSettingsTask() {
    auto updates = SettingsStore::updates(SettingsKeys::preventSpaceSwitchFlicker(), true);
    QPointer<paneforge::WindowOverlaySpace> space(m_overlaySpace.get());
    updates->onValue(this, [space](bool value) {
        if (space) space->setRestsElevated(value);
    });
    // The sequence has to be kept in a member; left in the local pointer it would be destroyed
    // when this function returns, and no later value would arrive.
    m_overlaySpaceSettingsTask = std::move(updates);
}

void ScreenCoordinator::observeScreenParameters() {
    QPointer<ScreenCoordinator> self(this);
    m_screenChangeObserver = connect(&m_platform.displays(), &platform::Displays::displaysChanged, this, [self] {
        // Stable screen identifiers are recomputed after every configuration change, before anyone reads them.
        ScreenIdentity::advanceScreenConfigurationGeneration();
        // The identifier generation moves on at once, while the rest waits for the next turn,
        // where scheduleScreenChange gathers a burst of notifications into one pass.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self) self->scheduleScreenChange();
            },
            Qt::QueuedConnection);
    });
}

void ScreenCoordinator::observePlacementSettings() {
    namespace K = SettingsKeys;
    // These are the settings that targetScreens, placementSignature and restingWindowFrame depend
    // on. A further setting used there has to be listed here too, or changing it has no effect
    // until something else rebuilds or refreshes the windows.
    m_placementChanges = SettingsStore::changes(
        {&K::dockScreenMode(), &K::displayDockEnabledMapping(), &K::dockPosition(), &K::displayDockPositionMapping(),
         &K::dockStyle(), &K::nativeDockDisabled(), &K::dockIconSize(), &K::enableMagnification(),
         &K::magnificationScale(), &K::enableBounceAnimation(), &K::dockReflectiveShelf()},
        false);
    // One file rewritten from outside changes several keys at once: they are taken together on the next turn.
    connect(m_placementChanges.get(), &SettingsChanges::changed, this, [this] {
        // The first change queues one call and the others of the same turn join it: five keys
        // changed together give a single placementSettingsChanged.
        if (m_placementChangePending) return;
        m_placementChangePending = true;
        QMetaObject::invokeMethod(this, &ScreenCoordinator::placementSettingsChanged, Qt::QueuedConnection);
    });
}

void ScreenCoordinator::placementSettingsChanged() {
    // Cleared before the work starts, so that a change arriving during a rebuild queues another
    // pass instead of being swallowed.
    m_placementChangePending = false;
    // Before the first build and after the last teardown there is nothing to follow.
    if (!m_lastAppliedPlacement) return;
    const DockScreenMode mode = SettingsStore::read(SettingsKeys::dockScreenMode());
    const QList<platform::DisplayInfo> targets = targetScreens(mode);
    // Moving the dock from bottom to left changes the position number in the signature and
    // rebuilds; a larger icon size leaves the signature equal and falls through to the frame
    // update below.
    if (placementSignature(mode, targets) != m_lastAppliedPlacement) {
        DebugLogger::log(QStringLiteral("[Screen] rebuildWindows"), QStringLiteral("triggered by settings change"));
        if (PanelCoordinator* panel = PanelCoordinator::shared()) panel->hide(false, false);
        setupWindows();
        return;
    }
    // The same edges: the windows keep their content and take the new thickness; a dock with an open panel keeps
    // covering the visible frame until the panel closes.
    for (const platform::DisplayInfo& screen : targets)
        if (FloatingNSWindow* target = window(screen.displayID)) {
            const QRectF frame = windowFrame(screen);
            if (!nearlyEqual(target->frame(), frame)) target->setFrame(frame, true);
        }
}

// Extends layoutSignature with the kind of area and one "displayID:position" entry per screen.
// Taskbar style and a disabled native Dock both make windowFrame measure from the larger area, and
// either alone gives "full", so turning on the second as well causes no rebuild. The entries
// follow the order of the given list and are not sorted.
QString ScreenCoordinator::placementSignature(DockScreenMode mode, const QList<platform::DisplayInfo>& screens) const {
    const auto positions = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    const DockPosition fallback = SettingsStore::read(SettingsKeys::dockPosition());
    const bool fullArea = SettingsStore::read(SettingsKeys::dockStyle()) == DockStyle::taskbar ||
                          SettingsStore::read(SettingsKeys::nativeDockDisabled());
    QStringList parts;
    for (const platform::DisplayInfo& screen : screens) {
        const QString identifier = ScreenIdentity::stableIdentifier(m_platform.displays(), screen);
        parts.append(QString::number(screen.displayID) + u':' +
                     QString::number(int(resolvedDockPosition(identifier, positions, fallback))));
    }
    return layoutSignature(mode, screens) + (fullArea ? QStringLiteral("/full/") : QStringLiteral("/visible/")) +
           parts.join(u',');
}

// Each call cancels the waiting item and starts the delay anew. Notifications at 0, 200 and 400 ms
// therefore lead to one handleScreenChange at about 900 ms.
void ScreenCoordinator::scheduleScreenChange() {
    if (m_screenChangeWorkItem) m_platform.scheduler().cancel(*m_screenChangeWorkItem);
    QPointer<ScreenCoordinator> self(this);
    m_screenChangeWorkItem = m_platform.scheduler().scheduleAfter(screenChangeDelay, [self] {
        if (!self) return;
        // The token is used up once the item runs; clearing it first keeps a schedule made during
        // the handling from cancelling a finished item.
        self->m_screenChangeWorkItem.reset();
        self->handleScreenChange();
    });
}

void ScreenCoordinator::handleScreenChange() {
    const DockScreenMode mode = SettingsStore::read(SettingsKeys::dockScreenMode());
    const QList<platform::DisplayInfo> targets = targetScreens(mode);
    const QString signature = layoutSignature(mode, targets);
    // With no stored signature, as before the first setupWindows, the layout counts as changed.
    const bool unchanged = m_lastAppliedLayoutSignature && *m_lastAppliedLayoutSignature == signature;
    DebugLogger::log(QStringLiteral("[Screen] handleScreenChange"),
                     QStringLiteral("mode=%1 screens=%2 changed=%3")
                         .arg(modeName(mode))
                         .arg(m_platform.displays().displays().size())
                         .arg(unchanged ? QStringLiteral("false") : QStringLiteral("true")));
    // The signature holds a screen's frame but not its visible frame. When just the visible frame
    // moves, the windows stay and take their new geometry here.
    if (unchanged) {
        refreshWindowGeometry(targets);
        return;
    }
    if (PanelCoordinator* panel = PanelCoordinator::shared()) panel->hide(false, false);
    // setupWindows tears down once more by itself; that second pass finds empty tables and so
    // emits no extra windowsChanged.
    teardownWindows();
    setupWindows();
}

QList<platform::DisplayInfo> ScreenCoordinator::targetScreens(DockScreenMode mode) const {
    const platform::Displays& displays = m_platform.displays();
    const QList<platform::DisplayInfo> screens = displays.displays();
    QList<platform::DisplayInfo> targets;
    if (mode == DockScreenMode::mainScreen) {
        const std::optional<platform::DisplayInfo> primary = ScreenIdentity::primaryScreen(displays);
        // Without a primary screen the list stays empty, and setupWindows then builds no dock at
        // all.
        if (!primary) return targets;
        for (const platform::DisplayInfo& screen : screens)
            if (screen.displayID == primary->displayID) targets.append(screen);
        return targets;
    }
    const auto enabled = SettingsStore::read(SettingsKeys::displayDockEnabledMapping());
    for (const platform::DisplayInfo& screen : screens) {
        const auto found = enabled.find(ScreenIdentity::stableIdentifier(displays, screen));
        // Only a stored "false" leaves a screen out. With a mapping that says just "A is off",
        // screens A and B give B, and a newly connected C gets a dock without an entry.
        if (found != enabled.end() && !found->second) continue;
        targets.append(screen);
    }
    return targets;
}

// One part per screen, made of its stable identifier, frame key and pixel ratio in thousandths, so
// 1.25 becomes 1250 and tiny floating-point noise drops out.
QString ScreenCoordinator::layoutSignature(DockScreenMode mode, const QList<platform::DisplayInfo>& screens) const {
    QStringList parts;
    for (const platform::DisplayInfo& screen : screens)
        parts.append(ScreenIdentity::stableIdentifier(m_platform.displays(), screen) + u',' +
                     ScreenIdentity::layoutKey(screen.frame) + u',' +
                     QString::number(qint64(std::round(screen.devicePixelRatio * 1000))));
    // Sorted, so that the same screens reported in another order do not look like a new layout.
    parts.sort();
    return modeName(mode) + u':' + parts.join(u'|');
}

QRectF ScreenCoordinator::windowFrame(const platform::DisplayInfo& screen) const {
    // While a panel of this dock is open the window covers the visible frame.
    if (DockExpansionController* expansion = expansionController(screen.displayID);
        expansion && expansion->hasOpenPopover())
        return screen.visibleFrame;
    return restingWindowFrame(screen);
}

// Computes the strip along the dock's edge that has room for magnified icons, their bounce and the
// reflection. For a bottom dock with icon size 48, scale 1.5, bounce and reflection on: 48/3 + 72
// + 4 = 92, plus 100 for the axis, plus 7.2 for the bounce, plus 12 for the reflection, makes
// 211.2.
QRectF ScreenCoordinator::restingWindowFrame(const platform::DisplayInfo& screen) const {
    const double size = SettingsStore::read(SettingsKeys::dockIconSize());
    const double scale = SettingsStore::read(SettingsKeys::enableMagnification())
                             ? SettingsStore::read(SettingsKeys::magnificationScale())
                             : 1;
    const QString identifier = ScreenIdentity::stableIdentifier(m_platform.displays(), screen);
    const auto positions = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    const auto found = positions.find(identifier);
    DockPosition position =
        found != positions.end() ? found->second : SettingsStore::read(SettingsKeys::dockPosition());
    // A stored top position is laid out as bottom, so the top case in the switch below is never
    // taken and stands there only to name every value.
    if (position == DockPosition::top) position = DockPosition::bottom;
    const bool vertical = position == DockPosition::left || position == DockPosition::right;
    const double axis = vertical ? 150 : 100;
    const double bounce = SettingsStore::read(SettingsKeys::enableBounceAnimation()) ? 0.15 * size : 0;
    double reflection = 0;
    if (SettingsStore::read(SettingsKeys::dockReflectiveShelf())) {
        // The reflection adds at least 1: size 48 gives r = 17 and adds 12, size 16 gives r = 6
        // and adds 1, and smaller sizes stay at 1.
        const double r = std::round(0.35 * size);
        reflection = r >= 6 ? r - 5 : 1;
    }
    // The default edge padding (4), not the stored one.
    const double thickness = reflection + (bounce + (axis + ((size / 3 + scale * size) + 4)));
    // The same test as in placementSignature; the two have to agree, or a change of area would go
    // unnoticed there.
    const bool fullArea = SettingsStore::read(SettingsKeys::dockStyle()) == DockStyle::taskbar ||
                          SettingsStore::read(SettingsKeys::nativeDockDisabled());
    const QRectF area = fullArea ? ScreenIdentity::frameBelowMenuBar(screen) : screen.visibleFrame;
    switch (position) {
    case DockPosition::left:
        return {area.x(), area.y(), std::min(area.width(), thickness), area.height()};
    case DockPosition::right: {
        // The width is limited first and then taken off the far edge, which keeps the window flush
        // right: an area from 0 to 1440 with thickness 211.2 starts at 1228.8.
        const double width = std::min(area.width(), thickness);
        return {area.x() + area.width() - width, area.y(), width, area.height()};
    }
    case DockPosition::bottom:
    case DockPosition::top:
        break;
    }
    // With the origin at the bottom left, the area's own y is already the screen edge the dock
    // sits on, so only the height is cut.
    return {area.x(), area.y(), area.width(), std::min(area.height(), thickness)};
}

void ScreenCoordinator::setupWindows() {
    // Starting from empty tables makes this callable at any time, also when docks already exist;
    // listeners then get windowsChanged twice, once for the teardown and once for the new set.
    teardownWindows();
    const platform::Displays& displays = m_platform.displays();
    const DockScreenMode mode = SettingsStore::read(SettingsKeys::dockScreenMode());
    const QList<platform::DisplayInfo> targets = targetScreens(mode);
    const std::optional<platform::DisplayInfo> primary = ScreenIdentity::primaryScreen(displays);
    QStringList summaries;
    for (const platform::DisplayInfo& screen : targets)
        summaries.append(ScreenIdentity::debugSummary(displays, screen));
    DebugLogger::log(QStringLiteral("[Screen] setupWindows"),
                     QStringLiteral("mode=%1 targetScreens=%2 primaryDisplay=%3 targets=[%4]")
                         .arg(modeName(mode))
                         .arg(targets.size())
                         .arg(primary ? ScreenIdentity::debugSummary(displays, *primary) : QStringLiteral("nil"),
                              summaries.join(QStringLiteral(" | "))));
    for (const platform::DisplayInfo& screen : targets)
        createWindow(screen);
    // The panel host floats in the same space and hands it on to what belongs to its panel; pinned panels are
    // clamped to the new screens once they exist.
    if (PanelCoordinator* panel = PanelCoordinator::shared()) {
        panel->setOverlaySpace(m_overlaySpace.get());
        panel->applyOverlaySpaceToChildPanels();
        if (PinnedPanelManager* pins = panel->pins()) pins->reclampScreenWindows();
    }
    // Both signatures are taken from the same mode and target list the windows were built from. A
    // stored placement also tells placementSettingsChanged that docks have been built.
    m_lastAppliedLayoutSignature = layoutSignature(mode, targets);
    m_lastAppliedPlacement = placementSignature(mode, targets);
    Q_EMIT windowsChanged();
}

// Puts a fresh container view into the tracker and retires the one before it. Used for new windows
// and again by refreshWindowGeometry, where the window and its tracker stay.
void ScreenCoordinator::buildContainer(WindowMouseTracker& tracker, const platform::DisplayInfo& screen) {
    const quint32 displayID = screen.displayID;
    auto& expansion = m_expansionControllers[displayID];
    // An existing controller is kept, so a refresh does not lose the expansion state of the
    // display or the connection made in createWindow.
    if (!expansion) expansion = std::make_unique<DockExpansionController>(m_platform.scheduler());
    DockContainerView::Inputs inputs;
    inputs.screen = screen;
    inputs.screenIdentifier = ScreenIdentity::stableIdentifier(m_platform.displays(), screen);
    inputs.dockNavController = m_dockNavController.get();
    inputs.presenceMonitor = m_presenceMonitor.get();
    inputs.intellihideMonitor = m_intellihideMonitor.get();
    inputs.expansionController = expansion.get();
    inputs.quaylineService = &m_quaylineService;
    inputs.panelCoordinator = PanelCoordinator::shared();
    inputs.genieTargets = m_genieAnimator ? &m_genieAnimator->targets() : nullptr;
    inputs.appHooks = m_appHooks;
    inputs.trashMonitor = m_trashMonitor.get();
    inputs.mediaService = &m_mediaService;
    inputs.audioService = &m_audioService;
    inputs.widgetPagingStore = m_widgetPagingStore.get();
    for (DockContainerView* old : tracker.findChildren<DockContainerView*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        // Unparented right away, so that containerView and the resize handling in eventFilter no
        // longer find it, although its deletion comes later.
        old->setParent(nullptr);
        retire(old);
    }
    auto* container = new DockContainerView(m_platform, std::move(inputs), &tracker);
    container->setGeometry(tracker.rect());
    container->show();
    // The container fills the tracker, which fills the window.
    tracker.installEventFilter(this);
}

// Follows the tracker's size, which no layout does here. The event is passed on unconsumed,
// because the tracker's own resizeEvent updates its hit area from it.
bool ScreenCoordinator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        if (auto* tracker = qobject_cast<WindowMouseTracker*>(watched))
            for (DockContainerView* container :
                 tracker->findChildren<DockContainerView*>(QString(), Qt::FindDirectChildrenOnly))
                container->setGeometry(tracker->rect());
    return QObject::eventFilter(watched, event);
}

// Switches the window between its resting strip and the visible frame as panels open and close.
// While createWindow is still running the window is not in the table yet, and the call does
// nothing.
void ScreenCoordinator::popoverStateChanged(quint32 displayID) {
    FloatingNSWindow* target = window(displayID);
    const auto screen = m_screens.find(displayID);
    if (!target || screen == m_screens.end()) return;
    const QRectF frame = windowFrame(screen->second);
    if (!nearlyEqual(target->frame(), frame)) target->setFrame(frame, true);
}

void ScreenCoordinator::createWindow(const platform::DisplayInfo& screen) {
    const quint32 displayID = screen.displayID;
    // The controller goes into the table before windowFrame is asked, which looks it up there, and
    // before buildContainer, which would otherwise make one without the connection below.
    m_expansionControllers[displayID] = std::make_unique<DockExpansionController>(m_platform.scheduler());
    QPointer<ScreenCoordinator> self(this);
    connect(m_expansionControllers[displayID].get(), &DockExpansionController::hasOpenPopoverChanged, this,
            [self, displayID] {
                if (self) self->popoverStateChanged(displayID);
            });
    m_screens[displayID] = screen;
    const QRectF frame = windowFrame(screen);
    auto window = std::make_unique<FloatingNSWindow>(m_platform, frame);
    auto* content = new WindowMouseTracker();
    window->setContentView(content);
    buildContainer(*content, screen);
    window->setFrame(frame, true);
    window->setOverlaySpace(m_overlaySpace.get());
    window->orderFrontRegardless();
    // Entered last, once the window is complete, so lookups by display id do not return a
    // half-built window.
    m_windows[displayID] = std::move(window);
    DebugLogger::log(QStringLiteral("[Screen] createWindow"),
                     QStringLiteral("displayID=%1 frame=%2").arg(displayID).arg(rectText(frame)));
}

// Gives the existing windows their new frames without replacing them. A screen that has no window
// is skipped; none is created here.
void ScreenCoordinator::refreshWindowGeometry(const QList<platform::DisplayInfo>& screens) {
    QStringList entries;
    for (const platform::DisplayInfo& screen : screens) {
        FloatingNSWindow* target = window(screen.displayID);
        if (!target || !qobject_cast<WindowMouseTracker*>(target->contentView())) continue;
        const QRectF frame = windowFrame(screen);
        if (!nearlyEqual(target->frame(), frame)) target->setFrame(frame, true);
        // popoverStateChanged computes frames from this stored copy, so it has to follow the new
        // geometry even when the frame itself did not move.
        m_screens[screen.displayID] = screen;
        // Rebuilt even if the frame is unchanged, because the container receives its display data
        // through the inputs at construction.
        buildContainer(*qobject_cast<WindowMouseTracker*>(target->contentView()), screen);
        entries.append(QStringLiteral("displayID=%1 frame=%2 visible=%3")
                           .arg(screen.displayID)
                           .arg(rectText(frame), rectText(screen.visibleFrame)));
    }
    DebugLogger::log(QStringLiteral("[Screen] refreshWindowGeometry"), entries.join(QStringLiteral(" | ")));
}

void ScreenCoordinator::teardownWindows() {
    DebugLogger::log(QStringLiteral("[Screen] teardownWindows"),
                     QStringLiteral("closing %1 windows").arg(m_windows.size()));
    // Closed while still in the table and still owned; the objects are handed over for deletion
    // only after this loop.
    for (auto& entry : m_windows) {
        entry.second->orderOut();
        entry.second->close();
    }
    // Has to be read before the table is emptied; a teardown without windows sends no signal.
    const bool hadWindows = !m_windows.empty();
    m_lastAppliedPlacement.reset();
    // The tables empty now; the objects go on the next turn, windows before the controllers their views use.
    for (auto& entry : m_windows)
        retire(entry.second.release());
    m_windows.clear();
    m_screens.clear();
    // The frames recorded here and in the panel coordinator belong to the windows just closed, so
    // they are dropped along with them.
    m_quaylineService.dockScreenFrames.clear();
    if (PanelCoordinator* panel = PanelCoordinator::shared()) panel->dockBackgroundFrames.clear();
    for (auto& entry : m_expansionControllers)
        retire(entry.second.release());
    m_expansionControllers.clear();
    if (hadWindows) Q_EMIT windowsChanged();
}

// Takes ownership of an object that may still be on the call stack. The list lets the destructor
// delete what the event loop has not reached yet.
void ScreenCoordinator::retire(QObject* object) {
    // Objects destroyed in the meantime have turned into null entries; dropping them on each call
    // keeps the list from growing with every rebuild.
    std::erase_if(m_retired, [](const QPointer<QObject>& entry) { return entry.isNull(); });
    m_retired.emplace_back(object);
    object->deleteLater();
}

// Works on the controller table, so with no dock built it does nothing.
void ScreenCoordinator::collapseAllExpansions() {
    for (auto& entry : m_expansionControllers)
        entry.second->collapseImmediately();
}

} // namespace quayline
