/*
 * Turns the pointer's presence over an app icon into a delayed hover session and runs the gestures
 * bound to that icon. AppHoverRegion reports enter and leave to hoverChanged(), which turns on the
 * side effects after a delay: the pinch actions and a swipe handler on the scroll router. Leaving
 * the icon or tearDown() turns them off again. Pinch, swipe and most middle clicks meet in
 * performGestureAction(), which acts only for a running app. Callbacks handed to others hold a
 * weak reference to m_alive and do nothing once it has expired.
 */
#include "dock/cells/AppIconHoverGestures.h"

#include "core/HapticFeedback.h"
#include "core/WindowCycler.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "model/IconGestureActions.h"
#include "model/IconGestureKeys.h"
#include "model/PinchGestureMonitor.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "services/menus/MenuBarService.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"
#include "settings/store/SettingsStore.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <chrono>

namespace quayline {

namespace {

bool has(ScrollPhase phase, ScrollPhase bit) {
    return (int(phase) & int(bit)) != 0;
}

// Read from the store on each use, so a registered gesture runs the action bound when it fires and
// not the one bound when the hover began.
IconGestureBindings bindings() {
    return SettingsStore::read(SettingsKeys::iconGestureBindings());
}

// Tells the hover session when the pointer enters and leaves the icon.
class AppHoverRegion final : public DockPointerModifier {
public:
    explicit AppHoverRegion(AppIconHoverGestures& gestures)
        : m_gestures(gestures) {}
    bool pointerEvent(const DockPointerEvent& event) override {
        if (event.kind == DockPointerEvent::Kind::enter || event.kind == DockPointerEvent::Kind::leave)
            m_gestures.hoverChanged(event.kind == DockPointerEvent::Kind::enter);
        // Only watches: the event is left for other handlers.
        return false;
    }

private:
    AppIconHoverGestures& m_gestures;
};

} // namespace

AppIconHoverGestures::AppIconHoverGestures(platform::Platform& platform, AppStateIconView& cell,
                                           AppIconPreviewRequest& previews)
    : m_platform(platform)
    , m_cell(cell)
    , m_previews(previews) {}

AppIconHoverGestures::~AppIconHoverGestures() {
    tearDown();
}

void AppIconHoverGestures::attach(DockIcon& icon) {
    // The icon owns the region, and the region keeps a plain reference to this object, so the icon
    // must not deliver pointer events after this object is gone.
    icon.addPointerModifier(std::make_unique<AppHoverRegion>(*this));
}

QString AppIconHoverGestures::iconID() const {
    return m_cell.panelID();
}

QString AppIconHoverGestures::overlayOwner() const {
    return QString::fromLatin1(overlayOwnerPrefix) + iconID();
}

void AppIconHoverGestures::cancelWorkItem() {
    // The token is taken out before the cancel, so a second call finds none and does nothing.
    if (const std::optional<quint64> token = std::exchange(m_workItem, std::nullopt))
        m_platform.scheduler().cancel(*token);
}

void AppIconHoverGestures::hoverChanged(bool inside) {
    // Done for enter and leave alike: a new enter restarts the delay, and a leave within the delay
    // means the side effects are not turned on.
    cancelWorkItem();
    if (inside) {
        // Two flags track the session: m_hoverState is set as soon as the pointer enters,
        // m_sideEffectsActive only once the delay has passed. A short visit therefore has nothing
        // to undo.
        m_hoverState = true;
        std::weak_ptr<int> alive = m_alive;
        auto resume = [this, alive] {
            if (alive.expired()) return;
            m_hoverState = true;
            m_sideEffectsActive = true;
            activateHoverSideEffects();
        };
        if (DockIconHoverSuppression::isSuppressed()) {
            // During suppression no timer is started. The activation is parked under this icon's
            // id, and when resumed it runs without a further delay; a leave before that withdraws
            // it.
            DockIconHoverSuppression::deferResume(QString::fromLatin1(suppressionScope), iconID(), std::move(resume));
            return;
        }
        // The delay depends on how fast the cursor is moving along the dock at the moment of
        // entry. Without a magnification coordinator slowHoverDelay applies.
        const MagnificationCoordinator* magnification = m_cell.inputs().magnificationCoordinator;
        const double delay = magnification && magnification->smoothedCursorSpeed() > fastSweepSpeed
                                 ? fastSweepHoverDelay
                                 : slowHoverDelay;
        m_workItem = m_platform.scheduler().scheduleAfter(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delay)), [this, alive] {
                if (alive.expired()) return;
                // The task has run, so its token is dropped; otherwise the next cancelWorkItem()
                // would cancel a finished task.
                m_workItem.reset();
                if (!m_hoverState) return;
                m_sideEffectsActive = true;
                activateHoverSideEffects();
            });
        return;
    }
    DockIconHoverSuppression::cancelDeferredResume(QString::fromLatin1(suppressionScope), iconID());
    if (!m_hoverState) return;
    m_hoverState = false;
    if (m_sideEffectsActive) {
        m_sideEffectsActive = false;
        deactivateHoverSideEffects();
        m_previews.setNoWindowsTooltip(false);
        // The process statistics are kept while the preview or actions panel is still shown.
        if (!m_previews.isPreviewPanelShown() && !m_previews.isActionsPanelShown()) m_previews.clearProcessStats();
        if (WindowCycler* cycler = WindowCycler::shared()) cycler->resetCycle();
    }
    // The panel may now have lost its anchor.
    PanelCoordinator* host = m_cell.inputs().environment.panels;
    if (!host) host = PanelCoordinator::shared();
    if (host && host->currentlyDisplayedID() == iconID()) host->anchorHoverChanged();
}

// Decides whether a pinch belongs to the dock. Only visible windows of the two listed types count,
// so the pointer over another of the application's windows gives false, as does an unknown pointer
// position.
bool AppIconHoverGestures::pointerOverOurWindows() const {
    const std::optional<QPointF> pointer = m_platform.input().pointerPosition();
    if (!pointer) return false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (!qobject_cast<FloatingNSWindow*>(window) && !qobject_cast<DismissalContainer*>(window)) continue;
        if (QRectF(window->frameGeometry()).contains(*pointer)) return true;
    }
    return false;
}

void AppIconHoverGestures::activateHoverSideEffects() {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    const bool gesturesOn = in.settings && in.settings->enableIconGestures;
    // Nothing is registered in this case, but the caller has already set m_sideEffectsActive, so
    // leaving still runs the full clean-up.
    if (!gesturesOn || !in.state.runningApp) return;
    const IconGestureBindings bound = bindings();
    std::weak_ptr<int> alive = m_alive;
    // One bound direction is enough to register both. The unbound one ends in
    // performGestureAction() with none, which returns at once.
    if (bound.pinchIn != IconGestureAction::none || bound.pinchOut != IconGestureAction::none) {
        PinchGestureMonitor::shared().registerActions(
            [this, alive] { return !alive.expired() && pointerOverOurWindows(); },
            [this, alive] {
                if (!alive.expired()) performGestureAction(bindings().pinchIn);
            },
            [this, alive] {
                if (!alive.expired()) performGestureAction(bindings().pinchOut);
            });
    }
    if (bound.swipeToward != IconGestureAction::none && in.scrollRouter && !m_gestureScrollRegistered) {
        // Guards against a second registration and tells deactivateHoverSideEffects() that there
        // is an overlay to clear.
        m_gestureScrollRegistered = true;
        m_swipeAccumulator = 0;
        m_swipeFired = false;
        DockScrollRouter& router = *in.scrollRouter;
        router.setOverlayHandler(nullptr);
        router.setSelectiveOverlayHandler(
            [this, alive](const ScrollInput& input) { return !alive.expired() && handleIconSwipe(input); });
        // The same owner name is given to clearOverlay() later, so it must not change while the
        // handler is registered.
        router.setOverlayOwner(overlayOwner());
        router.setOverlayBlocksScroll(false);
        router.setOverlayAcceptsWheelFallback(false);
    }
}

void AppIconHoverGestures::deactivateHoverSideEffects() {
    PinchGestureMonitor::shared().unregister();
    if (!m_gestureScrollRegistered) return;
    m_gestureScrollRegistered = false;
    m_swipeAccumulator = 0;
    m_swipeFired = false;
    if (DockScrollRouter* router = m_cell.inputs().scrollRouter) router->clearOverlay(overlayOwner());
}

// Returns true when the swipe takes the event. Negative deltas add up, and the action runs once,
// on the event that brings the sum below swipeThreshold: -3 and then -4 make -7. A wheel is not a
// swipe and is left alone.
bool AppIconHoverGestures::handleIconSwipe(const ScrollInput& input) {
    if (input.device == ScrollInput::Device::wheel) return false;
    if (has(input.phase, ScrollPhase::began)) {
        m_swipeAccumulator = 0;
        m_swipeFired = false;
    }
    if (has(input.phase, ScrollPhase::ended) || has(input.phase, ScrollPhase::cancelled)) {
        m_swipeAccumulator = 0;
        m_swipeFired = false;
        return false;
    }
    // Deltas of zero or more are neither taken nor counted, and they do not reset the sum: -3, +2,
    // -4 still gives -7.
    if (input.delta >= 0) return false;
    const DockExpansionController* expansion = m_cell.inputs().expansionController;
    if (expansion && expansion->state() == DockExpansionController::ExpansionState::superExpanded) return false;
    m_swipeAccumulator += input.delta;
    // After firing, the flag blocks a second action until a began, ended or cancelled phase resets
    // it. Further negative deltas of the same swipe are still taken.
    if (!m_swipeFired && m_swipeAccumulator < swipeThreshold) {
        m_swipeFired = true;
        HapticFeedback::performLevelChange();
        performGestureAction(bindings().swipeToward);
    }
    return true;
}

void AppIconHoverGestures::performGestureAction(IconGestureAction action) {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    if (action == IconGestureAction::none || !in.state.runningApp) return;
    // Stays empty when previews are off or the app has no bundle identifier, and is passed on
    // empty.
    std::function<void()> showPreviews;
    const bool previewsOn = in.settings && in.settings->enableWindowPreviews;
    if (previewsOn && !in.state.bundleIdentifier.isEmpty()) {
        std::weak_ptr<int> alive = m_alive;
        showPreviews = [this, alive] {
            if (!alive.expired()) m_previews.requestPreviewPanel();
        };
    }
    m_cell.gestureActions().perform(action, *in.state.runningApp, showPreviews);
}

void AppIconHoverGestures::handleMiddleClick() {
    const AppStateIconView::Inputs& in = m_cell.inputs();
    if (!in.state.runningApp) return;
    const IconGestureAction action = in.settings ? in.settings->middleClickAction : IconGestureAction::none;
    const bool closes = action == IconGestureAction::quit || action == IconGestureAction::forceQuit ||
                        action == IconGestureAction::closeAll;
    // An icon that stands for one window narrows quit, force quit and close all to that window. If
    // the window is not found among the app's windows, the action goes to the app as a whole
    // below.
    if (in.state.windowID && closes) {
        paneforge::Paneforge* facade = in.paneforge ? in.paneforge : paneforge::Paneforge::shared();
        paneforge::AppWindowState* windows = facade ? facade->appStateForApplication(*in.state.runningApp) : nullptr;
        if (windows)
            for (const paneforge::CapturedWindow& window : windows->windows())
                if (window.id == *in.state.windowID) {
                    // Only this window goes; the app keeps running with its others.
                    QPointer<paneforge::Paneforge> weak(facade);
                    // The zero delay lets this click finish before the window closes. The window
                    // is copied because the list it came from may have changed by then.
                    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [weak, window] {
                        if (weak) weak->close(window);
                    });
                    return;
                }
    }
    performGestureAction(action);
}

void AppIconHoverGestures::prefetchOnHoverActivation() {
    prefetchOnHoverActivation(m_cell.inputs().state, m_cell.inputs().quaylineService);
}

// Needs no instance, so cells without a hover session of this class, such as the group member
// cell, can warm the menus too. Either source may be absent.
void AppIconHoverGestures::prefetchOnHoverActivation(const DockAppState& state, QuaylineService* service) {
    if (MenuBarService* menus = MenuBarService::shared()) menus->prefetch(state);
    if (service) service->nativeDockMenu().prefetch(state);
}

// Undoes the hover without the leave's other work: previews, window cycler and panel host are not
// touched. It reads the id and scroll router through m_cell, so the cell must still be alive when
// the destructor calls it. A repeated call finds nothing left to turn off.
void AppIconHoverGestures::tearDown() {
    cancelWorkItem();
    DockIconHoverSuppression::cancelDeferredResume(QString::fromLatin1(suppressionScope), iconID());
    if (m_sideEffectsActive) {
        m_sideEffectsActive = false;
        deactivateHoverSideEffects();
    }
    m_hoverState = false;
}

} // namespace quayline
