#pragma once

#include <QString>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The system Dock's own preferences. Linux has no system Dock; the simulated desktop has one.
// The current value of one of its preferences ("autohide-delay", "autohide", ...), as text.
std::optional<QString> readNativeDockPreference(platform::Platform& platform, const QString& key);
// Remembers the Dock's own auto-hide choice, makes it hide itself for good and restarts it.
void hideNativeDock(platform::Platform& platform);
// Undoes hideNativeDock and restarts the Dock.
void restoreNativeDock(platform::Platform& platform);

// Whether an "autohide-delay" reading means the Dock is still hidden: a decimal number (C locale, no
// leading white space) of 1000 or more. A missing or unparsable reading is not hidden.
bool nativeDockAutohideDelayKeepsItHidden(const std::optional<QString>& autohideDelay);

} // namespace quayline
