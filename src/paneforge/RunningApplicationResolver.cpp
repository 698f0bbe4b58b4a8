/*
 * Looks up running applications by pid and repairs those whose object reads pid -1. A lookup by
 * pid already knows the number to put back, while an application taken from a list is first
 * matched against the process table by livePID. Both paths build the repaired value through
 * InPlaceReexecApplication. Nothing is kept between calls.
 */
#include "paneforge/RunningApplicationResolver.h"

#include "paneforge/InPlaceReexecApplication.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace paneforge {

namespace {
// Symbolic links resolved; a path that cannot be resolved stands as it is.
QString resolvedPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}
} // namespace

std::optional<platform::RunningApp> RunningApplicationResolver::application(const platform::Platform& platform,
                                                                            pid_t pid) {
    auto app = platform.workspace().runningApplication(pid);
    if (!app) return std::nullopt;
    // Asked for pid 500 and handed an object reading -1, this answers with 500. For a pid of 0 or
    // below the object is returned as found.
    if (pid >= 1 && app->pid == -1) return InPlaceReexecApplication(*app, pid).application();
    return app;
}

bool RunningApplicationResolver::isRunning(const platform::Platform& platform, pid_t pid) {
    if (pid <= 0) return false;
    if (platform.processTable().isAlive(pid)) return true;
    const auto app = platform.workspace().runningApplication(pid);
    // Reached when the process itself is gone. The pid must match too, so an object reading -1
    // does not count as running.
    return app && app->pid == pid && !app->isTerminated;
}

platform::RunningApp RunningApplicationResolver::resolvingReexecutedApplication(const platform::Platform& platform,
                                                                                const platform::RunningApp& app) {
    if (app.pid != -1) return app;
    if (const auto pid = livePID(platform, app)) return InPlaceReexecApplication(app, *pid).application();
    return app;
}

QList<platform::RunningApp> RunningApplicationResolver::resolvingReexecuted(const platform::Platform& platform,
                                                                            const QList<platform::RunningApp>& apps) {
    const bool anyStale = std::any_of(apps.cbegin(), apps.cend(), [](const auto& app) { return app.pid == -1; });
    // Each stale element costs a walk over the process table, which a list without one avoids.
    if (!anyStale) return apps;
    QList<platform::RunningApp> resolved;
    resolved.reserve(apps.size());
    for (const platform::RunningApp& app : apps)
        resolved.append(resolvingReexecutedApplication(platform, app));
    return resolved;
}

std::optional<pid_t> RunningApplicationResolver::livePID(const platform::Platform& platform,
                                                         const platform::RunningApp& app) {
    if (app.isTerminated || app.executablePath.isEmpty() || app.instanceId == 0) return std::nullopt;
    const QString target = resolvedPath(app.executablePath);
    const platform::ProcessTable& processes = platform.processTable();
    for (pid_t pid : processes.allProcessIDs()) {
        if (pid <= 0) continue;
        const auto path = processes.executablePath(pid);
        if (!path || path->isEmpty() || resolvedPath(*path) != target) continue;
        // The same application object is what the workspace means by an equal one.
        const auto candidate = platform.workspace().runningApplication(pid);
        // Several processes can run the same executable, so a matching path is not enough: the
        // object's identity decides, and otherwise the search goes on.
        if (candidate && candidate->instanceId == app.instanceId) return pid;
    }
    return std::nullopt;
}

} // namespace paneforge
