#pragma once

#include <QString>

namespace platform {
class Platform;
}

namespace quayline {

// The names under which the settings show the two privacy permissions the product needs.
QString accessibilityPermissionName();
QString screenRecordingPermissionName();

// Opens the desktop's settings at the page that stands for a settings pane identifier (such as
// "com.apple.preference.security?Privacy_Microphone"); nothing where the desktop has no such page.
void openSystemSettingsPane(platform::Platform& platform, const QString& paneIdentifier);
// Launches the installed application with that bundle identifier (its desktop-file id); nothing when none has it.
void openApplicationByBundleID(platform::Platform& platform, const QString& bundleIdentifier);

} // namespace quayline
