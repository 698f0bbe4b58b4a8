#include "core/PermissionNames.h"

#include "platform/FileViewer.h"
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

void openApplicationByBundleID(platform::Platform& platform, const QString& bundleIdentifier) {
    const std::optional<platform::InstalledApplication> application =
        platform.fileViewer().applicationWithIdentifier(bundleIdentifier);
    if (!application) return;
    platform.workspace().launchApplication(
        {.bundleIdentifier = application->bundleIdentifier, .bundlePath = application->path}, {});
}

} // namespace quayline
