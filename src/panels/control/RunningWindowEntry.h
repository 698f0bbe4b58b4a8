#pragma once

#include "panels/control/RunningWindowKind.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {
struct CapturedWindow;
}

namespace quayline {

struct RunningSpaceSnapshot;

// One window of a running app as its card lists it.
struct RunningWindowEntry {
    std::uint32_t id = 0;
    QString title; // trimmed; "Untitled Window" when it has none
    RunningWindowKind kind;

    // Without a snapshot the window's own minimized and full-screen flags decide, and anything else is normal.
    static RunningWindowEntry fromWindow(const paneforge::CapturedWindow& window,
                                         const std::optional<RunningSpaceSnapshot>& snapshot);

    bool operator==(const RunningWindowEntry&) const = default;
};

} // namespace quayline
