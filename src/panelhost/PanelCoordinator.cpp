/*
 * Shows one panel at a time above a dock and carries it from request to close. A show either
 * builds the panel at once or first lets the old one shrink towards the new anchor, and the window
 * gets its first real frame only when the wrapped content reports a size. From then on size
 * reports and moves of a magnified icon go through the same placement request, and the backing
 * window follows each frame. Hiding clears the panel's identity and registrations first and tears
 * the windows down later, so a displayed id and an ordered window are separate states. Child
 * panels, pins, keyboard focus and appearance are passed on from here.
 */
#include "panelhost/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScaledAnimations.h"
#include "core/ScreenIdentity.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/PanelKeyboardRequest.h"
#include "paneforge/WindowOverlaySpace.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/ChildPanelStack.h"
#include "panelhost/ClosePanelWindows.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelBackgroundAttachment.h"
#include "panelhost/PanelContentWrapper.h"
#include "panelhost/PanelPresentationEffect.h"
#include "panelhost/PanelResizeAnimator.h"
#include "panelhost/PinnedPanelManager.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace quayline {
namespace {

// Not owned: whoever made the coordinator destroys it, and its destructor clears this pointer if
// it still names that object.
PanelCoordinator* sharedInstance = nullptr;

// Negative durations become zero, so a delay can't lie in the past; 0.25 gives 250,000,000 ns.
std::chrono::nanoseconds seconds(double s) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(0.0, s)));
}

// The unit point the panel scales about: the middle of its side that faces the dock.
QPointF scaleAnchorFor(DockPosition side) {
    // Unit points with y downwards: a dock at the bottom gives {0.5, 1.0}, the middle of the
    // panel's lower edge.
    switch (side) {
    case DockPosition::bottom:
        return {0.5, 1.0};
    case DockPosition::top:
        return {0.5, 0.0};
    case DockPosition::left:
        return {0.0, 0.5};
    case DockPosition::right:
        return {1.0, 0.5};
    }
    // Reached only by a value outside the four cases; it is treated like a bottom dock.
    return {0.5, 1.0};
}

// What a panel's wrapper, entrance and backing are made from: the main panel's and each child's alike.
struct Presentation {
    QPointF scaleAnchor;
    // Borrowed: the main panel's state is a child of the coordinator and is replaced at each show,
    // so callbacks that may run later must hold it weakly.
    PanelPresentationState* state = nullptr;
    DockBackgroundConfiguration background;
    double speed = 0.26;
    PanelPresentationStyle style = PanelPresentationStyle::scale;
    bool animates = true;
};

// The backing window draws the background, so the wrapper draws none.
PanelContentWrapper::Inputs wrapperInputs(const Presentation& presentation, const QSizeF& maxSize, bool allowsScrolling,
                                          std::function<void(const QSizeF&)> onSizeChange) {
    PanelContentWrapper::Inputs inputs;
    inputs.scaleAnchor = presentation.scaleAnchor;
    inputs.maxSize = maxSize;
    inputs.backgroundConfiguration = presentation.background;
    inputs.presentationSpeed = presentation.speed;
    inputs.presentationStyle = presentation.style;
    inputs.showsBackground = false;
    inputs.allowsScrolling = allowsScrolling;
    inputs.animatesPresentation = presentation.animates;
    inputs.onSizeChange = std::move(onSizeChange);
    // The state can be gone before the entrance ends, for example when the panel is replaced
    // halfway; the weak pointer then makes this a no-op. Until it runs, size and anchor changes
    // place the window without animation.
    inputs.onPresented = [state = QPointer(presentation.state)] {
        if (state) state->setAcceptsAnchorAnimations(true);
    };
    return inputs;
}

// Filled by position, so the order here must match the order of the fields in Presentation.
Presentation childPresentation(const ChildPanelPresentation& child) {
    return {child.scaleAnchor, child.state, child.background, child.presentationSpeed, child.style, child.animates};
}

// Leaves the morphing flag and the presented callback at their defaults; the callers set what they
// need afterwards.
PanelPresentationEffect::Inputs effectInputs(const Presentation& presentation, DockPosition side) {
    PanelPresentationEffect::Inputs effect;
    effect.scaleAnchor = presentation.scaleAnchor;
    effect.state = presentation.state;
    effect.presentationSpeed = presentation.speed;
    effect.style = presentation.style;
    effect.animates = presentation.animates;
    effect.side = side;
    return effect;
}

// A static backing gets no presentation effect of its own, so a panel that does not animate has a
// background that is simply there.
PanelBackgroundPresentation backingPresentation(const Presentation& presentation) {
    return presentation.animates ? PanelBackgroundPresentation::animated({presentation.scaleAnchor, presentation.state,
                                                                          presentation.speed, presentation.style})
                                 : PanelBackgroundPresentation::staticPresentation();
}

// Unit points in the panel, y downwards, used as the points an old panel collapses to and a new
// one grows from when the panel changes icons.
constexpr QPointF leading{0.0, 0.5};
constexpr QPointF trailing{1.0, 0.5};
constexpr QPointF top{0.5, 0.0};
constexpr QPointF bottom{0.5, 1.0};

} // namespace

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : FloatingNSWindow(platform, QRectF(), nullptr, Role::panel, platform::OverlayLayer::panelRank(0))
    , m_platform(platform)
    , m_frameAnimator(std::make_unique<PanelResizeAnimator>(platform,
                                                            [this](const QRectF& frame) {
                                                                // Each step moves the panel first and the backing
                                                                // after it, because the backing is placed from the
                                                                // panel's frame as it then is.
                                                                setFrame(frame, true);
                                                                placeBacking();
                                                            }))
    , m_childPanels(std::make_unique<ChildPanelStack>(platform, *this, m_childPanelOwners)) {
    // A pin starts where the floating panel stood, on its screen, and hides it.
    PinnedPanelManager::PanelHost pinHost;
    pinHost.panelFrame = [this] { return frame(); };
    pinHost.currentScreen = [this] { return m_currentScreen; };
    // A pinned panel leaves with its exit animation, and its dismissal action runs.
    pinHost.hidePanel = [this] { hide(true, false); };
    m_pins = new PinnedPanelManager(platform, std::move(pinHost), this);
    // Last, since it passes the scheme on to the child panels and the pins, which must exist by
    // then.
    applyAppearance();
}

// Pending work goes first, so that no timer or animation step is left to act on a half torn down
// panel. The keyboard is given back and the effect and backing are dropped while the native window
// still exists; only then is that window released from the overlay layer.
PanelCoordinator::~PanelCoordinator() {
    cancelMorph();
    stopFrameAnimation();
    if (m_dismissalWorkItem) m_platform.scheduler().cancel(*m_dismissalWorkItem);
    if (m_fadeTick) m_platform.scheduler().cancel(*m_fadeTick);
    giveBackKeyboard();
    closeAllChildPanelsNow();
    stopFollowingMagnification();
    m_presentationEffect.reset();
    m_backgroundAttachment.reset();
    m_platform.overlayLayer().releasePanelWindow(platform::WindowId(winId()));
    // Another coordinator may have been made the shared one since; that one must stay.
    if (sharedInstance == this) sharedInstance = nullptr;
}

PanelCoordinator* PanelCoordinator::shared() {
    return sharedInstance;
}

void PanelCoordinator::setShared(PanelCoordinator* instance) {
    sharedInstance = instance;
}

// Read at each call, so a changed speed setting applies to the next animation and not to one
// already running.
double PanelCoordinator::globalSpeed() const {
    return ScaledAnimations::usableSpeed(SettingsStore::read(SettingsKeys::globalAnimationSpeed()));
}

// Empty when no panel has an entrance effect, which is the case from the end of a hide until the
// next show.
std::optional<QPointF> PanelCoordinator::currentScaleAnchor() const {
    if (!m_presentationEffect) return std::nullopt;
    return m_presentationEffect->scaleAnchor();
}

DismissalContainer* PanelCoordinator::currentContainer() const {
    return m_container;
}

// The value and the presence are updated before the signal, so listeners see both as new. When A
// is replaced by B, clearing A is silent and setting B signals once; a plain hide signals the
// change to none.
void PanelCoordinator::setCurrentlyDisplayedID(std::optional<QString> id) {
    if (id == m_currentlyDisplayedID) return;
    m_currentlyDisplayedID = std::move(id);
    syncPresence();
    // A panel replaced by another is told once, as the new one.
    if (!m_replacing || m_currentlyDisplayedID) Q_EMIT currentlyDisplayedIDChanged();
}

void PanelCoordinator::syncPresence() {
    m_presence.setDisplayedID(m_currentlyDisplayedID);
}

// Showing.

void PanelCoordinator::show(ShowRequest request) {
    // Four cases: the same panel already up is left alone, the same id without a real frame is
    // rebuilt, another panel is morphed or replaced, and an exit still playing is cut short. The
    // last three end in a fresh show, except a morph, which gets there after a delay.
    DebugLogger::log(QStringLiteral("[Panel] show"), QStringLiteral("id=") + request.id);
    const QRectF shownFrame = frame();
    // A show starts with a zero-size frame, so visibility alone does not prove a panel is up:
    // content that never reported a size of at least 1 x 1 counts as not showing and may be asked
    // for again.
    const bool showing =
        isVisible() && shownFrame.width() >= 1 && shownFrame.height() >= 1 && m_hostedContent != nullptr;
    if (m_currentlyDisplayedID == request.id) {
        if (showing) {
            // The same panel stays as it is; the content brought along is not used.
            if (request.content) request.content->deleteLater();
            return;
        }
        // The dismissal action is suppressed, because the same id comes straight back and its
        // owner should not hear of a close.
        hide(false, true);
    } else if (m_currentlyDisplayedID) {
        // The check stands last because a true result means it has moved the request into the
        // pending morph, and the request must not be used after that. A panel with a free
        // positioner is never morphed to.
        if (!request.freePositioner && isOrderedFront() && morphCheck(request)) return;
        // Silences the id change to none during the hide, so that the swap reaches listeners as a
        // single change.
        m_replacing = true;
        hide(false, false);
        m_replacing = false;
    } else if (isOrderedFront()) {
        // An exit still plays: it ends now and the window is the new panel's.
        finishHide();
    }
    freshShow(std::move(request), std::nullopt, false);
}

// Decides whether the shown panel should shrink towards the new anchor before the new panel grows.
// False leaves the request untouched for an immediate replacement; true means it is now held in
// the pending morph while the old panel still counts as displayed.
bool PanelCoordinator::morphCheck(ShowRequest& request) {
    // The newest request wins: if A is morphing to B and C is asked for, B's timer is cancelled
    // and its content deleted.
    cancelMorph();
    const QString newKey = request.anchorFrameKey.value_or(request.id);
    // Two panels on the same anchor, such as two kinds for one icon, swap in place without a
    // morph.
    if (m_currentAnchorFrameKey == newKey) return false;
    const QRectF old = m_currentAnchorRect.value_or(QRectF());
    const QPointF from = old.center();
    const QPointF to = request.anchorRect.center();
    // Less than one point on both axes gives no direction to move in; one point on either axis is
    // enough.
    if (std::abs(to.x() - from.x()) < 1 && std::abs(to.y() - from.y()) < 1) return false;
    // Screen coordinates: y grows upwards.
    QPointF collapse;
    QPointF growth;
    // The side of the panel now shown picks the axis. Along a horizontal dock, going from x 200 to
    // x 500 collapses the old panel at its trailing edge {1, 0.5} and grows the new one from its
    // leading edge {0, 0.5}, so the motion reads left to right.
    if (isHorizontal(m_currentAnchorPosition)) {
        const bool right = to.x() > from.x();
        collapse = right ? trailing : leading;
        growth = right ? leading : trailing;
    } else {
        // From y 300 to y 450 the new anchor is higher on the screen: the old panel collapses to
        // its top and the new one grows from its bottom.
        const bool higher = to.y() > from.y();
        collapse = higher ? top : bottom;
        growth = higher ? bottom : top;
    }
    if (m_presentationState) {
        // The collapse point goes in before the dismissing flag, so it is already there for
        // whoever reacts to the flag.
        m_presentationState->setMorphAnchor(collapse);
        m_presentationState->setDismissing(true);
    }
    QPointer<PanelCoordinator> weak(this);
    const platform::Scheduler::Token token = m_platform.scheduler().scheduleAfter(seconds(morphDelay), [weak] {
        if (weak) weak->performMorph();
    });
    // Holds the request, and with it the new content, until the delay is over; from here either
    // the morph uses that content or a cancel deletes it.
    m_morph = PendingMorph{token, std::move(request), growth};
    return true;
}

// The second half of a morph, run after the delay: removes the old panel without an exit of its
// own and shows the new one growing from the stored point.
void PanelCoordinator::performMorph() {
    if (!m_morph) return;
    // Taken out of the member before the hide, because finishing a hide cancels any pending morph
    // and would delete the very content that is about to be shown.
    PendingMorph morph = std::move(*m_morph);
    m_morph.reset();
    m_replacing = true;
    hide(false, false);
    m_replacing = false;
    freshShow(std::move(morph.request), morph.growthPoint, true);
}

void PanelCoordinator::cancelMorph() {
    if (!m_morph) return;
    m_platform.scheduler().cancel(m_morph->token);
    // Content held here has not been put into a wrapper yet, so nothing else would delete it.
    if (m_morph->request.content) m_morph->request.content->deleteLater();
    m_morph.reset();
}

// Builds a panel from nothing and expects the previous one to be hidden already. The order
// matters: placement state and registrations first, then the effect and the backing, then the
// wrapper, and the size report last, since that report places the window using everything set
// before it.
void PanelCoordinator::freshShow(ShowRequest request, std::optional<QPointF> scaleAnchor, bool morphing) {
    DismissalContainer* content = request.content;
    if (request.playsHaptic && SettingsStore::read(SettingsKeys::hapticIntensity()) == HapticIntensity::full)
        HapticFeedback::performGenericFull();
    const PanelPresentationStyle style = SettingsStore::read(SettingsKeys::panelPresentationStyle());
    // Kept as a member because hiding needs it too: a panel that came without animation also
    // leaves without one.
    m_presentationAnimates = request.animated && style != PanelPresentationStyle::instant;
    m_freePositioner = nullptr;
    // The wrapper function adds the size to the origin and flips the rectangle, since the window's
    // frames are counted from the bottom left. The display it is handed is not used.
    if (request.freePositioner) {
        // The request gives the window's top-left origin in global coordinates.
        m_freePositioner = [this, place = std::move(request.freePositioner)](const QSizeF& size,
                                                                             const platform::DisplayInfo&) {
            return paneforge::ScreenCoordinates::flip(m_platform.displays(), QRectF(place(size), size));
        };
    }
    m_crossAxisClampInset = request.crossAxisClampInset;
    // Cleared so that new content does not point with the offset left by the last panel until its
    // own is worked out.
    m_anchorProjection.setCrossAxisShift(0);
    // Signals at this point, so a directly connected listener sees the new id while the anchor,
    // screen and registrations below are still to be filled in.
    setCurrentlyDisplayedID(request.id);
    m_currentAnchorFrameKey = request.anchorFrameKey.value_or(request.id);
    m_currentOnDismiss = std::move(request.onDismiss);
    m_currentAnchorPosition = request.anchorPosition;
    m_currentScreen = request.screen;
    m_expansionController = request.expansionController;
    // The interface has no QObject base, so the cast finds the object behind it, whose life the
    // guard can watch. Later calls check the guard before using the plain pointer; when it is null
    // the dock counts as gone.
    m_expansionGuard = dynamic_cast<QObject*>(m_expansionController);
    // Must come before the pointer below is replaced, since the callback is cleared through the
    // old registry.
    stopFollowingMagnification();
    m_magnificationCoordinator = request.magnificationCoordinator;
    m_magnificationGuard = dynamic_cast<QObject*>(m_magnificationCoordinator);
    m_shouldValidate = std::move(request.shouldValidate);
    // The unmagnified rectangle is kept apart from the current one, so that each magnified frame
    // is worked out from the same base and never from an already magnified rectangle.
    m_currentBaseAnchorRect = request.anchorRect;
    m_followsMagnifiedAnchor = request.keepsMagnificationLive && m_magnificationCoordinator;
    // Uses the anchor key, the base rectangle and the follow flag set just above; without a
    // magnified frame the panel stands at the rectangle it was given.
    m_currentAnchorRect = magnifiedAnchorRect().value_or(request.anchorRect);
    // Placement reads the screen, clamp inset and free positioner from the members, so all three
    // have to be set by now. The content size is left empty because only the limit is wanted.
    m_maxContentSize = quayline::maxPanelSize(placementRequest(request.anchorPosition, QSizeF(), *m_currentAnchorRect));
    if (m_magnificationCoordinator && m_followsMagnifiedAnchor) {
        QPointer<PanelCoordinator> weak(this);
        m_magnificationCoordinator->setOnTransformsAdvanced([weak] {
            if (weak) weak->followMagnifiedAnchor();
        });
    }
    // Each token is taken once per show and given back in the hide; as long as it is held, the
    // dock counts this panel as open.
    m_popoverRegistrationID.reset();
    if (m_expansionController) m_popoverRegistrationID = m_expansionController->registerOpenPopover();
    m_magnificationPopoverID.reset();
    if (m_magnificationCoordinator)
        m_magnificationPopoverID = m_magnificationCoordinator->registerPopover(request.keepsMagnificationLive);
    // Drops the timer of an earlier exit, which has nothing left to finish now that the window
    // belongs to a new panel.
    if (m_dismissalWorkItem) m_platform.scheduler().cancel(*std::exchange(m_dismissalWorkItem, std::nullopt));
    m_presentationEffect.reset();
    if (m_presentationState) m_presentationState->deleteLater();
    // A new state per show, so that flags such as dismissing do not carry over. The old one is
    // deleted later, as one of its handlers may be running.
    m_presentationState = new PanelPresentationState(this);
    // An empty size marks the next size report as the first, which places the window at once and
    // makes the panel ready.
    m_targetContentSize = QSizeF();
    applyAppearance();
    // A morph brings its own growth point; otherwise the panel scales from the middle of the edge
    // facing the dock.
    const Presentation presentation{scaleAnchor.value_or(scaleAnchorFor(request.anchorPosition)),
                                    m_presentationState,
                                    DockBackgroundConfiguration::current(),
                                    SettingsStore::read(SettingsKeys::panelPresentationSpeed()),
                                    style,
                                    m_presentationAnimates};
    m_allowsScrolling = request.allowsScrolling;
    PanelPresentationEffect::Inputs effect = effectInputs(presentation, request.anchorPosition);
    effect.morphing = morphing;
    // The entrance, once presented, tells the wrapper, which lets the panel's moves animate from then on.
    auto presented = std::make_shared<std::function<void()>>();
    // The effect is made before the wrapper, so it calls through a shared box that the wrapper
    // fills during its construction. When the entrance ends, the call goes from the effect to the
    // wrapper and from there to the state, which then accepts animated moves. Without content the
    // box stays empty and the call does nothing.
    effect.onPresented = [presented] {
        if (*presented) (*presented)();
    };
    m_presentationEffect = std::make_unique<PanelPresentationEffect>(m_platform, effect, this);
    // A backing cuts the window to its rounded shape as it follows; without one the window is drawn whole.
    setContentShape(std::nullopt);
    if (request.showsBackground) {
        m_backgroundAttachment = std::make_unique<PanelBackgroundAttachment>(
            m_platform, request.screen, presentation.background, backingPresentation(presentation));
        // The appearance was applied above, before this backing existed, so it gets the scheme
        // here.
        m_backgroundAttachment->setColorScheme(m_appearance);
    }
    // The window's content: the previous one goes on the next turn (its own handler may be running now).
    if (QWidget* previous = releaseContentView()) {
        previous->hide();
        previous->deleteLater();
    }
    m_container = content;
    m_currentPanel = content ? content->content() : nullptr;
    PanelContentWrapper* wrapper = nullptr;
    if (content) {
        content->setTrackingHost(this);
        const AnchorPosition side = request.anchorPosition;
        PanelContentWrapper::Inputs inputs =
            wrapperInputs(presentation, m_maxContentSize.value_or(QSizeF()), request.allowsScrolling,
                          [weak = QPointer(this), side](const QSizeF& size) {
                              // Content without a size yet keeps the window unmapped at its zero-size frame.
                              if (weak && size.width() >= 1 && size.height() >= 1)
                                  weak->contentSizeDidChange(side, size);
                          });
        // Starts nothing itself: the entrance runs on the whole window, and this only stores the
        // wrapper's callback for when it ends.
        inputs.presentationEffect = [presented](PanelContentWrapper&, std::function<void()> done) {
            *presented = std::move(done);
        };
        wrapper = new PanelContentWrapper(m_platform, std::move(inputs), content);
        setContentView(wrapper);
    }
    m_hostedContent = wrapper;
    // Bookkeeping only: the window is mapped with its first real frame, once the content reports its size.
    const QRectF anchor = *m_currentAnchorRect;
    // At zero size around the anchor's centre the window is ordered in but stays off the screen.
    setFrame(QRectF(anchor.center(), QSizeF(0, 0)), false);
    // The backing is new at each show, so it has to be given the overlay space again before
    // anything is mapped.
    applyOverlaySpaceToChildPanels();
    orderFrontRegardless();
    // Reporting now runs the whole chain to the first frame before the show returns. The wrapper
    // has also queued a report of its own; it finds the same size later and does nothing.
    if (wrapper) {
        configureScrollViews(m_platform, wrapper, 3);
        // At once: the window takes its frame within the show.
        wrapper->reportContentSize();
    }
}

// Readiness is set on the next turn of the event loop, after the first frame has been placed. By
// then the panel may have been replaced or dismissed, so the state is held weakly and checked
// again.
void PanelCoordinator::markPresentationReady(PanelPresentationState* state) {
    if (!state || state->isPresentationReady()) return;
    QPointer<PanelPresentationState> weak(state);
    QMetaObject::invokeMethod(
        this,
        [weak] {
            if (weak && !weak->isPresentationReady() && !weak->dismissing()) weak->setPresentationReady(true);
        },
        Qt::QueuedConnection);
}

// Hiding.

void PanelCoordinator::hide(bool animated, bool suppressOnDismiss) {
    DebugLogger::log(QStringLiteral("[Panel] hide"),
                     QStringLiteral("id=%1 animated=%2")
                         .arg(m_currentlyDisplayedID.value_or(QStringLiteral("nil")),
                              animated ? QStringLiteral("true") : QStringLiteral("false")));
    // Runs even when no panel is displayed, so leftover children close in any case.
    dismissChildPanels(animated, 0);
    // A second hide during an exit stops here: the timer of the first one still finishes the job,
    // and the dismissal action can't run twice.
    if (!m_currentlyDisplayedID) return;
    // Taken before the members are cleared and called only after that, so the action may itself
    // show a panel or hide again without meeting half of the old state.
    std::function<void()> onDismiss = suppressOnDismiss ? nullptr : m_currentOnDismiss;
    setCurrentlyDisplayedID(std::nullopt);
    m_currentAnchorFrameKey.reset();
    m_currentAnchorRect.reset();
    m_currentBaseAnchorRect.reset();
    m_followsMagnifiedAnchor = false;
    // While the registry pointer is still set; it is cleared further down.
    stopFollowingMagnification();
    m_currentOnDismiss = nullptr;
    if (m_popoverRegistrationID) {
        // The grace first, so that the dock never sees a moment without either token.
        if (m_expansionGuard) {
            m_expansionController->beginDismissalGrace(dismissalGrace);
            m_expansionController->unregisterOpenPopover(*m_popoverRegistrationID);
        }
        m_popoverRegistrationID.reset();
    }
    m_expansionController = nullptr;
    m_expansionGuard = nullptr;
    // If the dock's coordinator is gone, the token is just dropped, as there is nothing left to
    // tell.
    if (m_magnificationPopoverID) {
        if (m_magnificationGuard) m_magnificationCoordinator->unregisterPopover(*m_magnificationPopoverID);
        m_magnificationPopoverID.reset();
    }
    m_magnificationCoordinator = nullptr;
    m_magnificationGuard = nullptr;
    m_shouldValidate = nullptr;
    m_maxContentSize.reset();
    // Before the dismissal action: if that shows a panel which takes the keyboard, giving it back
    // afterwards would take it from the new panel.
    giveBackKeyboard();
    if (onDismiss) onDismiss();
    // The exit is skipped when the action has already shown another panel. While it plays, the
    // content, backing, state and screen all stay, because the exit still draws them.
    if (animated && m_presentationAnimates && m_presentationState && !m_currentlyDisplayedID) {
        m_presentationState->setDismissing(true);
        QPointer<PanelCoordinator> weak(this);
        m_dismissalWorkItem = m_platform.scheduler().scheduleAfter(
            seconds(ScaledAnimations::derivedDuration(exitDelay, globalSpeed())), [weak] {
                if (weak) weak->finishHideIfIdle();
            });
        return;
    }
    // A dismissal action may have shown another panel already: its window stays.
    if (!m_currentlyDisplayedID) finishHide();
}

// The exit timer has fired. A panel shown in the meantime owns the window, so nothing is torn down
// then.
void PanelCoordinator::finishHideIfIdle() {
    m_dismissalWorkItem.reset();
    if (!m_currentlyDisplayedID) finishHide();
}

// Ends a panel for good: called after the exit, at once for a hide without animation, and by a
// show that cuts an exit short. It puts the per-panel members back to their defaults and leaves
// the window itself to be used again.
void PanelCoordinator::finishHide() {
    closeAllChildPanelsNow();
    m_isWindowDragActive = false;
    m_isFileDragActive = false;
    QWidget* hosted = m_hostedContent;
    m_hostedContent = nullptr;
    m_container = nullptr;
    m_currentPanel = nullptr;
    // The content and backing are taken out of the members first, so nothing called during the
    // teardown still finds them, and both are then closed in one call at the end.
    std::unique_ptr<PanelBackgroundAttachment> backing = std::move(m_backgroundAttachment);
    m_currentScreen.reset();
    m_mouseIsWithinPanel = false;
    m_targetContentSize = QSizeF();
    // Before the state goes, since the effect was given a pointer to it.
    m_presentationEffect.reset();
    if (m_presentationState) m_presentationState->deleteLater();
    m_presentationState = nullptr;
    // When a new show ends the exit early, its timer is still pending and must not fire later.
    if (m_dismissalWorkItem) m_platform.scheduler().cancel(*std::exchange(m_dismissalWorkItem, std::nullopt));
    cancelMorph();
    stopFrameAnimation();
    m_freePositioner = nullptr;
    m_crossAxisClampInset = 0;
    m_presentationAnimates = true;
    giveBackKeyboard();
    closePanelWindows(*this, std::move(backing), hosted);
}

std::function<void()> PanelCoordinator::dismissFromContainer(PanelCoordinator* coordinator) {
    // The container may call this after the coordinator is gone, so it holds a weak pointer. The
    // delay setting is read at the moment of dismissal: zero closes the panel at once, anything
    // above plays the exit.
    QPointer<PanelCoordinator> weak(coordinator);
    return [weak] {
        if (weak) weak->hide(SettingsStore::read(SettingsKeys::panelDismissDelay()) > 0, false);
    };
}

void PanelCoordinator::anchorHoverChanged() {
    if (DismissalContainer* container = currentContainer()) container->anchorHoverChanged();
}

// Placement.

bool PanelCoordinator::isLive() const {
    // A registry whose object has been destroyed counts as not live.
    return m_magnificationCoordinator && m_magnificationGuard && m_magnificationCoordinator->hasFrozenLivePopovers();
}

MagnifiedFrameLookup PanelCoordinator::magnifiedFrameLookup() const {
    // None once the dock's coordinator is gone: the panel then follows no magnified icon.
    if (!m_magnificationCoordinator || !m_magnificationGuard) return {};
    // The plain pointer is checked when the function is built and not when it is called, so the
    // result must be used right away and not stored.
    MagnificationPopoverRegistry* coordinator = m_magnificationCoordinator;
    return
        [coordinator](const QString& key, const QRectF& base) { return coordinator->magnifiedAnchorFrame(key, base); };
}

PanelPlacementRequest PanelCoordinator::placementRequest(AnchorPosition anchorPosition, const QSizeF& contentSize,
                                                         const QRectF& anchorRect) const {
    // Gathers everything placement depends on from the members and the settings as they are now,
    // so a request must be built anew for each placement rather than kept.
    PanelPlacementRequest request;
    request.anchorPosition = anchorPosition;
    request.contentSize = contentSize;
    request.anchorRect = anchorRect;
    // Before a screen is known, the request keeps its default screen and has no dock background
    // frame.
    if (m_currentScreen) {
        request.screen = *m_currentScreen;
        const auto background =
            dockBackgroundFrames.find(ScreenIdentity::stableIdentifier(m_platform.displays(), *m_currentScreen));
        if (background != dockBackgroundFrames.end()) request.dockBackgroundFrame = background->second;
    }
    request.dockStyle = SettingsStore::read(SettingsKeys::dockStyle());
    request.dockAnchorPadding = dockAnchorPadding(m_currentScreen);
    request.crossAxisClampInset = m_crossAxisClampInset;
    request.live = isLive();
    request.freePositioner = m_freePositioner;
    return request;
}

QRectF PanelCoordinator::childPanelArea(const platform::DisplayInfo& screen, const QRectF& panelFrame) const {
    PanelPlacementRequest request = placementRequest(m_currentAnchorPosition, m_targetContentSize, QRectF());
    request.screen = screen;
    return quayline::childPanelArea(request, panelFrame);
}

QSizeF PanelCoordinator::maxPanelSize(const platform::DisplayInfo& screen) const {
    PanelPlacementRequest request =
        placementRequest(m_currentAnchorPosition, QSizeF(), m_currentAnchorRect.value_or(QRectF()));
    request.screen = screen;
    return quayline::maxPanelSize(request);
}

void PanelCoordinator::contentSizeDidChange(AnchorPosition anchorPosition, const QSizeF& size) {
    // Both are needed to place anything. A hide clears the anchor at once, so sizes reported while
    // the exit plays are ignored.
    if (!m_currentScreen || !m_currentAnchorRect) return;
    // The target is empty only before the first accepted report. If 300 x 200 arrives first, the
    // window is placed at once and becomes ready; a later 300 x 260 finds a target set, closes the
    // child panels and may animate.
    const bool first = m_targetContentSize.width() <= 0 && m_targetContentSize.height() <= 0;
    if (!first && !takesContentSize(m_targetContentSize, size)) return;
    if (first)
        DebugLogger::log(QStringLiteral("[Panel] initialSize"),
                         QStringLiteral("id=%1 w=%2 h=%3")
                             .arg(m_currentlyDisplayedID.value_or(QStringLiteral("nil")))
                             .arg(qint64(size.width()))
                             .arg(qint64(size.height())));
    else if (m_childPanels->count() > 0)
        dismissChildPanels(false, 0);
    m_targetContentSize = size;
    const QRectF placed = panelFrame(placementRequest(anchorPosition, size, *m_currentAnchorRect));
    // The offset is measured from the frame held within the visible screen area, so it fits where
    // the panel ends up when the wanted frame reaches past the edge.
    updateCrossAxisShift(anchorPosition, constrainedToScreen(placed, m_currentScreen->visibleFrame),
                         *m_currentAnchorRect);
    // Growth animates only once the entrance has been presented; before that, a moving frame would
    // run against the entrance.
    if (!first && m_presentationState && m_presentationState->acceptsAnchorAnimations())
        setFramesAnimated(placed);
    else
        setFramesNow(placed, true);
    if (first) markPresentationReady(m_presentationState);
}

void PanelCoordinator::updateCrossAxisShift(AnchorPosition anchorPosition, const QRectF& panelFrame,
                                            const QRectF& anchorRect) {
    CrossAxisShiftUpdate update;
    update.anchorPosition = anchorPosition;
    update.panelFrame = panelFrame;
    update.anchorRect = anchorRect;
    update.baseAnchorRect = m_currentBaseAnchorRect;
    update.followsMagnifiedAnchor = m_followsMagnifiedAnchor;
    update.hasFreePositioner = bool(m_freePositioner);
    update.stored = m_anchorProjection.crossAxisShift();
    // No value means the stored offset stays as it is.
    if (const std::optional<double> shift = crossAxisShiftToStore(update)) m_anchorProjection.setCrossAxisShift(*shift);
}

// The animation is stopped first, as its next step would otherwise move the window back onto the
// old path.
void PanelCoordinator::setFramesNow(const QRectF& frame, bool display) {
    stopFrameAnimation();
    // A frame that maps the panel maps its backing first: some compositing managers paint override-redirect
    // windows in the order they were mapped, whatever their stacking.
    if (m_backgroundAttachment && isVisible() && !isOnScreen()) m_backgroundAttachment->follow(*this, frame);
    setFrame(frame, display);
    // Afterwards, so that the backing takes the frame the window really has.
    placeBacking();
}

void PanelCoordinator::setFramesAnimated(const QRectF& target) {
    // An absent or non-positive duration means no animation, and the frame is set directly.
    const std::optional<double> duration =
        ScaledAnimations::scaledByGlobalSpeed(PanelResizeAnimator::baseDuration, globalSpeed());
    if (!duration || !(*duration > 0)) return setFramesNow(target, true);
    // One step per screen refresh: 120 Hz gives about 8.3 ms, and an unknown rate falls back to 60
    // Hz, about 16.7 ms.
    const double rate = m_currentScreen && m_currentScreen->refreshRate > 0 ? m_currentScreen->refreshRate : 60;
    // A move that arrives during another one starts from where that one is now, so the panel does
    // not jump.
    const QRectF from = m_frameAnimator->isRunning() ? m_frameAnimator->current() : frame();
    m_frameAnimator->start(
        from, target, *duration,
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(1 / rate)));
}

bool PanelCoordinator::isFrameAnimating() const {
    return m_frameAnimator->isRunning();
}

bool PanelCoordinator::isResizing() const {
    // A resize has three parts: the window's frame, the wrapper's own animation, and a size the
    // content wants but has not reported yet. All must be over before the panel counts as settled.
    const auto* wrapper = qobject_cast<const PanelContentWrapper*>(m_hostedContent.data());
    return isFrameAnimating() || (wrapper && (wrapper->isResizeAnimating() || wrapper->hasPendingSize()));
}

void PanelCoordinator::stopFrameAnimation() {
    m_frameAnimator->stop();
}

void PanelCoordinator::placeChildPanels(const QRectF& panelFrame, bool animated) {
    m_childPanels->placeChildPanels(panelFrame, animated);
}

void PanelCoordinator::placeBacking() {
    // A window not yet on screen is left out; when a frame maps it, the direct frame change places
    // the backing itself beforehand.
    if (m_backgroundAttachment && isOnScreen()) m_backgroundAttachment->follow(*this, frame());
}

void PanelCoordinator::stopFollowingMagnification() {
    // An empty callback takes the place of ours, so this is only right while this panel is the one
    // following.
    if (m_magnificationCoordinator && m_magnificationGuard) m_magnificationCoordinator->setOnTransformsAdvanced({});
}

std::optional<QRectF> PanelCoordinator::magnifiedAnchorRect() const {
    return quayline::magnifiedAnchorRect(m_followsMagnifiedAnchor, magnifiedFrameLookup(), m_currentAnchorFrameKey,
                                         m_currentBaseAnchorRect);
}

// Called by the dock after each frame that moved the icons; without a magnified frame the anchor
// stays where it was.
void PanelCoordinator::followMagnifiedAnchor() {
    if (const std::optional<QRectF> magnified = magnifiedAnchorRect()) updateAnchorRect(*magnified);
}

void PanelCoordinator::updateAnchorRect(const QRectF& rect) {
    // An unchanged rectangle stops here, which keeps the frames of an icon at rest cheap.
    if (!m_currentlyDisplayedID || m_currentAnchorRect == rect) return;
    m_currentAnchorRect = rect;
    // Every frame while the icon magnifies: the window moves only when its origin does, by more than half a point.
    const PanelAnchorMove move = anchorMove(
        placementRequest(m_currentAnchorPosition, m_targetContentSize, rect), frame(), m_currentScreen.has_value(),
        m_presentationState ? m_presentationState->acceptsAnchorAnimations() : false);
    switch (move.action) {
    case PanelAnchorMove::Action::none:
        return;
    case PanelAnchorMove::Action::move:
        updateCrossAxisShift(m_currentAnchorPosition, constrainedToScreen(move.frame, m_currentScreen->visibleFrame),
                             rect);
        if (move.animated)
            setFramesAnimated(move.frame);
        else
            setFramesNow(move.frame, true);
        // The children get the final frame and the same choice of animation, so they set off
        // together with the panel.
        placeChildPanels(move.frame, move.animated);
        return;
    case PanelAnchorMove::Action::recentre:
        // Sets the window's frame alone: no offset, backing or child panel is touched.
        setFrame(move.frame, false);
        return;
    }
}

bool PanelCoordinator::eventFilter(QObject* watched, QEvent* event) {
    // A click in the panel gives it the keyboard.
    if (event->type() == QEvent::MouseButtonPress && watched == windowHandle()) takeKeyboard();
    return FloatingNSWindow::eventFilter(watched, event);
}

bool PanelCoordinator::event(QEvent* event) {
    if (event->type() == PanelKeyboardRequest::type()) {
        takeKeyboard();
        // The sender learns from the accepted flag whether the panel really has the keyboard; the
        // event counts as handled either way.
        event->setAccepted(holdsKeyboard());
        return true;
    }
    return FloatingNSWindow::event(event);
}

// Window behaviour.

void PanelCoordinator::setOverlaySpace(paneforge::WindowOverlaySpace* space) {
    // The base class stores the space first, since the next call reads it from there.
    FloatingNSWindow::setOverlaySpace(space);
    applyOverlaySpaceToChildPanels();
}

void PanelCoordinator::applyOverlaySpaceToChildPanels() {
    paneforge::WindowOverlaySpace* space = overlaySpace();
    m_childPanels->applyOverlaySpace();
    if (m_backgroundAttachment && m_backgroundAttachment->backgroundWindow())
        m_backgroundAttachment->backgroundWindow()->setOverlaySpace(space);
    m_pins->setOverlaySpace(space);
    m_pins->applyOverlaySpace();
}

void PanelCoordinator::applyAppearance() {
    // The panel's own light or dark choice beats the app's: panel dark with app light gives dark.
    // When neither names a look, the scheme stays empty and the desktop decides.
    const AppColorSchemeOverride app = SettingsStore::read(SettingsKeys::appColorScheme());
    const PanelColorSchemeOverride panel = SettingsStore::read(SettingsKeys::panelColorScheme());
    std::optional<platform::ColorScheme> scheme;
    if (panel == PanelColorSchemeOverride::light)
        scheme = platform::ColorScheme::light;
    else if (panel == PanelColorSchemeOverride::dark)
        scheme = platform::ColorScheme::dark;
    else if (app == AppColorSchemeOverride::light)
        scheme = platform::ColorScheme::light;
    else if (app == AppColorSchemeOverride::dark)
        scheme = platform::ColorScheme::dark;
    m_appearance = scheme;
    m_childPanels->applyAppearance(scheme);
    if (m_backgroundAttachment) m_backgroundAttachment->setColorScheme(scheme);
    m_pins->applyAppearance(scheme);
}

void PanelCoordinator::fadeAlpha(double alpha) {
    // Only one fade runs at a time; a new one takes over from the opacity reached so far.
    if (m_fadeTick) m_platform.scheduler().cancel(*std::exchange(m_fadeTick, std::nullopt));
    FloatingNSWindow* backing = m_backgroundAttachment ? m_backgroundAttachment->backgroundWindow() : nullptr;
    const double duration = ScaledAnimations::derivedDuration(fadeDuration, globalSpeed());
    if (duration <= 0) {
        setWindowOpacity(alpha);
        if (backing) backing->setWindowOpacity(alpha);
        return;
    }
    const double from = windowOpacity();
    const double start = m_platform.clock().monotonicSeconds();
    QPointer<PanelCoordinator> weak(this);
    QPointer<FloatingNSWindow> weakBacking(backing);
    m_fadeTick = m_platform.scheduler().scheduleRepeating(std::chrono::milliseconds(16), [=] {
        if (!weak) return;
        // Progress comes from the clock and not from counting ticks, so a late tick catches up.
        // Fading from 1 to 0.4, halfway through gives 0.7, and the clamp keeps the last step from
        // going past the target.
        const double t = std::clamp((weak->m_platform.clock().monotonicSeconds() - start) / duration, 0.0, 1.0);
        const double value = from + (alpha - from) * t;
        // The backing fades in step with the panel, but may be closed before the fade ends, hence
        // its own weak pointer.
        weak->setWindowOpacity(value);
        if (weakBacking) weakBacking->setWindowOpacity(value);
        if (t >= 1 && weak->m_fadeTick)
            weak->m_platform.scheduler().cancel(*std::exchange(weak->m_fadeTick, std::nullopt));
    });
}

void PanelCoordinator::reorderFront() {
    // Only for a panel that is on screen and has the keyboard. The holder stays recorded while the
    // window is unmapped, which is why the keyboard is then taken directly.
    if (!holdsKeyboard() || !isOnScreen() || !m_currentlyDisplayedID) return;
    orderOut();
    orderFrontRegardless();
    // Unmapping dropped the keyboard.
    m_platform.keyFocus().take(platform::WindowId(winId()));
    placeBacking();
}

double PanelCoordinator::dockAnchorPadding(const std::optional<platform::DisplayInfo>& screen) const {
    if (!screen) return defaultDockAnchorPadding;
    // Paddings are stored under the display's stable identifier; a display without an entry uses
    // the default.
    const auto found = dockAnchorPaddings.find(ScreenIdentity::stableIdentifier(m_platform.displays(), *screen));
    return found != dockAnchorPaddings.end() ? found->second : defaultDockAnchorPadding;
}

void PanelCoordinator::takeKeyboard() {
    takeKeyboardFor(*this);
}

bool PanelCoordinator::takeChildKeyboard(FloatingNSWindow& window) {
    return takeKeyboardFor(window);
}

bool PanelCoordinator::takeKeyboardFor(FloatingNSWindow& window) {
    // The keyboard goes only to a window that is on screen and can be key, and only while a panel
    // is displayed, so a request that arrives during an exit is refused.
    if (!m_currentlyDisplayedID || !window.isOnScreen() || !window.canBecomeKeyWindow()) return false;
    // From one of the panel's windows to another the platform keeps the holder from before the first.
    const platform::WindowId id(window.winId());
    if (!m_platform.keyFocus().take(id)) return false;
    // Recorded only after the platform agreed, so the holder always names a window that was really
    // given the keyboard.
    m_keyboardHolder = id;
    return true;
}

void PanelCoordinator::giveBackChildKeyboard(FloatingNSWindow& window) {
    // A child that closes after the keyboard has moved on to another window must not take it away
    // from there.
    if (m_keyboardHolder == platform::WindowId(window.winId())) giveBackKeyboard();
}

void PanelCoordinator::giveBackKeyboard() {
    // The holder is cleared as it is read, so the hide and the later teardown can both call this
    // and the keyboard is given back once.
    if (const std::optional<platform::WindowId> holder = std::exchange(m_keyboardHolder, std::nullopt))
        m_platform.keyFocus().giveBack(*holder);
}

bool PanelCoordinator::holdsKeyboard() const {
    return m_keyboardHolder == platform::WindowId(winId());
}

void PanelCoordinator::relinquishKeyFocus() {
    // Here the keyboard is given back before the window is unmapped and mapped again, and it is
    // not taken afterwards, unlike when reordering to the front.
    if (!holdsKeyboard() || !isOnScreen() || !m_currentlyDisplayedID) return;
    giveBackKeyboard();
    orderOut();
    orderFrontRegardless();
    placeBacking();
}

// Content builders and the convenience shows.

void PanelCoordinator::registerContent(const QString& kind, ContentBuilder builder) {
    // An empty builder removes the kind; a second builder for the same kind replaces the first.
    if (builder)
        m_contentBuilders[kind] = std::move(builder);
    else
        m_contentBuilders.erase(kind);
}

QWidget* PanelCoordinator::makeContent(const QString& kind, const std::any& source) const {
    // Null when no builder is registered for the kind, which callers have to handle.
    const auto found = m_contentBuilders.find(kind);
    return found != m_contentBuilders.end() ? found->second(source) : nullptr;
}

void PanelCoordinator::showControlPanelDrawer(DismissalContainerRequest request, ControlPanelDrawerSource drawer) {
    if (m_currentlyDisplayedID == request.id && currentContainer() && isVisible()) return;
    // The fallback to the id in the show applies only when no key is set at all; an empty key
    // would be taken as a real one.
    if (request.anchorFrameKey.isEmpty()) request.anchorFrameKey = request.id;
    // The drawer's own close (a launch, Escape, an action) always leaves with the exit animation.
    const QPointer<PanelCoordinator> weak(this);
    drawer.onDismiss = [weak] {
        if (weak) weak->hide(true, false);
    };
    // The drawer's rows stand on the panel material like any panel's, whoever asked for it.
    request.showsBackground = true;
    // Content brought by the caller is preferred. Otherwise the drawer goes to the builder as it
    // is now, so its close action has to be set before this.
    if (!request.content)
        request.content = makeContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind), drawer);
    if (!request.content) {
        // Nothing above the dock registered the drawer's view: an empty frame would only get in the way.
        if (!std::exchange(m_loggedMissingDrawer, true))
            DebugLogger::log(QStringLiteral("[Panel] no control panel drawer"),
                             QStringLiteral("id=") + request.id + QStringLiteral(" reason=no view registered"));
        return;
    }
    showInDismissalContainer(std::move(request));
}

void PanelCoordinator::showInDismissalContainer(DismissalContainerRequest request) {
    // The container watches the pointer and asks for the close, and it reaches the coordinator
    // only through the weak callback. The same hover test serves the container and the validation
    // of the shown panel.
    DismissalContainer::Inputs container;
    container.anchorRect = request.anchorRect;
    container.isAnchorStillHovered = request.isAnchorHovered;
    container.onDismiss = dismissFromContainer(this);
    container.retainOriginalFrame = request.retainOriginalFrame;
    ShowRequest shown;
    shown.id = request.id;
    shown.anchorFrameKey = request.anchorFrameKey;
    // From here the show is responsible for the container: it is put into a wrapper, held for a
    // morph, or deleted if the same panel is already up.
    shown.content = new DismissalContainer(m_platform, std::move(container), request.content);
    shown.anchorPosition = request.anchorPosition;
    shown.anchorRect = request.anchorRect;
    shown.crossAxisClampInset = request.crossAxisClampInset;
    shown.screen = request.screen;
    shown.expansionController = request.expansionController;
    shown.magnificationCoordinator = request.magnificationCoordinator;
    shown.keepsMagnificationLive = request.keepsMagnificationLive;
    shown.shouldValidate = request.isAnchorHovered;
    shown.showsBackground = request.showsBackground;
    shown.allowsScrolling = request.allowsScrolling;
    shown.playsHaptic = true;
    shown.animated = true;
    shown.onDismiss = std::move(request.onDismiss);
    show(std::move(shown));
}

// Child panels: the stack places them, the host wraps their content and makes their backings.

void PanelCoordinator::presentChildPanel(int depth, bool retainOriginalFrame, std::optional<double> rowY,
                                         const QVariant& owner, QWidget* content) {
    m_childPanels->presentChildPanel(depth, retainOriginalFrame, rowY, owner, content);
}

void PanelCoordinator::dismissChildPanels(bool animated, int depth) {
    m_childPanels->dismissChildPanels(animated, depth);
}

void PanelCoordinator::closeAllChildPanelsNow() {
    m_childPanels->closeAllChildPanelsNow();
}

bool PanelCoordinator::isChildPanelVisible(int depth) const {
    return m_childPanels->isChildPanelVisible(depth);
}

bool PanelCoordinator::isChildPanelOpen(int depth, const QVariant& owner) const {
    return m_childPanels->isChildPanelOpen(depth, owner);
}

QList<QRectF> PanelCoordinator::visibleChildPanelFrames() const {
    return m_childPanels->visibleChildPanelFrames();
}

std::optional<QRectF> PanelCoordinator::visibleChildPanelsFrame() const {
    return m_childPanels->visibleChildPanelsFrame();
}

std::optional<QList<QWidget*>> PanelCoordinator::visibleChildPanelWindows() const {
    return m_childPanels->visibleChildPanelWindows();
}

QWidget* PanelCoordinator::wrapChildContent(QWidget* content, const ChildPanelPresentation& presentation) {
    const Presentation shown = childPresentation(presentation);
    // Child content may scroll whenever it is larger than its limit.
    PanelContentWrapper::Inputs inputs = wrapperInputs(shown, presentation.maxSize, true, presentation.onSizeChange);
    // A child slides in from the side of its source.
    PanelPresentationEffect::Inputs effect =
        effectInputs(shown, presentation.scaleAnchor.x() > 0.5 ? DockPosition::right : DockPosition::left);
    // The effect normally acts on the child's whole window; without one it acts on the wrapper
    // alone.
    QPointer<FloatingNSWindow> window = presentation.window;
    // The wrapper runs this once, while it is being constructed. The effect's inputs are moved out
    // here, so a second call would find them empty.
    inputs.presentationEffect = [&platform = m_platform, effect, window](PanelContentWrapper& wrapper,
                                                                         std::function<void()> presented) mutable {
        effect.onPresented = std::move(presented);
        // On the child's window, gone with the wrapper.
        (new PanelPresentationEffect(platform, std::move(effect), window ? static_cast<QWidget*>(window) : &wrapper))
            ->setParent(&wrapper);
    };
    auto* wrapper = new PanelContentWrapper(m_platform, std::move(inputs), content);
    // As for the main panel, scroll bars are also switched off in views the content adds shortly
    // afterwards.
    configureScrollViews(m_platform, wrapper, 3);
    return wrapper;
}

std::unique_ptr<ChildPanelBacking> PanelCoordinator::makeChildBacking(const platform::DisplayInfo& screen,
                                                                      const ChildPanelPresentation& presentation) {
    // Right below the child's window, which stands one depth above the main panel.
    return std::make_unique<PanelBackgroundAttachment>(m_platform, screen, presentation.background,
                                                       backingPresentation(childPresentation(presentation)),
                                                       presentation.depth + 1);
}

// Goes through all nested scroll areas now and again every 60 ms, since content may add some after
// it is shown. With 3 repeats there are four passes, at about 0, 60, 120 and 180 ms.
void PanelCoordinator::configureScrollViews(platform::Platform& platform, QWidget* view, int repeats) {
    if (!view) return;
    const QList<QAbstractScrollArea*> areas = view->findChildren<QAbstractScrollArea*>();
    for (QAbstractScrollArea* area : areas) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (repeats < 1) return;
    // The chain of timers is not cancelled by anyone; it ends by itself when the view is gone.
    QPointer<QWidget> weak(view);
    platform.scheduler().scheduleAfter(std::chrono::milliseconds(60), [&platform, weak, repeats] {
        if (weak) configureScrollViews(platform, weak, repeats - 1);
    });
}

} // namespace quayline
