#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {
struct ManagedDisplay;
}

namespace quayline {

// Where the desktops are now: the space each display shows, and the number of every user desktop, from which
// the running apps column tells a window on another desktop.
struct RunningSpaceSnapshot {
    QSet<std::int64_t> currentSpaceIDs;
    QHash<std::int64_t, int> desktopNumbers; // space id -> desktop number, from 1

    // None when the desktop does not report its spaces.
    static std::optional<RunningSpaceSnapshot> capture(const platform::Platform& platform);
    // Desktops numbered across the displays in their order, full-screen spaces left out. A desktop that several
    // displays list (EWMH desktops are shared by every screen) keeps the number it got first.
    static RunningSpaceSnapshot fromDisplays(const QList<paneforge::ManagedDisplay>& displays);

    bool operator==(const RunningSpaceSnapshot&) const = default;
};

} // namespace quayline
