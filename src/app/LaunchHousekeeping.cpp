#include "app/LaunchHousekeeping.h"

#include "core/DebugLogger.h"
#include "platform/Platform.h"

namespace quayline {

// The session bus does the single-instance rule: the name is claimed with replacement, and the copy
// that loses it quits politely. Without a bus there is no check, which is logged once.
void terminateOtherInstances(platform::Platform& platform) {
    platform::AppLifecycle& lifecycle = platform.appLifecycle();
    const platform::InstanceNameStatus status = lifecycle.claimSingleInstanceName();
    if (status == platform::InstanceNameStatus::busUnavailable)
        DebugLogger::log(QStringLiteral("[Instance] ") + lifecycle.busUnavailableNote());
}

// Qt's text widgets bring Cut, Copy, Paste and Select All with their standard shortcuts, and an
// accessory application shows no menu bar to hold an Edit menu.
void installEditMenu() {}

// The per-display dictionaries arrive with the dock placement and profile keys; until then there is
// nothing stored to re-key.
void migrateDisplayKeyedSettings(DisplayKeyedSetting) {}

// The control-panel sections and shelf pages arrive with their subsystems.
void reconcileStoredLists() {}

} // namespace quayline
