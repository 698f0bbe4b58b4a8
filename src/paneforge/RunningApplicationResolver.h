#pragma once

#include "platform/RunningApp.h"

#include <QList>

#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// Lookups of running applications that answer for the live pid where the workspace would hand out
// an object left stale by an exec in place (pid -1). A resolved application is the workspace's value
// with the live pid in place of -1 (see InPlaceReexecApplication). Any thread.
class RunningApplicationResolver {
public:
    RunningApplicationResolver() = delete;

    // The workspace's application of the pid; a stale object found for a pid of 1 or more answers
    // that pid.
    static std::optional<platform::RunningApp> application(const platform::Platform& platform, pid_t pid);
    static std::optional<platform::RunningApp> lookupApplication(const platform::Platform& platform, pid_t pid) {
        return application(platform, pid);
    }
    // Whether the application of the pid still runs: its process lives, or the workspace still lists
    // it (an application of several processes outlives its first one, whose pid names it).
    static bool isRunning(const platform::Platform& platform, pid_t pid);
    // The application under its live pid when it reads -1 and the live process is found; else itself.
    static platform::RunningApp resolvingReexecutedApplication(const platform::Platform& platform,
                                                               const platform::RunningApp& app);
    // The list with every stale element that can be resolved replaced, in the same order.
    static QList<platform::RunningApp> resolvingReexecuted(const platform::Platform& platform,
                                                           const QList<platform::RunningApp>& apps);
    // The first process (in the process table's order) that runs the stale application's executable,
    // symbolic links resolved, and whose workspace object is the same application.
    static std::optional<pid_t> livePID(const platform::Platform& platform, const platform::RunningApp& app);
};

} // namespace paneforge
