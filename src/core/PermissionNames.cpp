#include "core/PermissionNames.h"

#include "platform/FileViewer.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "settings/store/OptionEnumeration.h"

namespace quayline {

QString accessibilityPermissionName() {
    //: Permission name
    return QCoreApplication::translate(mainStringTableContext, "Accessibility");
}

QString screenRecordingPermissionName() {
    //: Permission name
    return QCoreApplication::translate(mainStringTableContext, "Screen Recording");
}

void openSystemSettingsPane(platform::Platform& platform, const QString& paneIdentifier) {
    platform.permissions().openSettingsPane(paneIdentifier);
}

bool hasSystemSettingsPane(const platform::Platform& platform, const QString& paneIdentifier) {
    return platform.permissions().hasSettingsPane(paneIdentifier);
}

void openContactsPrivacySettings(platform::Platform& platform) {
    openSystemSettingsPane(platform, QLatin1String(contactsPrivacyPane));
}

SystemSettingsRoute systemSettingsRoute(const platform::Permissions& permissions, const QString& paneIdentifier,
                                        const std::function<bool(const QString& entryId)>& isInstalled) {
    if (permissions.hasSettingsPane(paneIdentifier)) return {paneIdentifier, {}};
    // The programs that show each page, most specific first.
    static const QList<std::pair<QString, QStringList>> programs{
        {QLatin1String(networkSettingsPane),
         {"nm-connection-editor", "org.gnome.Settings", "gnome-control-center", "org.kde.systemsettings",
          "systemsettings"}},
        {QLatin1String(bluetoothSettingsPane),
         {"blueman-manager", "blueberry", "org.gnome.Settings", "gnome-control-center", "org.kde.systemsettings",
          "systemsettings"}},
        {QLatin1String(storageSettingsPane),
         {"org.gnome.baobab", "baobab", "org.kde.filelight", "org.gnome.DiskUtility", "gnome-disks"}}};
    for (const auto& [pane, ids] : programs) {
        if (pane != paneIdentifier) continue;
        for (const QString& id : ids)
            if (isInstalled && isInstalled(id)) return {{}, id};
    }
    return {};
}

void openSystemSettingsRoute(platform::Platform& platform, const SystemSettingsRoute& route) {
    if (!route.pane.isEmpty()) openSystemSettingsPane(platform, route.pane);
    else if (!route.program.isEmpty()) openApplicationByBundleID(platform, route.program);
}

void openApplicationByBundleID(platform::Platform& platform, const QString& bundleIdentifier) {
    const std::optional<platform::InstalledApplication> application =
        platform.fileViewer().applicationWithIdentifier(bundleIdentifier);
    if (!application) return;
    platform.workspace().launchApplication(
        {.bundleIdentifier = application->bundleIdentifier, .bundlePath = application->path}, {});
}

} // namespace quayline
