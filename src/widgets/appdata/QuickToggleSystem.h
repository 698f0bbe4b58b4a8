#pragma once

#include "widgets/appdata/QuickToggleKind.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Scheduler;
}

namespace quayline {

// The process's one set of switches, shared by every quick toggles face and panel: installed at start-up with the
// scheduler the settle waits run on, and removed (giving back keep awake) before the platform goes. Without them
// every switch is not available. Main thread.
struct QuickToggleSystem {
    static void install(std::unique_ptr<platform::QuickToggleSwitches> switches, platform::Scheduler* scheduler);
    static platform::QuickToggleSwitches* switches();
    static platform::Scheduler* scheduler();

    // Every available switch as the desktop last told it; the switches are followed from the first read on.
    static QuickToggleStates readStates();
    // Runs `done` once the switches' first reading is in (on the main thread, never inside the call).
    static void whenRead(std::function<void()> done);
    static bool isKeepAwakeOn();
    static void setKeepAwake(bool on);
    static std::optional<bool> nightShiftEnabled();
    static void setNightShift(bool on);
    // Carries the change of a switch other than keep awake and Night Shift out; `done` when it is done, with the
    // outcome of a dark-mode change only.
    using ChangeDone = std::function<void(std::optional<platform::QuickToggleChangeOutcome>)>;
    static void performChange(QuickToggleKind kind, bool on, ChangeDone done);
};

} // namespace quayline
