#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <memory>

namespace platform {
class DesktopEntries;
class ProcessTable;
} // namespace platform

namespace platform::x11 {

class X11Connection;

// Running applications on the X desktop: the processes that own client windows (grouped by pid) and
// the ones launched here, each matched to its desktop entry. An application stays listed until its
// process exits, which its pidfd tells. Frontmost is the owner of _NET_ACTIVE_WINDOW.
// `entries` and `processes` must outlive the workspace.
class X11Workspace : public Workspace {
    Q_OBJECT
public:
    // `mountTable` is the file whose changes tell of volumes mounted and unmounted.
    X11Workspace(std::shared_ptr<X11Connection> connection, const DesktopEntries& entries,
                 const ProcessTable& processes, const QString& mountTable = QStringLiteral("/proc/self/mountinfo"));
    ~X11Workspace() override;

    QList<RunningApp> runningApplications() const override;
    std::optional<RunningApp> runningApplication(pid_t pid) const override;
    std::optional<RunningApp> frontmostApplication() const override;

    void launchApplication(const LaunchRequest& request, LaunchCallback done) override;
    bool activate(pid_t pid) override;
    bool hide(pid_t pid) override;
    bool unhide(pid_t pid) override;
    bool terminate(pid_t pid) override;
    bool forceTerminate(pid_t pid) override;
    // Through GIO, as the entry's [Desktop Action] group says.
    bool launchDesktopAction(const RunningApp& app, const QString& action) override;

    // The desktop entry id that the matching rules give a process with these facts (empty when none),
    // in order: the entry GIO launched it from, the GTK application id, WM_CLASS against
    // StartupWMClass, WM_CLASS against the entry's file name, its executable against Exec.
    struct ClientFacts {
        QString launchedDesktopFile{}; // GIO_LAUNCHED_DESKTOP_FILE, when GIO_LAUNCHED_DESKTOP_FILE_PID is the pid
        QString gtkApplicationId{};
        QString windowClass{};    // WM_CLASS class part
        QString windowInstance{}; // WM_CLASS instance part
        QString executablePath{};
        QStringList arguments{};
    };
    static QString matchDesktopEntry(const DesktopEntries& entries, const ClientFacts& facts);

private:
    struct Client {
        pid_t pid = 0;
        bool isRegular = false; // a normal window that taskbars show
        bool isIconic = false;
        QString windowClass;
        QString windowInstance;
        QString gtkApplicationId;
    };
    struct Process {
        RunningApp app;
        QList<xcb_window_t> windows; // in client-list order
        // Set by hide() until every window has been seen iconic: until then a window not yet iconified
        // is the hide still under way, not a window that came back.
        bool hideUnderWay = false;
        qsizetype windowsWhenDescribed = 0; // an app without an entry is matched again when windows come
        int pidfd = -1;
        std::shared_ptr<QSocketNotifier> exitNotifier; // shared only so that QHash can hold the record
    };

    void handleEvent(const xcb_generic_event_t& event);
    void refreshClientList();
    void refreshClient(xcb_window_t window);
    std::optional<Client> readClient(xcb_window_t window);
    std::optional<pid_t> windowPid(xcb_window_t window);
    void refreshActiveWindow();
    // Adds the process to the list (with an exit watch); false when it is already gone.
    bool addProcess(pid_t pid, bool finishedLaunching, const QString& desktopFile);
    // True when the app's value changed; applicationChanged only with `notify`.
    bool updateProcess(pid_t pid, bool notify);
    void processExited(pid_t pid);
    RunningApp describe(pid_t pid, const QString& desktopFile) const;
    bool signalProcess(pid_t pid, int signal);
    void publishLocked(pid_t pid); // copies m_processes[pid].app into m_snapshot

    std::shared_ptr<X11Connection> m_x;
    const DesktopEntries& m_entries;
    const ProcessTable& m_processes;
    int m_eventToken = 0;
    // The mount table tells of every mount and unmount by an urgent-data poll event.
    int m_mountTable = -1;
    std::unique_ptr<QSocketNotifier> m_mountNotifier;

    // Main thread only.
    QHash<xcb_window_t, Client> m_clients;
    QHash<pid_t, Process> m_byPid;
    xcb_window_t m_activeWindow = XCB_WINDOW_NONE;
    quint64 m_nextInstanceId = 1;

    // What other threads read.
    mutable QMutex m_mutex;
    QList<RunningApp> m_snapshot; // launch order
    pid_t m_frontmostPid = 0;
};

} // namespace platform::x11
