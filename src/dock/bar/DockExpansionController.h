/*
 * Declares one object that serves as shelf state, scroll gesture handler and registry of open
 * panels. Scroll input enters through handleScroll(), manual changes through expand() and
 * collapse(), and panels through tokens. Views follow the running gesture by read-only properties
 * and their signals, while the state and the focus request can also be written from outside.
 */
#pragma once

#include "dock/DockWorkItem.h"
#include "dock/bar/DockScrollRouter.h"
#include "model/DockExpansionProtocol.h"
#include "panelhost/OpenPanelRegistry.h"

#include <QObject>
#include <QSet>
#include <QUuid>

namespace platform {
class Scheduler;
}

namespace quayline {

// One display's shelf: whether it is open, the swipe and wheel gestures that open and close it, and the
// panels open above that dock (which make its window cover the display). Main thread only; writing a value
// equal to the current one sends no change notification.
class DockExpansionController : public QObject, public OpenPanelRegistry, public DockExpansionProtocol {
    Q_OBJECT
    Q_PROPERTY(ExpansionState state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(double gestureProgress READ gestureProgress NOTIFY gestureProgressChanged)
    Q_PROPERTY(bool isGestureActive READ isGestureActive NOTIFY isGestureActiveChanged)
    Q_PROPERTY(bool hasTriggeredHaptic READ hasTriggeredHaptic NOTIFY hasTriggeredHapticChanged)
    Q_PROPERTY(double internalProgress READ internalProgress NOTIFY internalProgressChanged)
    Q_PROPERTY(double mouseScrollAccumulator READ mouseScrollAccumulator NOTIFY mouseScrollAccumulatorChanged)
    Q_PROPERTY(bool isTransitioning READ isTransitioning NOTIFY isTransitioningChanged)
    Q_PROPERTY(bool hasOpenPopover READ hasOpenPopover NOTIFY hasOpenPopoverChanged)
    Q_PROPERTY(bool focusFileTrayOnOpen READ focusFileTrayOnOpen WRITE setFocusFileTrayOnOpen NOTIFY
                   focusFileTrayOnOpenChanged)
public:
    // expanded is the closed shelf, with the bar alone; superExpanded is the open one, as
    // isDrawerOpen() shows.
    enum class ExpansionState { expanded, superExpanded };
    Q_ENUM(ExpansionState)
    enum class GestureDirection { none, expanding, collapsing };
    Q_ENUM(GestureDirection)

    static constexpr double activationThreshold = 25;
    // Share of the activation distance from which a swipe takes effect on release: 0.85 × 25 is
    // 21.25 units of movement.
    static constexpr double triggerThreshold = 0.85;
    // Smallest difference between internal and published progress that is announced during a
    // swipe.
    static constexpr double progressPublishThreshold = 0.05;
    // Size of the wheel sum, in either direction, that opens or closes the shelf.
    static constexpr double mouseScrollThreshold = 3;
    // Progress stops growing here, after 30 units of counted movement.
    static constexpr double maximumProgress = 1.2;

    explicit DockExpansionController(platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~DockExpansionController() override;

    // When an item of this dock was last activated (media clock, seconds); written by the icon cells.
    double lastActivationTime = 0;

    ExpansionState state() const { return m_state; }
    // A direct write by a bound view: only the property changes.
    void setState(ExpansionState state);

    bool isDrawerOpen() const override { return m_state == ExpansionState::superExpanded; }
    void expand(bool focusFileTray) override;
    void collapse() override;
    // Ends any gesture and closes the shelf without feedback or transition.
    void collapseImmediately();
    // A trackpad swipe must start with began, which clears the values of the last one. Wheel input
    // is judged by its delta alone, whatever its phase.
    void handleScroll(const ScrollInput& input, bool scrollToOpenEnabled);

    QUuid registerOpenPopover() override;
    void unregisterOpenPopover(const QUuid& token) override;
    // Keeps hasOpenPopover() true for the given time after a panel closes.
    void beginDismissalGrace(double seconds) override;
    // Grace tokens count as well, so this can be true while openPopovers() is empty.
    bool hasOpenPopover() const { return !m_openPopovers.isEmpty() || !m_popoverDismissalGraceTokens.isEmpty(); }
    const QSet<QUuid>& openPopovers() const { return m_openPopovers; }

    bool focusFileTrayOnOpen() const { return m_focusFileTrayOnOpen; }
    // The controller itself only sets this to true, in expand(); clearing it is up to whoever acts
    // on it.
    void setFocusFileTrayOnOpen(bool focus);

    // Trails internalProgress() by less than 0.05 during a swipe and returns to 0 with it.
    double gestureProgress() const { return m_gestureProgress; }
    bool isGestureActive() const { return m_isGestureActive; }
    GestureDirection gestureDirection() const { return m_gestureDirection; }
    bool hasTriggeredHaptic() const { return m_hasTriggeredHaptic; }
    double internalProgress() const { return m_internalProgress; }
    double mouseScrollAccumulator() const { return m_mouseScrollAccumulator; }
    // True for 0.2 seconds after expand(), collapse() or a completed swipe; setState() and
    // collapseImmediately() do not raise it.
    bool isTransitioning() const { return m_isTransitioning; }

Q_SIGNALS:
    void stateChanged(ExpansionState state);
    void gestureProgressChanged(double progress);
    void isGestureActiveChanged(bool active);
    // Carries no value; a slot reads gestureDirection().
    void gestureDirectionChanged();
    void hasTriggeredHapticChanged(bool triggered);
    void internalProgressChanged(double progress);
    void mouseScrollAccumulatorChanged(double accumulator);
    void isTransitioningChanged(bool transitioning);
    // Sent only when the answer flips, whereas openPopoversChanged follows each change of a token,
    // grace tokens included.
    void hasOpenPopoverChanged(bool hasOpenPopover);
    void openPopoversChanged();
    void focusFileTrayOnOpenChanged(bool focus);

private:
    void clearGesture();
    void finishGesture(bool canExpand);
    void handleWheel(bool canExpand, double delta);
    void handleTrackpadMovement(bool canExpand, double delta);
    void beginTransition();
    void cancelMouseScrollReset();

    void setGestureProgress(double progress);
    void setIsGestureActive(bool active);
    void setGestureDirection(GestureDirection direction);
    void setHasTriggeredHaptic(bool triggered);
    void setInternalProgress(double progress);
    void setMouseScrollAccumulator(double accumulator);
    void setIsTransitioning(bool transitioning);
    // Both token sets must be altered through this, or observers miss the change.
    void changePopovers(const std::function<void()>& change);

    // Held by reference, so the scheduler must outlive the controller.
    platform::Scheduler& m_scheduler;
    ExpansionState m_state = ExpansionState::expanded;
    double m_gestureProgress = 0;
    bool m_isGestureActive = false;
    // Stays none until a swipe moves by more than 1 in one event, then holds until the gesture is
    // cleared.
    GestureDirection m_gestureDirection = GestureDirection::none;
    bool m_hasTriggeredHaptic = false;
    double m_internalProgress = 0;
    // Signed: positive towards opening, negative towards closing.
    double m_mouseScrollAccumulator = 0;
    DockWorkItem m_mouseScrollResetWork;
    bool m_isTransitioning = false;
    DockWorkItem m_transitionWork;
    QSet<QUuid> m_openPopovers;
    // Tokens of running grace periods; each is removed by its own scheduled task, not by
    // unregisterOpenPopover().
    QSet<QUuid> m_popoverDismissalGraceTokens;
    bool m_focusFileTrayOnOpen = false;
};

} // namespace quayline
