#pragma once

#include "core/MutableBox.h"
#include "dock/icon/DockHoverScheduledWork.h"
#include "dock/icon/DockHoverSessionGate.h"
#include "kit/DockIconHoverState.h"
#include "platform/Scheduler.h"
#include "widgets/framework/MagnificationNearestSignal.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace quayline {

// The view state of one dock icon, as a new icon starts. The shared objects are made once per icon
// identity (see DockIconViewStates) and survive rebuilds of the dock's item list.
struct DockIconViewState {
    explicit DockIconViewState(platform::Scheduler& scheduler)
        : hoverEntryWork(std::make_shared<DockHoverScheduledWork>(scheduler))
        , hoverDeactivateWork(std::make_shared<DockHoverScheduledWork>(scheduler)) {}

    std::shared_ptr<DockIconHoverState> hoverState = std::make_shared<DockIconHoverState>();
    std::shared_ptr<MagnificationNearestSignal> nearestSignal = std::make_shared<MagnificationNearestSignal>();
    bool isPressed = false;
    bool didLongPress = false;
    std::optional<platform::Scheduler::Token> longPressTask;
    std::optional<platform::Scheduler::Token> hoverWorkItem;
    // The gate goes last of the three: its holders' steps refer to it.
    std::shared_ptr<DockHoverSessionGate> hoverSession = std::make_shared<DockHoverSessionGate>();
    std::shared_ptr<DockHoverScheduledWork> hoverEntryWork;
    std::shared_ptr<DockHoverScheduledWork> hoverDeactivateWork;
    bool hoverActivated = false;
    double dotClusterSize = 0;
    bool isScrollVisible = true;
    int wiggleSession = 0;
    // Seconds of media time.
    std::shared_ptr<MutableBox<double>> wiggleCooldownUntil = std::make_shared<MutableBox<double>>(0.0);
    bool isLaunchBouncing = false;
    bool suppressWiggle = true;
    double quitPulseScale = 1.0;
    std::optional<platform::Scheduler::Token> quitPulseTask;
    // The identity of the icon's label for matched transitions; fresh for every state.
    std::uint64_t labelTransition = nextLabelTransition();

    // The pressed look shows while pressed, except after a long press whose own panel is the one on
    // screen.
    static bool isPressedAppearance(const DockIconViewState& state, const QString& iconId,
                                    const std::optional<QString>& displayedPanelId);

private:
    static std::uint64_t nextLabelTransition();
};

// The icon view states of one dock, by icon identity: an icon keeps its state while its identity stays in
// the item list.
class DockIconViewStates {
public:
    // The scheduler that runs the icons' delayed work: an icon that leaves takes its pending work with it.
    explicit DockIconViewStates(platform::Scheduler& scheduler)
        : m_scheduler(scheduler) {}

    // Made on first use of the identity.
    DockIconViewState& stateFor(const QString& iconId);
    bool contains(const QString& iconId) const { return m_states.contains(iconId); }
    // After a rebuild of the item list: forgets the icons that left it and cancels their pending work.
    void retainOnly(const QSet<QString>& iconIds);

private:
    platform::Scheduler& m_scheduler;
    std::map<QString, DockIconViewState> m_states;
};

} // namespace quayline
