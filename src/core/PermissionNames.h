#pragma once

#include <QString>

#include <functional>

namespace platform {
class Permissions;
class Platform;
} // namespace platform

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
// The settings pages of the network, Bluetooth and storage.
inline constexpr const char* networkSettingsPane = "com.apple.Network-Settings.extension";
inline constexpr const char* bluetoothSettingsPane = "com.apple.BluetoothSettings";
inline constexpr const char* storageSettingsPane = "com.apple.settings.Storage";
// How a settings page opens here: the desktop's settings at its pane, else the first installed program that shows
// that page (its desktop-file id), else not at all (and nothing offers it).
struct SystemSettingsRoute {
    QString pane;
    QString program;
    bool opens() const { return !pane.isEmpty() || !program.isEmpty(); }
    bool operator==(const SystemSettingsRoute&) const = default;
};
// `isInstalled` tells whether a desktop entry of that id is installed and shown; it may read the entries, so the
// route is found off the main thread where that blocks.
SystemSettingsRoute systemSettingsRoute(const platform::Permissions& permissions, const QString& paneIdentifier,
                                        const std::function<bool(const QString& entryId)>& isInstalled);
void openSystemSettingsRoute(platform::Platform& platform, const SystemSettingsRoute& route);
// Launches the installed application with that bundle identifier (its desktop-file id); nothing when none has it.
void openApplicationByBundleID(platform::Platform& platform, const QString& bundleIdentifier);

} // namespace quayline
