#pragma once

namespace paneforge {

// The package-wide headless flag: while it is on, nothing in the package uses a screen-capture facility.
// The facade keeps it equal to its own headless setting. Any thread.
class HeadlessMode {
public:
    static bool isActive();
    static void setActive(bool active);
};

} // namespace paneforge
