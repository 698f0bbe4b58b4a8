#include "tunewell/SettingsRelaunch.h"

#include "tunewell/SettingsKit.h"

namespace tunewell {

void relaunchAfterQuit() {
    // A copy started here directly would read the preferences before this one has saved its last change.
    if (const auto& relaunch = SettingsKit::services().relaunch) relaunch();
}

} // namespace tunewell
