#pragma once

namespace tunewell {

// Restarts the application for a change that takes effect at the next start, through the application's own
// relaunch routine (SettingsKitServices::relaunch), whose new copy waits until this one has quit and saved.
// With none installed it does nothing and the program keeps running.
void relaunchAfterQuit();

} // namespace tunewell
