#pragma once

#include "model/DockItem.h"
#include "platform/PlistValue.h"
#include "settings/store/NativeDockPosition.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Platform;
}

// The system Dock's own preferences, through the platform's SystemDock (only the simulated desktop
// has one; elsewhere reads give nothing and commands do nothing). Every operation runs on the calling
// thread; none reports an error.
namespace quayline {

// The current value of one of the Dock's preferences as text (a boolean reads "1" or "0"), trimmed;
// none when it is missing or empty.
std::optional<QString> readNativeDockPreference(platform::Platform& platform, const QString& key);
// Remembers the Dock's own auto-hide choice, makes it hide itself for good and restarts it.
void hideNativeDock(platform::Platform& platform);
// Undoes hideNativeDock and restarts the Dock.
void restoreNativeDock(platform::Platform& platform);
// Moves the Dock to another screen edge and restarts it.
void setNativeDockOrientation(platform::Platform& platform, NativeDockPosition position);

// Whether an "autohide-delay" reading means the Dock is still hidden: a decimal number (C locale, no
// leading white space) of 1000 or more. A missing or unparsable reading is not hidden.
bool nativeDockAutohideDelayKeepsItHidden(const std::optional<QString>& autohideDelay);

// The user's pinned Dock items: Finder first, then the pinned apps, then (after a separator) the
// pinned folders, files and links that convert.
std::vector<DockItem> importNativeDockItems(platform::Platform& platform);
// The app tiles of the Dock's factory layout, Finder left out.
std::vector<DockItem> nativeDockDefaultAppItems(platform::Platform& platform);

// The user's Dock property list; none when it is missing or unreadable.
std::optional<platform::PlistValue::Dictionary> loadNativeDockPreferences(platform::Platform& platform);
// The tiles of "persistent-apps" and "persistent-others"; empty when there is no dictionary, the key
// is missing or its value is not an array of dictionaries.
std::vector<platform::PlistValue::Dictionary>
nativeDockPersistentApps(const std::optional<platform::PlistValue::Dictionary>& preferences);
std::vector<platform::PlistValue::Dictionary>
nativeDockPersistentOthers(const std::optional<platform::PlistValue::Dictionary>& preferences);

} // namespace quayline
