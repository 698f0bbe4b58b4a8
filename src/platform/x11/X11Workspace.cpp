#include "platform/x11/X11Workspace.h"

#include "platform/DesktopEntries.h"
#include "platform/ProcessTable.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11LaunchContext.h"
#include "platform/x11/X11StartupNotification.h"
#include "platform/x11/X11WindowServer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTimer>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::x11 {

namespace {
Q_LOGGING_CATEGORY(workspaceLog, "quayline.platform.workspace")

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

int openPidfd(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

// The desktop file GIO launched this very process from; a child that inherited the variable from
// an application GIO launched is not that application.
QString launchedDesktopFile(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray path;
    QByteArray launchedPid;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE="))
            path = entry.mid(26);
        else if (entry.startsWith("GIO_LAUNCHED_DESKTOP_FILE_PID="))
            launchedPid = entry.mid(30);
    }
    if (path.isEmpty() || launchedPid.toLongLong() != pid) return {};
    return QFile::decodeName(path);
}

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

QString hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0) return {};
    return QString::fromLocal8Bit(name);
}
} // namespace

X11Workspace::X11Workspace(std::shared_ptr<X11Connection> connection, const DesktopEntries& entries,
                           const ProcessTable& processes, const QString& mountTable)
    : m_x(std::move(connection))
    , m_pids(m_x ? &m_x->applicationPids() : &m_ownPids)
    , m_entries(entries)
    , m_processes(processes)
    , m_startupNotification(std::make_unique<X11StartupNotification>(m_x)) {
    m_mountTable = ::open(QFile::encodeName(mountTable).constData(), O_RDONLY | O_CLOEXEC);
    if (m_mountTable >= 0) {
        m_mountNotifier = std::make_unique<QSocketNotifier>(m_mountTable, QSocketNotifier::Exception);
        connect(m_mountNotifier.get(), &QSocketNotifier::activated, this, [this] { Q_EMIT volumesChanged(); });
    }
    m_exitWatch = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_exitWatch >= 0) {
        m_exitNotifier = std::make_unique<QSocketNotifier>(m_exitWatch, QSocketNotifier::Read);
        connect(m_exitNotifier.get(), &QSocketNotifier::activated, this, [this] { readExits(); });
    } else {
        qCWarning(workspaceLog) << "No epoll descriptor: no process is watched for its exit:" << std::strerror(errno);
    }
    if (!m_x || !m_x->isValid()) {
        qCWarning(workspaceLog) << "No X connection: no running applications are known";
        return;
    }
    m_eventToken =
        m_x->subscribe(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t& event) { handleEvent(event); });
    m_batchToken = m_x->addBatchHook([this] {
        const bool activeChanged = std::exchange(m_activeWindowChanged, false);
        if (std::exchange(m_clientListRefreshScheduled, false))
            refreshClientList(); // reads the active window too
        else if (activeChanged)
            refreshActiveWindow();
        if (!m_changedClients.isEmpty()) refreshChangedClients();
    });
    m_x->selectInput(m_x->rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_x->flush();
    refreshClientList();
    refreshActiveWindow();
}

X11Workspace::~X11Workspace() {
    for (const QString& id : std::as_const(m_startups))
        m_startupNotification->end(id);
    m_mountNotifier.reset();
    if (m_mountTable >= 0) ::close(m_mountTable);
    if (m_x && m_eventToken) m_x->unsubscribe(m_eventToken);
    if (m_x && m_batchToken) m_x->removeBatchHook(m_batchToken);
    m_exitNotifier.reset();
    if (m_exitWatch >= 0) ::close(m_exitWatch);
    for (auto it = m_byPid.begin(); it != m_byPid.end(); ++it) {
        if (it->pidfd >= 0) ::close(it->pidfd);
        m_pids->forget(it.key());
    }
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it)
        m_pids->forget(it.key());
}

QList<RunningApp> X11Workspace::runningApplications() const {
    QMutexLocker lock(&m_mutex);
    return m_snapshot;
}

std::optional<RunningApp> X11Workspace::runningApplication(pid_t pid) const {
    const pid_t application = m_pids->applicationOf(pid);
    QMutexLocker lock(&m_mutex);
    for (const RunningApp& app : m_snapshot)
        if (app.pid == application) return app;
    return std::nullopt;
}

std::optional<RunningApp> X11Workspace::frontmostApplication() const {
    QMutexLocker lock(&m_mutex);
    if (m_frontmostPid <= 0) return std::nullopt;
    for (const RunningApp& app : m_snapshot)
        if (app.pid == m_frontmostPid) return app;
    return std::nullopt;
}

void X11Workspace::publish(pid_t application) {
    QMutexLocker lock(&m_mutex);
    publishLocked(application);
}

void X11Workspace::publishLocked(pid_t application) {
    const auto it = m_applications.constFind(application);
    for (qsizetype i = 0; i < m_snapshot.size(); ++i) {
        if (m_snapshot[i].pid != application) continue;
        if (it == m_applications.cend())
            m_snapshot.removeAt(i);
        else
            m_snapshot[i] = it->app;
        return;
    }
    if (it != m_applications.cend()) m_snapshot.append(it->app);
}

X11Workspace::Application* X11Workspace::findApplication(pid_t pid) {
    return const_cast<Application*>(std::as_const(*this).findApplication(pid));
}

const X11Workspace::Application* X11Workspace::findApplication(pid_t pid) const {
    if (const auto it = m_applications.constFind(pid); it != m_applications.cend()) return &*it;
    if (const auto process = m_byPid.constFind(pid); process != m_byPid.cend())
        if (const auto it = m_applications.constFind(process->application); it != m_applications.cend()) return &*it;
    return nullptr;
}

void X11Workspace::emitLaunched(pid_t application) {
    if (const auto it = m_applications.constFind(application); it != m_applications.cend())
        Q_EMIT applicationLaunched(it->app);
}

// ---- X clients

void X11Workspace::handleEvent(const xcb_generic_event_t& event) {
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window == m_x->rootWindow()) {
        if (notify.atom == m_x->atom("_NET_CLIENT_LIST") || notify.atom == m_x->atom("_NET_CLIENT_LIST_STACKING"))
            scheduleClientListRefresh();
        else if (notify.atom == m_x->atom("_NET_ACTIVE_WINDOW")) {
            // Once for the batch: the focus moves on with every window of a client that goes.
            m_activeWindowChanged = true;
            m_activeWindowChangeSequence = event.full_sequence;
            m_x->requestBatchFlush();
        } else if (notify.atom == m_x->atom("_NET_CURRENT_DESKTOP"))
            Q_EMIT activeSpaceChanged();
        return;
    }
    if (!m_clients.contains(notify.window)) return;
    if (notify.atom == m_x->atom("_NET_WM_STATE") || notify.atom == m_x->atom("_NET_WM_WINDOW_TYPE") ||
        notify.atom == m_x->atom("WM_STATE")) {
        // Read with the others of the batch: a window manager changes these on every window it maps or unmaps.
        m_changedClients.insert(notify.window);
        m_x->requestBatchFlush();
    }
}

namespace {
// The requests for one client's facts, all sent before any reply is read.
struct ClientRequests {
    xcb_res_query_client_ids_cookie_t clientIds{0};
    xcb_get_property_cookie_t machine, pid, wmClass, gtkApplicationId, types, states, wmState;
};

std::optional<QList<uint32_t>> valuesOf(const xcb_get_property_reply_t* reply, xcb_atom_t type) {
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    return QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
}

std::optional<pid_t> resPid(const xcb_res_query_client_ids_reply_t* reply) {
    if (!reply) return std::nullopt;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        // Only the pid was asked for, so every value is one.
        if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
        const uint32_t pid = *xcb_res_client_id_value_value(it.data);
        if (pid > 0) return pid_t(pid);
    }
    return std::nullopt;
}
} // namespace

QList<std::optional<X11Workspace::Client>> X11Workspace::readClients(const QList<xcb_window_t>& windows) {
    QList<std::optional<Client>> clients(windows.size());
    xcb_connection_t* c = m_x->connection();
    if (!c || windows.isEmpty()) return clients;
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
    const bool hasRes = res && res->present; // a request of a missing extension would close the connection
    const xcb_atom_t utf8String = m_x->atom("UTF8_STRING");
    const xcb_atom_t wmStateAtom = m_x->atom("WM_STATE");
    const xcb_atom_t pidAtom = m_x->atom("_NET_WM_PID");
    const xcb_atom_t gtkAtom = m_x->atom("_GTK_APPLICATION_ID");
    const xcb_atom_t typeAtom = m_x->atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t stateAtom = m_x->atom("_NET_WM_STATE");
    const uint32_t normalType = m_x->atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const uint32_t dialogType = m_x->atom("_NET_WM_WINDOW_TYPE_DIALOG");
    const uint32_t skipTaskbarState = m_x->atom("_NET_WM_STATE_SKIP_TASKBAR");
    // Every request first, then the replies in order: one round trip for all the windows, and a window gone
    // meanwhile only answers with errors. The lengths bound what another client's properties can cost.
    std::vector<ClientRequests> requests;
    requests.reserve(size_t(windows.size()));
    for (xcb_window_t window : windows) {
        const auto get = [&](xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
            return xcb_get_property(c, 0, window, property, type, 0, longs);
        };
        ClientRequests r;
        if (hasRes) {
            xcb_res_client_id_spec_t query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            r.clientIds = xcb_res_query_client_ids(c, 1, &query);
        }
        r.machine = get(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, 64);
        r.pid = get(pidAtom, XCB_ATOM_CARDINAL, 1);
        r.wmClass = get(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
        r.gtkApplicationId = get(gtkAtom, XCB_ATOM_ANY, 256);
        r.types = get(typeAtom, XCB_ATOM_ATOM, 64);
        r.states = get(stateAtom, XCB_ATOM_ATOM, 64);
        r.wmState = get(wmStateAtom, wmStateAtom, 2);
        requests.push_back(r);
    }
    m_clientReads += int(windows.size());
    const QString host = hostName();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const ClientRequests& r = requests[size_t(i)];
        // Each reply is read, whatever the others say, so that none is left behind.
        auto ids = hasRes ? reply(xcb_res_query_client_ids_reply(c, r.clientIds, nullptr))
                          : reply<xcb_res_query_client_ids_reply_t>(nullptr);
        auto machine = reply(xcb_get_property_reply(c, r.machine, nullptr));
        auto pidProperty = reply(xcb_get_property_reply(c, r.pid, nullptr));
        auto wmClass = reply(xcb_get_property_reply(c, r.wmClass, nullptr));
        auto gtkApplicationId = reply(xcb_get_property_reply(c, r.gtkApplicationId, nullptr));
        auto types = reply(xcb_get_property_reply(c, r.types, nullptr));
        auto states = reply(xcb_get_property_reply(c, r.states, nullptr));
        auto wmState = reply(xcb_get_property_reply(c, r.wmState, nullptr));

        // A property that cannot be read is a window that is gone.
        if (!pidProperty) m_goneClients.insert(windows[i]);
        std::optional<pid_t> pid = resPid(ids.get());
        if (!pid) {
            // Without an answer from XRes, _NET_WM_PID stands only for a client of this machine.
            const auto machineName = X11Connection::textOf(machine.get(), utf8String);
            const auto pids = valuesOf(pidProperty.get(), XCB_ATOM_CARDINAL);
            if ((!machineName || machineName->isEmpty() || *machineName == host) && pids && !pids->isEmpty() &&
                pid_t(pids->first()) > 0)
                pid = pid_t(pids->first());
        }
        if (!pid) continue;
        Client client;
        client.pid = *pid;
        if (wmClass && wmClass->type == XCB_ATOM_STRING && wmClass->format == 8) {
            const QList<QByteArray> parts = QByteArray(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                                       xcb_get_property_value_length(wmClass.get()))
                                                .split('\0');
            if (!parts.isEmpty()) client.windowInstance = QString::fromLatin1(parts.value(0));
            if (parts.size() > 1) client.windowClass = QString::fromLatin1(parts.value(1));
        }
        if (const auto id = X11Connection::textOf(gtkApplicationId.get(), utf8String)) client.gtkApplicationId = *id;
        const auto typeList = valuesOf(types.get(), XCB_ATOM_ATOM);
        bool normal = !typeList || typeList->isEmpty();
        if (typeList)
            for (uint32_t type : *typeList)
                if (type == normalType || type == dialogType) normal = true;
        const auto stateList = valuesOf(states.get(), XCB_ATOM_ATOM);
        const bool skipTaskbar = stateList && stateList->contains(skipTaskbarState);
        client.isRegular = normal && !skipTaskbar;
        const auto iccState = valuesOf(wmState.get(), wmStateAtom);
        client.isIconic = iccState && !iccState->isEmpty() && iccState->first() == XCB_ICCCM_WM_STATE_ICONIC;
        clients[i] = client;
    }
    return clients;
}

void X11Workspace::scheduleClientListRefresh() {
    // After the events delivered with this one, and before the other facilities read them: a burst of list changes
    // (a client's 500 windows going) is read once.
    m_clientListRefreshScheduled = true;
    m_x->requestBatchFlush();
}

void X11Workspace::refreshClientList() {
    // The window manager updates the two lists one after the other; the facilities that read the
    // stacking order must find a new window's application known already.
    QList<uint32_t> windows = X11WindowServer::readClientList(*m_x, false).value_or(QList<uint32_t>{});
    QSet<xcb_window_t> current(windows.cbegin(), windows.cend());
    for (uint32_t window : X11WindowServer::readClientList(*m_x, true).value_or(QList<uint32_t>{}))
        if (!current.contains(window)) {
            current.insert(window);
            windows.append(window);
        }
    QSet<pid_t> touched; // applications
    QList<pid_t> started;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (current.contains(it.key())) {
            ++it;
            continue;
        }
        if (Application* application = findApplication(it->pid)) {
            application->windows.removeAll(it.key());
            touched.insert(application->app.pid);
        }
        // The mask stays: the window may be another facility's too, and is forgotten when destroyed.
        it = m_clients.erase(it);
    }
    m_goneClients.removeIf([&](xcb_window_t window) { return !current.contains(window); });
    QList<xcb_window_t> added;
    for (uint32_t window : windows)
        if (!m_clients.contains(window) && !m_goneClients.contains(window)) added.append(window);
    // Watched before the read, so that a change after it is heard.
    m_x->selectInput(added, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const QList<std::optional<Client>> read = readClients(added);
    for (qsizetype i = 0; i < added.size(); ++i) {
        const xcb_window_t window = added[i];
        const std::optional<Client>& client = read[i];
        if (!client) continue;
        m_changedClients.remove(window); // just read
        m_clients.insert(window, *client);
        pid_t application = 0;
        if (const auto process = m_byPid.constFind(client->pid); process != m_byPid.cend()) {
            application = process->application;
        } else {
            bool isNew = false;
            application = addProcess(client->pid, true, {}, {window}, &isNew);
            if (isNew) started.append(application);
        }
        if (!application) { // already gone
            m_clients.remove(window);
            m_goneClients.insert(window);
            continue;
        }
        m_applications[application].windows.append(window);
        touched.insert(application);
    }
    m_x->flush();
    for (pid_t application : std::as_const(touched))
        updateApplication(application, !started.contains(application));
    for (pid_t application : std::as_const(started))
        emitLaunched(application);
    if (!touched.isEmpty()) Q_EMIT runningApplicationsChanged();
    refreshActiveWindow();
}

void X11Workspace::refreshChangedClients() {
    QList<xcb_window_t> windows;
    for (xcb_window_t window : std::as_const(m_changedClients))
        if (m_clients.contains(window)) windows.append(window);
    m_changedClients.clear();
    const QList<std::optional<Client>> read = readClients(windows);
    QSet<pid_t> touched;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const auto stored = m_clients.find(windows[i]);
        if (!read[i] || stored == m_clients.end()) continue;
        const pid_t pid = stored->pid;
        *stored = *read[i];
        stored->pid = pid; // a window never changes its owner
        if (const Application* application = findApplication(pid)) touched.insert(application->app.pid);
    }
    bool changed = false;
    for (pid_t application : std::as_const(touched))
        changed = updateApplication(application, true) || changed;
    if (changed) Q_EMIT runningApplicationsChanged();
}

void X11Workspace::refreshActiveWindow() {
    const auto lists = m_x->batchRootLists();
    const auto active = lists ? lists->activeWindow
                              : m_x->cardinal(m_x->rootWindow(), m_x->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    const xcb_window_t window = active.value_or(XCB_WINDOW_NONE);
    m_x->noteActiveWindow(window, m_activeWindowChangeSequence);
    if (window == m_activeWindow) return;
    const auto client = m_clients.constFind(window);
    // The desktop or a window we do not list keeps the last application in front; a window activated
    // before the client list names it is looked at again when it does. Another window of the same
    // application changes nothing.
    const Application* application = client == m_clients.cend() ? nullptr : findApplication(client->pid);
    if (!application) return;
    m_activeWindow = window;
    const pid_t pid = application->app.pid;
    std::optional<RunningApp> previous;
    RunningApp next = application->app;
    {
        QMutexLocker lock(&m_mutex);
        if (pid == m_frontmostPid) return;
        if (const auto it = m_applications.constFind(m_frontmostPid); it != m_applications.cend()) previous = it->app;
        m_frontmostPid = pid;
    }
    if (previous) Q_EMIT applicationDeactivated(*previous);
    Q_EMIT applicationActivated(next);
    Q_EMIT frontmostApplicationChanged(next);
}

// ---- processes

QString X11Workspace::matchDesktopEntry(const DesktopEntries& entries, const ClientFacts& facts) {
    // Only a file of the indexed folders counts: the path comes from the other process.
    if (!facts.launchedDesktopFile.isEmpty()) {
        const QString canonical = QFileInfo(facts.launchedDesktopFile).canonicalFilePath();
        for (const DesktopEntry& entry : entries.entries())
            if (entry.path == facts.launchedDesktopFile ||
                (!canonical.isEmpty() && QFileInfo(entry.path).canonicalFilePath() == canonical))
                return entry.id;
    }
    if (!facts.gtkApplicationId.isEmpty())
        if (const auto entry = entries.entry(facts.gtkApplicationId)) return entry->id;
    const QStringList classes = {facts.windowClass, facts.windowInstance};
    if (!facts.windowClass.isEmpty() || !facts.windowInstance.isEmpty()) {
        const QList<DesktopEntry> all = entries.entries();
        for (const QString& name : classes)
            for (const DesktopEntry& entry : all)
                if (!name.isEmpty() && entry.startupWMClass == name) return entry.id;
        for (const QString& name : classes)
            for (const DesktopEntry& entry : all)
                if (!name.isEmpty() && entry.id.compare(name, Qt::CaseInsensitive) == 0) return entry.id;
    }
    if (!facts.executablePath.isEmpty())
        if (const auto entry = entries.entryForExecutable(facts.executablePath)) return entry->id;
    if (!facts.arguments.isEmpty() && !facts.arguments.first().isEmpty()) {
        const QString first = facts.arguments.first();
        const QString program = first.contains(u'/') ? first : QStandardPaths::findExecutable(first);
        if (!program.isEmpty() && program != facts.executablePath)
            if (const auto entry = entries.entryForExecutable(program)) return entry->id;
    }
    return {};
}

RunningApp X11Workspace::describe(pid_t pid, const QString& desktopFile, const QList<xcb_window_t>& windows,
                                  QString* key) const {
    ClientFacts facts;
    facts.launchedDesktopFile = desktopFile.isEmpty() ? launchedDesktopFile(pid) : desktopFile;
    facts.executablePath = m_processes.executablePath(pid).value_or(QString());
    facts.arguments = m_processes.arguments(pid);
    for (xcb_window_t window : windows) {
        const Client client = m_clients.value(window);
        if (facts.gtkApplicationId.isEmpty()) facts.gtkApplicationId = client.gtkApplicationId;
        if (facts.windowClass.isEmpty()) facts.windowClass = client.windowClass;
        if (facts.windowInstance.isEmpty()) facts.windowInstance = client.windowInstance;
    }
    RunningApp app;
    app.pid = pid;
    app.executablePath = facts.executablePath;
    const QString id = matchDesktopEntry(m_entries, facts);
    if (const auto entry = id.isEmpty() ? std::nullopt : m_entries.entry(id)) {
        app.bundleIdentifier = entry->id;
        app.bundlePath = entry->path;
        app.name = entry->name.value_or(entry->id);
        app.iconName = entry->icon;
    } else {
        app.name = !facts.windowClass.isEmpty() ? facts.windowClass : QFileInfo(facts.executablePath).fileName();
    }
    const QString windowClass = facts.windowClass.isEmpty() ? facts.windowInstance : facts.windowClass;
    *key = !app.bundleIdentifier.isEmpty() ? QStringLiteral("entry:") + app.bundleIdentifier
           : !windowClass.isEmpty()        ? QStringLiteral("class:") + windowClass
                                           : QStringLiteral("pid:%1").arg(pid);
    return app;
}

pid_t X11Workspace::addProcess(pid_t pid, bool finishedLaunching, const QString& desktopFile,
                               const QList<xcb_window_t>& windows, bool* started) {
    *started = false;
    if (pid <= 0) return 0;
    if (const auto known = m_byPid.constFind(pid); known != m_byPid.cend()) return known->application;
    const int fd = openPidfd(pid);
    if (fd < 0) return 0;
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.u64 = std::uint64_t(std::uint32_t(pid));
    // Without the watch an exit would go unseen: such a process is not listed.
    if (m_exitWatch < 0 || ::epoll_ctl(m_exitWatch, EPOLL_CTL_ADD, fd, &watch) != 0) {
        ::close(fd);
        return 0;
    }
    QString key;
    const RunningApp described = describe(pid, desktopFile, windows, &key);
    pid_t application = m_applicationsByKey.value(key, 0);
    // A pid handed out again while the application its first holder began still runs is another
    // program: that application goes on under its oldest live process, and the pid names the newcomer.
    if (application != pid && m_applications.contains(pid)) moveToOldestProcess(pid);
    if (!application) {
        application = pid;
        Application& created = m_applications[pid];
        created.app = described;
        created.app.isFinishedLaunching = finishedLaunching;
        created.app.instanceId = m_nextInstanceId++;
        created.key = key;
        m_applicationsByKey.insert(key, pid);
        *started = true;
    }
    Process process;
    process.application = application;
    process.pidfd = fd;
    m_byPid.insert(pid, std::move(process));
    m_applications[application].processes.append(pid);
    m_pids->assign(pid, application);
    if (*started) publish(application);
    return application;
}

// Re-derives what the windows say of the app: its desktop entry once it has windows to match by,
// its policy, whether it finished launching and whether it is still hidden.
bool X11Workspace::updateApplication(pid_t application, bool notify) {
    auto it = m_applications.find(application);
    if (it == m_applications.end()) return false;
    RunningApp app = it->app;
    if (app.bundleIdentifier.isEmpty() && it->windows.size() > it->windowsWhenDescribed && !it->processes.isEmpty()) {
        it->windowsWhenDescribed = it->windows.size();
        QString key;
        const RunningApp described = describe(it->processes.first(), {}, it->windows, &key);
        app.bundleIdentifier = described.bundleIdentifier;
        app.bundlePath = described.bundlePath;
        app.name = described.name;
        app.iconName = described.iconName;
        // Later processes of what it turned out to be join it, unless another application is that already.
        if (key != it->key && !m_applicationsByKey.contains(key)) {
            m_applicationsByKey.remove(it->key);
            m_applicationsByKey.insert(key, application);
            it->key = key;
        }
    }
    if (!it->windows.isEmpty()) {
        bool regular = false;
        bool allIconic = true;
        for (xcb_window_t window : std::as_const(it->windows)) {
            regular = regular || m_clients[window].isRegular;
            allIconic = allIconic && m_clients[window].isIconic;
        }
        // This program is an accessory application whatever its windows are: the settings window is no running app.
        const bool ownProcess = it->processes.contains(pid_t(::getpid()));
        app.activationPolicy = regular && !ownProcess ? ActivationPolicy::regular : ActivationPolicy::accessory;
        app.isFinishedLaunching = true;
        endStartupsWithWindows(*it);
        // A window that comes back by any means ends the hiding.
        if (allIconic)
            it->hideUnderWay = false;
        else if (!it->hideUnderWay)
            app.isHidden = false;
    }
    if (app == it->app) return false;
    const bool stateChanged = app.activationPolicy != it->app.activationPolicy || app.isHidden != it->app.isHidden ||
                              app.isFinishedLaunching != it->app.isFinishedLaunching;
    it->app = app;
    publish(application);
    if (stateChanged && notify) Q_EMIT applicationChanged(app);
    return true;
}

void X11Workspace::moveToOldestProcess(pid_t application) {
    Application moved = m_applications.take(application);
    const pid_t oldest = moved.processes.first(); // an application is listed while a process of it runs
    moved.app.pid = oldest;
    for (pid_t process : std::as_const(moved.processes)) {
        m_byPid[process].application = oldest;
        m_pids->assign(process, oldest);
    }
    m_pids->forget(application);
    if (m_applicationsByKey.value(moved.key) == application) m_applicationsByKey.insert(moved.key, oldest);
    const RunningApp app = moved.app;
    m_applications.insert(oldest, std::move(moved));
    {
        QMutexLocker lock(&m_mutex);
        for (RunningApp& listed : m_snapshot)
            if (listed.pid == application) listed = app; // keeps its place in launch order
        if (m_frontmostPid == application) m_frontmostPid = oldest;
    }
    Q_EMIT applicationChanged(app);
    Q_EMIT runningApplicationsChanged();
}

void X11Workspace::readExits() {
    // Level-triggered: what is left past a full batch is read next time round the loop.
    std::array<epoll_event, 32> events;
    const int count = ::epoll_wait(m_exitWatch, events.data(), int(events.size()), 0);
    for (int i = 0; i < count; ++i)
        processExited(pid_t(std::uint32_t(events[size_t(i)].data.u64)));
}

void X11Workspace::processExited(pid_t pid) {
    auto process = m_byPid.find(pid);
    if (process == m_byPid.end()) return;
    const pid_t application = process->application;
    ::epoll_ctl(m_exitWatch, EPOLL_CTL_DEL, process->pidfd, nullptr);
    ::close(process->pidfd);
    m_byPid.erase(process);
    endStartup(pid);
    // Our own children (launched here) are reaped here; waitpid fails harmlessly for others.
    ::waitpid(pid, nullptr, WNOHANG);
    auto it = m_applications.find(application);
    if (it == m_applications.end()) return;
    it->processes.removeAll(pid);
    for (auto client = m_clients.begin(); client != m_clients.end();) {
        if (client->pid != pid) {
            ++client;
            continue;
        }
        it->windows.removeAll(client.key());
        m_goneClients.insert(client.key());
        client = m_clients.erase(client);
    }
    // The application's own pid names it for as long as any of its processes runs.
    if (pid != application) m_pids->forget(pid);
    if (!it->processes.isEmpty()) {
        if (updateApplication(application, true)) Q_EMIT runningApplicationsChanged();
        return;
    }

    RunningApp ended = it->app;
    ended.isTerminated = true;
    if (m_applicationsByKey.value(it->key) == application) m_applicationsByKey.remove(it->key);
    m_applications.erase(it);
    m_pids->forget(application);
    bool wasFrontmost = false;
    {
        QMutexLocker lock(&m_mutex);
        publishLocked(application);
        wasFrontmost = m_frontmostPid == application;
        if (wasFrontmost) m_frontmostPid = 0;
    }
    if (wasFrontmost) Q_EMIT applicationDeactivated(ended);
    Q_EMIT applicationTerminated(ended);
    Q_EMIT runningApplicationsChanged();
}

// ---- operations

void X11Workspace::launchApplication(const LaunchRequest& request, LaunchCallback done) {
    auto finish = [this, done = std::move(done)](LaunchResult result) {
        QMetaObject::invokeMethod(
            this,
            [done, result] {
                if (done) done(result);
            },
            Qt::QueuedConnection);
    };
    std::optional<DesktopEntry> entry;
    if (!request.bundleIdentifier.isEmpty()) {
        entry = m_entries.entry(request.bundleIdentifier);
        // The system's own applications that the product opens by name have their desktop's counterparts here.
        static const QHash<QString, QStringList> counterparts{
            {QStringLiteral("com.apple.clock"), {QStringLiteral("org.gnome.clocks"), QStringLiteral("org.kde.kclock")}},
        };
        for (const QString& id : counterparts.value(request.bundleIdentifier)) {
            if (entry) break;
            entry = m_entries.entry(id);
        }
    } else if (!request.bundlePath.isEmpty())
        entry = m_entries.read(request.bundlePath);
    if (!entry) {
        const QString name = request.bundleIdentifier.isEmpty() ? request.bundlePath : request.bundleIdentifier;
        finish({0, QStringLiteral("No application \"%1\" is installed").arg(name)});
        return;
    }
    // A running copy is brought forward instead of starting another.
    for (const RunningApp& app : runningApplications()) {
        if (app.bundleIdentifier != entry->id || app.pid <= 0) continue;
        if (request.urls.isEmpty()) {
            if (request.activates) activate(app.pid);
            finish({app.pid, {}});
            return;
        }
    }
    std::unique_ptr<GDesktopAppInfo, GObjectUnref> info(
        g_desktop_app_info_new_from_filename(QFile::encodeName(entry->path).constData()));
    if (!info) {
        finish({0, QStringLiteral("The desktop entry %1 cannot be launched").arg(entry->path)});
        return;
    }
    GList* uris = nullptr;
    for (const QString& url : request.urls) {
        // An absolute path is a file; anything else is an address as it stands ("mailto:" has no "//").
        gchar* uri = url.startsWith(QLatin1Char('/'))
                         ? g_filename_to_uri(QFile::encodeName(url).constData(), nullptr, nullptr)
                         : g_strdup(url.toUtf8().constData());
        if (uri) uris = g_list_append(uris, uri);
    }
    struct Launched {
        pid_t pid = 0;
    } launched;
    GError* error = nullptr;
    // The launch is announced with the time of the click that asked for it (the latest event seen).
    X11LaunchContext context(*m_startupNotification, m_x ? m_x->serverTime() : XCB_CURRENT_TIME);
    const gboolean ok = g_desktop_app_info_launch_uris_as_manager(
        info.get(), uris, context.context(), GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
        nullptr, [](GDesktopAppInfo*, GPid pid, gpointer data) { static_cast<Launched*>(data)->pid = pid; }, &launched,
        &error);
    g_list_free_full(uris, g_free);
    if (!ok) {
        m_startupNotification->end(context.startupId());
        const QString message = QString::fromUtf8(error ? error->message : "unknown error");
        if (error) g_error_free(error);
        finish({0, QStringLiteral("Launching %1 failed: %2").arg(entry->id, message)});
        return;
    }
    if (error) g_error_free(error);
    if (launched.pid <= 0) {
        // Started over D-Bus: no process of ours to follow. The app completes its startup itself; the id is
        // withdrawn at the latest when the launch gate gives up.
        const QString id = context.startupId();
        if (!id.isEmpty()) QTimer::singleShot(startupTimeoutMs, this, [this, id] { m_startupNotification->end(id); });
        finish({0, {}});
        return;
    }
    announceStartup(launched.pid, context.startupId());
    // Until its first window shows, the app is launching and its entry says what it is; a process
    // that joins a running copy (one opened with documents) is that copy.
    bool started = false;
    const pid_t application = addProcess(launched.pid, false, entry->path, {}, &started);
    if (started) {
        Application& created = m_applications[application];
        created.app.activationPolicy = entry->noDisplay ? ActivationPolicy::accessory : ActivationPolicy::regular;
        publish(application);
        Q_EMIT applicationLaunched(created.app);
        Q_EMIT runningApplicationsChanged();
    }
    finish({application > 0 ? application : launched.pid, {}});
}

bool X11Workspace::activate(pid_t pid) {
    const Application* it = findApplication(pid);
    if (!it || it->windows.isEmpty()) return false;
    // An activation asked already for one of its windows (a window raised just before) stands: the
    // app comes forward with that window. So does the window of it in front already: the manager may
    // have honoured that request (which ends it) before it restacks, and the stacking list's top would
    // take the app back to the window it was leaving. Otherwise with its frontmost regular window that
    // is not iconified, else its most recently mapped one.
    xcb_window_t target = m_x->pendingActivation();
    if (!it->windows.contains(target)) target = m_activeWindow;
    if (!it->windows.contains(target)) {
        target = it->windows.last();
        const auto shows = [&](xcb_window_t window) {
            const Client& client = m_clients[window];
            return client.isRegular && !client.isIconic;
        };
        for (xcb_window_t window : it->windows)
            if (shows(window)) target = window;
        const auto stacking = X11WindowServer::readClientList(*m_x, true).value_or(QList<uint32_t>{});
        const auto top = std::find_if(stacking.crbegin(), stacking.crend(),
                                      [&](uint32_t window) { return it->windows.contains(window) && shows(window); });
        if (top != stacking.crend()) target = *top;
    }
    // CurrentTime is no time at all; a stale one would be refused as older than the last focus change.
    m_x->sendRootMessage(target, m_x->atom("_NET_ACTIVE_WINDOW"), {2, m_x->serverTime(), 0, 0, 0});
    m_x->flush();
    return true;
}

bool X11Workspace::launchDesktopAction(const RunningApp& app, const QString& action) {
    std::optional<DesktopEntry> entry;
    if (!app.bundleIdentifier.isEmpty()) entry = m_entries.entry(app.bundleIdentifier);
    if (!entry && !app.bundlePath.isEmpty()) entry = m_entries.read(app.bundlePath);
    if (!entry || action.isEmpty()) return false;
    std::unique_ptr<GDesktopAppInfo, GObjectUnref> info(
        g_desktop_app_info_new_from_filename(QFile::encodeName(entry->path).constData()));
    const QByteArray name = action.toUtf8();
    if (!info) return false;
    bool listed = false;
    for (const gchar* const* it = g_desktop_app_info_list_actions(info.get()); it && *it && !listed; ++it)
        listed = name == *it;
    if (!listed) return false;
    // Announced like any launch; GIO reports no process to follow, so the announcement ends with the time-out
    // (or sooner, when the started program completes it itself).
    X11LaunchContext context(*m_startupNotification, m_x ? m_x->serverTime() : XCB_CURRENT_TIME);
    g_desktop_app_info_launch_action(info.get(), name.constData(), context.context());
    if (const QString id = context.startupId(); !id.isEmpty())
        QTimer::singleShot(startupTimeoutMs, this, [this, id] { m_startupNotification->end(id); });
    return true;
}

bool X11Workspace::reopen(pid_t pid) {
    const Application* application = findApplication(pid);
    if (!application) return false;
    const RunningApp app = application->app;
    std::optional<DesktopEntry> entry;
    if (!app.bundleIdentifier.isEmpty()) entry = m_entries.entry(app.bundleIdentifier);
    if (!entry && !app.bundlePath.isEmpty()) entry = m_entries.read(app.bundlePath);
    std::unique_ptr<GDesktopAppInfo, GObjectUnref> info(
        entry ? g_desktop_app_info_new_from_filename(QFile::encodeName(entry->path).constData()) : nullptr);
    if (info && g_desktop_app_info_get_boolean(info.get(), "DBusActivatable")) {
        // GIO sends org.freedesktop.Application.Activate for such an entry; the app opens its window.
        GError* error = nullptr;
        X11LaunchContext context(*m_startupNotification, m_x ? m_x->serverTime() : XCB_CURRENT_TIME);
        if (!g_app_info_launch(G_APP_INFO(info.get()), nullptr, context.context(), &error)) {
            qCWarning(workspaceLog) << "Reopening" << entry->id << "failed:" << (error ? error->message : "");
            if (error) g_error_free(error);
        }
        announceStartup(app.pid, context.startupId());
    }
    activate(app.pid);
    return true;
}

void X11Workspace::announceStartup(pid_t launched, const QString& id) {
    if (id.isEmpty()) return;
    endStartup(launched);
    m_startups.insert(launched, id);
    QTimer::singleShot(startupTimeoutMs, this, [this, launched, id] {
        if (m_startups.value(launched) == id) endStartup(launched);
    });
}

void X11Workspace::endStartup(pid_t launched) {
    const auto it = m_startups.constFind(launched);
    if (it == m_startups.cend()) return;
    m_startupNotification->end(*it);
    m_startups.erase(it);
}

void X11Workspace::endStartupsWithWindows(const Application& application) {
    if (m_startups.isEmpty()) return;
    for (xcb_window_t window : application.windows)
        if (const auto client = m_clients.constFind(window); client != m_clients.cend()) endStartup(client->pid);
}

bool X11Workspace::hide(pid_t pid) {
    Application* it = findApplication(pid);
    if (!it) return false;
    for (xcb_window_t window : std::as_const(it->windows))
        m_x->sendRootMessage(window, m_x->atom("WM_CHANGE_STATE"), {XCB_ICCCM_WM_STATE_ICONIC, 0, 0, 0, 0});
    m_x->flush();
    it->hideUnderWay = !it->windows.isEmpty();
    setHidden(*it, true);
    return true;
}

bool X11Workspace::unhide(pid_t pid) {
    Application* it = findApplication(pid);
    if (!it) return false;
    // A map request of an iconified client asks the window manager to restore it.
    for (xcb_window_t window : std::as_const(it->windows))
        xcb_map_window(m_x->connection(), window);
    m_x->flush();
    it->hideUnderWay = false;
    setHidden(*it, false);
    return true;
}

void X11Workspace::setHidden(Application& application, bool hidden) {
    if (application.app.isHidden == hidden) return;
    application.app.isHidden = hidden;
    publish(application.app.pid);
    Q_EMIT applicationChanged(application.app);
    Q_EMIT runningApplicationsChanged();
}

// Through the pidfds, so a pid the system has handed to another process since is never signalled.
bool X11Workspace::signalProcesses(const Application& application, int signal, bool windowlessOnly) {
    bool sent = false;
    for (pid_t pid : application.processes) {
        const auto process = m_byPid.constFind(pid);
        if (process == m_byPid.cend()) continue;
        if (windowlessOnly && std::any_of(application.windows.cbegin(), application.windows.cend(),
                                          [&](xcb_window_t window) { return m_clients.value(window).pid == pid; }))
            continue;
        sent = ::syscall(SYS_pidfd_send_signal, process->pidfd, signal, nullptr, 0) == 0 || sent;
    }
    return sent;
}

bool X11Workspace::terminate(pid_t pid) {
    const Application* application = findApplication(pid);
    if (!application) return false;
    // A polite quit asks each window to close, as its close button would, so the app may still ask
    // to save; a signal would end it unasked. Only a process without windows gets one.
    for (xcb_window_t window : application->windows)
        m_x->sendRootMessage(window, m_x->atom("_NET_CLOSE_WINDOW"), {m_x->serverTime(), 2, 0, 0, 0});
    if (!application->windows.isEmpty()) m_x->flush();
    const bool signalled = signalProcesses(*application, SIGTERM, true);
    return signalled || !application->windows.isEmpty();
}

bool X11Workspace::forceTerminate(pid_t pid) {
    const Application* application = findApplication(pid);
    return application && signalProcesses(*application, SIGKILL);
}

} // namespace platform::x11
