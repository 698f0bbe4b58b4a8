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
// Whether that pane opens a page on this desktop.
bool hasSystemSettingsPane(const platform::Platform& platform, const QString& paneIdentifier);
// The contacts privacy pane, and opening it (nothing where the desktop has none).
inline constexpr const char* contactsPrivacyPane = "com.apple.preference.security?Privacy_Contacts";
void openContactsPrivacySettings(platform::Platform& platform);
// Launches the installed application with that bundle identifier (its desktop-file id); nothing when none has it.
void openApplicationByBundleID(platform::Platform& platform, const QString& bundleIdentifier);

} // namespace quayline
