#pragma once

#include <cstdint>

namespace quayline {

// What a control must do now about one hover event (see DockHoverSessionGate).
struct DockHoverDecision {
    enum class Kind {
        scheduleEntry, // cancel the exit step; schedule the entry step after `delay` for `generation`
        scheduleExit,  // schedule the exit step after `delay` for `generation`
        none,
        activateNow, // cancel the exit step; activate at once
        cancelEntry,
        cancelExit,
    };

    Kind kind = Kind::none;
    double delay = 0;            // seconds; the two schedule cases only
    std::int64_t generation = 0; // the two schedule cases only

    static DockHoverDecision scheduleEntry(double delay, std::int64_t generation) {
        return {Kind::scheduleEntry, delay, generation};
    }
    static DockHoverDecision scheduleExit(double delay, std::int64_t generation) {
        return {Kind::scheduleExit, delay, generation};
    }
    static DockHoverDecision none() { return {Kind::none}; }
    static DockHoverDecision activateNow() { return {Kind::activateNow}; }
    static DockHoverDecision cancelEntry() { return {Kind::cancelEntry}; }
    static DockHoverDecision cancelExit() { return {Kind::cancelExit}; }

    bool operator==(const DockHoverDecision&) const = default;
};

} // namespace quayline
