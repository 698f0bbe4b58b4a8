#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

enum class ActivationPolicy { regular, accessory, prohibited };

// What the workspace knows of one running application.
struct RunningApp {
    pid_t pid = 0;
    QString bundleIdentifier; // the desktop-file id on x11; empty when no desktop entry matched
    QString name;
    QString bundlePath;       // the desktop entry's path on x11
    QString iconName;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isHidden = false;
    bool isFinishedLaunching = true;
    bool isTerminated = false;

    bool operator==(const RunningApp&) const = default;
};

} // namespace platform
