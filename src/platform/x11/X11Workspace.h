#pragma once

#include "platform/Workspace.h"
#include "platform/x11/X11ApplicationPids.h"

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
class X11StartupNotification;

// Running applications on the X desktop: the processes that own client windows and the ones launched
// here, each matched to its desktop entry. An application is the group of processes that match one
// entry (or, without one, share one WM_CLASS), so a program that runs a process per window is one
// application: its pid is its first process (its oldest live one once the system hands the first's
// pid to another program), every pid of the group maps to it (also in the connection's
// X11ApplicationPids, which the other facilities name window owners by), and it stays listed until
// the last of its processes exits, which their pidfds tell (all of them behind one epoll descriptor, so that
// the event loop watches one descriptor however many processes run). Frontmost is the
// application of _NET_ACTIVE_WINDOW. `entries` and `processes` must outlive the workspace; build it
// before the facilities that read window owners, so that it handles each event first.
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
    // An entry with DBusActivatable=true is activated through GIO, which asks it over D-Bus to open a
    // window; any other application is only brought forward.
    bool reopen(pid_t pid) override;

    // How long a launch is announced at most when no window of it shows.
    static constexpr int startupTimeoutMs = 10000;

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

    // How many windows were read as clients.
    int clientReads() const { return m_clientReads; }
    // Whether a window is remembered as gone while the client list still names it: it is not read again.
    bool remembersGone(xcb_window_t window) const { return m_goneClients.contains(window); }

private:
    struct Client {
        pid_t pid = 0;          // the process that made it
        bool isRegular = false; // a normal window that taskbars show
        bool isIconic = false;
        QString windowClass;
        QString windowInstance;
        QString gtkApplicationId;
    };
    struct Process {
        pid_t application = 0;
        int pidfd = -1;
    };
    struct Application {
        RunningApp app;
        QString key;                 // what its processes share: the entry, else the window class
        QList<pid_t> processes;      // the live ones, first seen first
        QList<xcb_window_t> windows; // of all its processes, in client-list order
        // Set by hide() until every window has been seen iconic: until then a window not yet iconified
        // is the hide still under way, not a window that came back.
        bool hideUnderWay = false;
        qsizetype windowsWhenDescribed = 0; // an app without an entry is matched again when windows come
    };

    void handleEvent(const xcb_generic_event_t& event);
    void scheduleClientListRefresh();
    void refreshClientList();
    // The clients whose state changed in the batch, read together.
    void refreshChangedClients();
    // One batch of requests for all the windows; nothing for a window whose owner is unknown (or that is gone).
    QList<std::optional<Client>> readClients(const QList<xcb_window_t>& windows);
    void refreshActiveWindow();
    // Adds the process (with an exit watch) to the application it matches, which it starts when there
    // is none yet (`started`); the application's pid, or 0 when the process is already gone.
    pid_t addProcess(pid_t pid, bool finishedLaunching, const QString& desktopFile, const QList<xcb_window_t>& windows,
                     bool* started);
    // True when the app's value changed; applicationChanged only with `notify`.
    bool updateApplication(pid_t application, bool notify);
    void readExits();
    void processExited(pid_t pid);
    // Re-keys the application, whose first process has ended, to its oldest live process, keeping
    // its instanceId.
    void moveToOldestProcess(pid_t application);
    // What the process and these windows of its application say it is, and the key it groups by.
    RunningApp describe(pid_t pid, const QString& desktopFile, const QList<xcb_window_t>& windows, QString* key) const;
    // The application a pid of any of its processes names; nullptr when none.
    Application* findApplication(pid_t pid);
    const Application* findApplication(pid_t pid) const;
    bool signalProcesses(const Application& application, int signal, bool windowlessOnly = false);
    void publish(pid_t application);       // copies m_applications[application].app into m_snapshot
    void publishLocked(pid_t application); // the same, with m_mutex held
    // The app's hidden state as hide() and unhide() ask it, published and told when it changes.
    void setHidden(Application& application, bool hidden);
    void emitLaunched(pid_t application);
    // Follows an announced launch until its process shows a window, ends, or the time-out passes.
    void announceStartup(pid_t launched, const QString& id);
    // Ends the announced launch of a process (its first window showed, it ended, or it took too long).
    void endStartup(pid_t launched);
    void endStartupsWithWindows(const Application& application);

    std::shared_ptr<X11Connection> m_x;
    X11ApplicationPids m_ownPids; // only without a connection
    X11ApplicationPids* m_pids;   // the connection's
    const DesktopEntries& m_entries;
    const ProcessTable& m_processes;
    int m_eventToken = 0;
    bool m_clientListRefreshScheduled = false;
    bool m_activeWindowChanged = false;
    std::optional<uint32_t> m_activeWindowChangeSequence; // of the last change event seen
    int m_batchToken = 0;
    // The mount table tells of every mount and unmount by an urgent-data poll event.
    int m_mountTable = -1;
    std::unique_ptr<QSocketNotifier> m_mountNotifier;
    int m_exitWatch = -1; // epoll over the pidfds of m_byPid, each tagged with its pid
    std::unique_ptr<QSocketNotifier> m_exitNotifier;

    // Main thread only.
    QHash<xcb_window_t, Client> m_clients;
    QSet<xcb_window_t> m_changedClients;      // to read at the end of the batch
    // Listed windows that are gone, or whose process has ended: not read again while the window manager lists them,
    // as it does for a while when a client with many windows exits.
    QSet<xcb_window_t> m_goneClients;
    int m_clientReads = 0;
    QHash<pid_t, Process> m_byPid;            // live processes
    QHash<pid_t, Application> m_applications; // by application pid
    QHash<QString, pid_t> m_applicationsByKey;
    xcb_window_t m_activeWindow = XCB_WINDOW_NONE;
    quint64 m_nextInstanceId = 1;
    std::unique_ptr<X11StartupNotification> m_startupNotification;
    QHash<pid_t, QString> m_startups; // launched process -> its announced startup id

    // What other threads read.
    mutable QMutex m_mutex;
    QList<RunningApp> m_snapshot; // launch order
    pid_t m_frontmostPid = 0;     // an application's pid
};

} // namespace platform::x11
