#pragma once

#include "platform/Workspace.h"

namespace platform::sim {

// Scripted running applications.
class SimWorkspace : public Workspace {
    Q_OBJECT
public:
    SimWorkspace() = default;

    QList<RunningApp> runningApplications() const override;
    std::optional<RunningApp> frontmostApplication() const override;

    // Launches an application, or updates the one with the same pid (no launch notice then).
    void addApp(const RunningApp& app);
    // The application ends: it leaves the list and observers get it marked terminated.
    bool terminateApp(pid_t pid);
    bool setFrontmost(pid_t pid);

private:
    const RunningApp* find(pid_t pid) const;

    QList<RunningApp> m_apps;
    pid_t m_frontmostPid = 0;
};

} // namespace platform::sim
