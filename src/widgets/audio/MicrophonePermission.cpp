/*
 * Passes each microphone permission call on to platform::Permissions and stores nothing, so
 * status() asks that object anew every time and keeps no earlier answer that could be outdated.
 */
#include "widgets/audio/MicrophonePermission.h"

#include "platform/Permissions.h"

namespace quayline::MicrophonePermission {

int status(const platform::Permissions& permissions) {
    return permissions.microphoneStatus();
}

void request(platform::Permissions& permissions, std::function<void(bool)> completion) {
    permissions.requestMicrophone(std::move(completion));
}

void openPrivacySettings(platform::Permissions& permissions) {
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Microphone"));
}

} // namespace quayline::MicrophonePermission
