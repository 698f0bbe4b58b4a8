#pragma once

#include <functional>

namespace platform {
class Permissions;
}

namespace quayline {

// Microphone capture: 0 not asked, 1 restricted, 2 denied, 3 allowed. Main thread.
namespace MicrophonePermission {
int status(const platform::Permissions& permissions);
// Asks; `completion` runs later on the main thread with the answer (read status() again there).
void request(platform::Permissions& permissions, std::function<void(bool granted)> completion);
void openPrivacySettings(platform::Permissions& permissions);
} // namespace MicrophonePermission

} // namespace quayline
