#include "core/PermissionNames.h"

#include "platform/Platform.h"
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

} // namespace quayline
