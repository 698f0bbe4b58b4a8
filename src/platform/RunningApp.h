#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

enum class ActivationPolicy { regular, accessory, prohibited };

// What the workspace knows of one running application, as a value at the time it was asked.
struct RunningApp {
    pid_t pid = 0;              // -1 when the object outlived an exec in place of its process (sim only)
    QString bundleIdentifier{}; // the desktop-file id on x11; empty when no desktop entry matched
    QString name{};
    QString bundlePath{}; // the desktop entry's path on x11
    QString iconName{};
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isHidden = false;
    bool isFinishedLaunching = true;
    bool isTerminated = false;
    QString executablePath{}; // the program the process runs; empty when unknown
    // Identity of the running-application object: every value handed out for one object carries the
    // same instanceId (never 0 for a listed app), and two objects are the same application exactly
    // when their instanceIds match. A value whose pid reads -1 keeps the instanceId of its object.
    quint64 instanceId = 0;

    bool operator==(const RunningApp&) const = default;
};

} // namespace platform
