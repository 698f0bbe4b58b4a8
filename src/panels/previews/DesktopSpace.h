#pragma once

#include "platform/Displays.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// One ordinary desktop as the move-to-desktop panel offers it, numbered from 1 across all displays.
struct DesktopSpace {
    std::uint64_t spaceID = 0;
    int number = 0;
    bool isCurrent = false;
    // The display the desktop belongs to; none for a desktop that spans every display (EWMH desktops), whose
    // windows then move without being repositioned.
    std::optional<platform::DisplayInfo> screen;
    // Only with more than one managed display and a screen of its own.
    std::optional<QString> screenName;

    bool operator==(const DesktopSpace&) const = default;

    // Empty when the spaces cannot be read.
    static QList<DesktopSpace> loadAll(const platform::Platform& platform);
};

} // namespace quayline
