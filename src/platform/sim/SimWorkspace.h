#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QMutex>
#include <QThread>

namespace platform::sim {

// Scripted running applications. Tests launch, change and end apps; the product's requests are
// carried out at once and recorded.
class SimWorkspace : public Workspace {
    Q_OBJECT
public:
    enum class Request { activate, hide, unhide, terminate, forceTerminate, reopen };
    struct RecordedRequest {
        Request request;
        pid_t pid = 0;
        bool operator==(const RecordedRequest&) const = default;
    };

    SimWorkspace() = default;

    QList<RunningApp> runningApplications() const override;
    std::optional<RunningApp> runningApplication(pid_t pid) const override;
    std::optional<RunningApp> frontmostApplication() const override;

    void launchApplication(const LaunchRequest& request, LaunchCallback done) override;
    bool activate(pid_t pid) override;
    bool hide(pid_t pid) override;
    bool unhide(pid_t pid) override;
    bool terminate(pid_t pid) override;
    bool forceTerminate(pid_t pid) override;
    bool launchDesktopAction(const RunningApp& app, const QString& action) override;
    // Recorded, then an activation.
    bool reopen(pid_t pid) override;

    // Launches an application, or updates the one with the same pid (applicationChanged then, when
    // its policy, hidden or finished-launching state changed). A zero instanceId gets a fresh one.
    void addApp(RunningApp app);
    // The application ends: it leaves the list and observers get it marked terminated.
    bool terminateApp(pid_t pid);
    bool setFrontmost(pid_t pid);
    // The process re-executes itself in place under `livePid`: the listed object reads pid -1 from now
    // on, runningApplication(livePid) answers that same (stale) object, and the operations on livePid
    // reach it.
    bool reexecInPlace(pid_t pid, pid_t livePid);
    void changeActiveSpace() { Q_EMIT activeSpaceChanged(); }
    // A volume came, went or was renamed (the mount table itself is the file FileLocations names).
    void changeVolumes() { Q_EMIT volumesChanged(); }

    // An application that launchApplication may start: it is listed with the next free pid when a
    // request names its bundle identifier or bundle path.
    void addInstalledApp(RunningApp app);
    const QList<LaunchRequest>& launchRequests() const { return m_launchRequests; }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // The thread each request of requests() came from, in the same order.
    const QList<QThread*>& requestThreads() const { return m_requestThreads; }
    // When false, terminate() is recorded but the app keeps running (an app that refuses to quit).
    void setAppsQuitWhenAsked(bool quit) { m_appsQuitWhenAsked = quit; }
    // The desktop actions an entry has, by bundle identifier; each started one is recorded.
    void setDesktopActions(const QString& bundleIdentifier, const QStringList& actions) {
        m_desktopActions.insert(bundleIdentifier, actions);
    }
    const QList<std::pair<QString, QString>>& launchedDesktopActions() const { return m_launchedDesktopActions; }
    // When false, activate() is recorded but the app comes to the front only when setFrontmost says
    // so (a window manager that takes its time).
    void setActivatesAtOnce(bool atOnce) { m_activatesAtOnce = atOnce; }

private:
    qsizetype indexOfLocked(pid_t pid) const;
    qsizetype indexOfInstanceLocked(quint64 instanceId) const;
    bool record(Request request, pid_t pid);
    bool setHidden(pid_t pid, bool hidden);

    mutable QMutex m_mutex; // the list and frontmost pid, which any thread may read
    QList<RunningApp> m_apps;
    QHash<pid_t, quint64> m_reexecuted; // live pid -> instance of the object that now reads -1
    quint64 m_frontmostInstance = 0;
    quint64 m_nextInstanceId = 1;
    pid_t m_nextLaunchPid = 50000;

    QList<RunningApp> m_installed;
    QList<LaunchRequest> m_launchRequests;
    QList<RecordedRequest> m_requests;
    QList<QThread*> m_requestThreads;
    bool m_appsQuitWhenAsked = true;
    QHash<QString, QStringList> m_desktopActions;
    QList<std::pair<QString, QString>> m_launchedDesktopActions; // bundle identifier, action
    bool m_activatesAtOnce = true;
};

} // namespace platform::sim
