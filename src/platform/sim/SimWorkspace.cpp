#include "platform/sim/SimWorkspace.h"

namespace platform::sim {

const RunningApp* SimWorkspace::find(pid_t pid) const {
    for (const auto& app : m_apps)
        if (app.pid == pid) return &app;
    return nullptr;
}

QList<RunningApp> SimWorkspace::runningApplications() const {
    return m_apps;
}

std::optional<RunningApp> SimWorkspace::frontmostApplication() const {
    if (const RunningApp* app = find(m_frontmostPid)) return *app;
    return std::nullopt;
}

void SimWorkspace::addApp(const RunningApp& app) {
    for (auto& existing : m_apps) {
        if (existing.pid == app.pid) {
            existing = app;
            return;
        }
    }
    m_apps.append(app);
    Q_EMIT applicationLaunched(app);
}

bool SimWorkspace::terminateApp(pid_t pid) {
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        if (m_apps[i].pid != pid) continue;
        RunningApp ended = m_apps.takeAt(i);
        ended.isTerminated = true;
        // Nothing is frontmost until the test says which app comes forward.
        if (m_frontmostPid == pid) m_frontmostPid = 0;
        Q_EMIT applicationTerminated(ended);
        return true;
    }
    return false;
}

bool SimWorkspace::setFrontmost(pid_t pid) {
    const RunningApp* app = find(pid);
    if (!app) return false;
    if (m_frontmostPid == pid) return true;
    m_frontmostPid = pid;
    Q_EMIT frontmostApplicationChanged(*app);
    return true;
}

} // namespace platform::sim
