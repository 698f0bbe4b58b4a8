#pragma once

namespace platform {
class Platform;
}

namespace quayline {

class DockProfileManager;

// The Setup page's "Clone": asks first, naming the active profile and how many items the system Dock holds now;
// on "Clone" the profile manager replaces that profile's pinned items with the Dock's (its widget stacks stay),
// started on a later turn and not awaited. Anything but "Clone" changes nothing. Main thread.
void confirmCloneNativeDock(platform::Platform& platform, DockProfileManager& profiles);

} // namespace quayline
