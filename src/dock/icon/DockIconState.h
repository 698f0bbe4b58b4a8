#pragma once

#include "core/MutableBox.h"
#include "dock/icon/DockIconHoverState.h"
#include "platform/Scheduler.h"
#include "widgets/framework/MagnificationNearestSignal.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace quayline {

// One pending delayed work item of an icon's hover handling.
struct DockHoverScheduledWork {
    std::optional<platform::Scheduler::Token> workItem;
};

// An icon's hover gate: which hover session is current and which phase it is in.
struct DockHoverSessionGate {
    int generation = 0;
    bool isEntryPending = false;
    bool isActive = false;
    bool isExitPending = false;
};

// The view state of one dock icon, as a new icon starts. The shared objects are made once per icon
// identity (see DockIconStates) and survive rebuilds of the dock's item list.
struct DockIconState {
    // What the icon shows of its item's life.
    enum class Kind { idle, launching, running, focused, selected };

    std::shared_ptr<DockIconHoverState> hoverState = std::make_shared<DockIconHoverState>();
    std::shared_ptr<MagnificationNearestSignal> nearestSignal = std::make_shared<MagnificationNearestSignal>();
    bool isPressed = false;
    bool didLongPress = false;
    std::optional<platform::Scheduler::Token> longPressTask;
    std::optional<platform::Scheduler::Token> hoverWorkItem;
    std::shared_ptr<DockHoverScheduledWork> hoverEntryWork = std::make_shared<DockHoverScheduledWork>();
    std::shared_ptr<DockHoverScheduledWork> hoverDeactivateWork = std::make_shared<DockHoverScheduledWork>();
    std::shared_ptr<DockHoverSessionGate> hoverSession = std::make_shared<DockHoverSessionGate>();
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
    static bool isPressedAppearance(const DockIconState& state, const QString& iconId,
                                    const std::optional<QString>& displayedPanelId);

private:
    static std::uint64_t nextLabelTransition();
};

// The icon states of one dock, by icon identity: an icon keeps its state while its identity stays in
// the item list.
class DockIconStates {
public:
    // The scheduler that runs the icons' delayed work: an icon that leaves takes its pending work with it.
    explicit DockIconStates(platform::Scheduler& scheduler)
        : m_scheduler(scheduler) {}

    // Made on first use of the identity.
    DockIconState& stateFor(const QString& iconId);
    bool contains(const QString& iconId) const { return m_states.contains(iconId); }
    // After a rebuild of the item list: forgets the icons that left it and cancels their pending work.
    void retainOnly(const QSet<QString>& iconIds);

private:
    platform::Scheduler& m_scheduler;
    std::map<QString, DockIconState> m_states;
};

} // namespace quayline
