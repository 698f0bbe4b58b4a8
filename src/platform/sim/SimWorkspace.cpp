/*
 * Models running applications as a list guarded by m_mutex, in which the instance id, not the pid,
 * identifies an entry, so the frontmost app can still be found after its pid changes. Requests
 * such as hide() go through record(), which refuses unknown pids, and then on to setHidden(),
 * setFrontmost() or terminateApp(). These edit the list under the lock, copy out what changed and
 * emit signals after unlocking, because a directly connected slot may call back in and the mutex
 * is not recursive.
 */
#include "platform/sim/SimWorkspace.h"

#include <QMetaObject>

namespace platform::sim {

namespace {
// Compares just the fields that decide whether addApp() emits applicationChanged. A difference
// elsewhere is stored but announced only by runningApplicationsChanged.
bool sameState(const RunningApp& a, const RunningApp& b) {
    return a.activationPolicy == b.activationPolicy && a.isHidden == b.isHidden &&
           a.isFinishedLaunching == b.isFinishedLaunching;
}
} // namespace

// The caller must hold m_mutex. Pids of zero or less match nothing, so the -1 that reexecInPlace()
// leaves on an entry cannot be used to find it.
qsizetype SimWorkspace::indexOfLocked(pid_t pid) const {
    if (pid <= 0) return -1;
    for (qsizetype i = 0; i < m_apps.size(); ++i)
        if (m_apps[i].pid == pid) return i;
    return -1;
}

qsizetype SimWorkspace::indexOfInstanceLocked(quint64 instanceId) const {
    for (qsizetype i = 0; i < m_apps.size(); ++i)
        if (m_apps[i].instanceId == instanceId) return i;
    return -1;
}

QList<RunningApp> SimWorkspace::runningApplications() const {
    QMutexLocker lock(&m_mutex);
    return m_apps;
}

std::optional<RunningApp> SimWorkspace::runningApplication(pid_t pid) const {
    QMutexLocker lock(&m_mutex);
    if (const qsizetype i = indexOfLocked(pid); i >= 0) return m_apps[i];
    // The live pid of a re-executed process leads through its instance id to the entry that reads
    // -1. After reexecInPlace(100, 200), 100 finds nothing and 200 returns that entry.
    if (const auto it = m_reexecuted.constFind(pid); it != m_reexecuted.cend()) {
        if (const qsizetype i = indexOfInstanceLocked(*it); i >= 0) return m_apps[i];
    }
    return std::nullopt;
}

std::optional<RunningApp> SimWorkspace::frontmostApplication() const {
    QMutexLocker lock(&m_mutex);
    if (m_frontmostInstance == 0) return std::nullopt;
    if (const qsizetype i = indexOfInstanceLocked(m_frontmostInstance); i >= 0) return m_apps[i];
    return std::nullopt;
}

void SimWorkspace::addApp(RunningApp app) {
    std::optional<RunningApp> changed;
    bool launched = false;
    {
        QMutexLocker lock(&m_mutex);
        if (const qsizetype i = indexOfLocked(app.pid); i >= 0) {
            // An update keeps the instance id of the entry it replaces, whatever the caller
            // passed, so m_frontmostInstance and m_reexecuted still lead to it.
            app.instanceId = m_apps[i].instanceId;
            if (!sameState(m_apps[i], app)) changed = app;
            m_apps[i] = app;
        } else {
            if (app.instanceId == 0) app.instanceId = m_nextInstanceId++;
            m_apps.append(app);
            launched = true;
        }
    }
    if (launched) Q_EMIT applicationLaunched(app);
    if (changed) Q_EMIT applicationChanged(*changed);
    Q_EMIT runningApplicationsChanged();
}

bool SimWorkspace::terminateApp(pid_t pid) {
    RunningApp ended;
    bool wasFrontmost = false;
    {
        QMutexLocker lock(&m_mutex);
        qsizetype i = indexOfLocked(pid);
        if (i < 0) {
            const auto it = m_reexecuted.constFind(pid);
            if (it == m_reexecuted.cend()) return false;
            i = indexOfInstanceLocked(*it);
            if (i < 0) return false;
        }
        ended = m_apps.takeAt(i);
        ended.isTerminated = true;
        // Live pids that led to the ended instance go with it, so none is left pointing at an
        // entry that is gone.
        m_reexecuted.removeIf([&](const auto& entry) { return entry.value() == ended.instanceId; });
        // Nothing is frontmost until the test says which app comes forward.
        wasFrontmost = m_frontmostInstance == ended.instanceId;
        if (wasFrontmost) m_frontmostInstance = 0;
    }
    if (wasFrontmost) Q_EMIT applicationDeactivated(ended);
    Q_EMIT applicationTerminated(ended);
    Q_EMIT runningApplicationsChanged();
    return true;
}

bool SimWorkspace::setFrontmost(pid_t pid) {
    std::optional<RunningApp> previous;
    RunningApp next;
    {
        QMutexLocker lock(&m_mutex);
        qsizetype i = indexOfLocked(pid);
        if (i < 0) {
            const auto it = m_reexecuted.constFind(pid);
            if (it != m_reexecuted.cend()) i = indexOfInstanceLocked(*it);
        }
        if (i < 0) return false;
        next = m_apps[i];
        if (m_frontmostInstance == next.instanceId) return true;
        // Instance 0 means no app is frontmost, and addApp() never stores it, so the lookup then
        // fails and no deactivation is sent.
        if (const qsizetype p = indexOfInstanceLocked(m_frontmostInstance); p >= 0) previous = m_apps[p];
        m_frontmostInstance = next.instanceId;
    }
    if (previous) Q_EMIT applicationDeactivated(*previous);
    Q_EMIT applicationActivated(next);
    Q_EMIT frontmostApplicationChanged(next);
    return true;
}

bool SimWorkspace::reexecInPlace(pid_t pid, pid_t livePid) {
    QMutexLocker lock(&m_mutex);
    const qsizetype i = indexOfLocked(pid);
    if (i < 0 || livePid <= 0) return false;
    m_apps[i].pid = -1;
    m_reexecuted.insert(livePid, m_apps[i].instanceId);
    return true;
}

void SimWorkspace::addInstalledApp(RunningApp app) {
    m_installed.append(std::move(app));
}

void SimWorkspace::launchApplication(const LaunchRequest& request, LaunchCallback done) {
    m_launchRequests.append(request);
    // A bundle identifier, when given, decides the match alone. The bundle path counts only when
    // the identifier is empty, and a request with neither matches nothing.
    auto matches = [&](const RunningApp& app) {
        return request.bundleIdentifier.isEmpty()
                   ? !request.bundlePath.isEmpty() && app.bundlePath == request.bundlePath
                   : app.bundleIdentifier == request.bundleIdentifier;
    };
    LaunchResult result;
    std::optional<RunningApp> running;
    // The last match wins. Re-executed entries read pid -1 and are passed over, so a request for
    // such an app goes on to the installed ones.
    for (const RunningApp& app : runningApplications())
        if (matches(app) && app.pid > 0) running = app;
    if (running) {
        result.pid = running->pid;
        if (request.activates) setFrontmost(running->pid);
    } else {
        const auto installed = std::find_if(m_installed.cbegin(), m_installed.cend(), matches);
        if (installed == m_installed.cend()) {
            result.errorMessage =
                QStringLiteral("No application \"%1\" is installed")
                    .arg(request.bundleIdentifier.isEmpty() ? request.bundlePath : request.bundleIdentifier);
        } else {
            RunningApp app = *installed;
            app.pid = m_nextLaunchPid++;
            // Zero makes addApp() assign a fresh instance id, so two launches of one installed
            // entry stay distinct.
            app.instanceId = 0;
            addApp(app);
            result.pid = app.pid;
            if (request.activates) setFrontmost(app.pid);
        }
    }
    // Callers expect the answer later, as from a real launch.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), result] {
            if (done) done(result);
        },
        Qt::QueuedConnection);
}

// Also accepts the live pid of a re-executed process, and stores the pid as it was asked for. The
// thread is appended in step with the request so that both lists share an index.
bool SimWorkspace::record(Request request, pid_t pid) {
    if (!runningApplication(pid)) return false;
    m_requests.append({request, pid});
    m_requestThreads.append(QThread::currentThread());
    return true;
}

bool SimWorkspace::activate(pid_t pid) {
    if (!record(Request::activate, pid)) return false;
    // The app is unhidden even when coming to the front is left to a later setFrontmost().
    setHidden(pid, false);
    if (!m_activatesAtOnce) return true;
    return setFrontmost(pid);
}

// Leaves two entries in requests(): reopen, then activate.
bool SimWorkspace::reopen(pid_t pid) {
    if (!record(Request::reopen, pid)) return false;
    return activate(pid);
}

bool SimWorkspace::launchDesktopAction(const RunningApp& app, const QString& action) {
    // An unknown bundle identifier gives an empty list, so its actions are refused and not
    // recorded.
    if (!m_desktopActions.value(app.bundleIdentifier).contains(action)) return false;
    m_launchedDesktopActions.append({app.bundleIdentifier, action});
    return true;
}

bool SimWorkspace::setHidden(pid_t pid, bool hidden) {
    RunningApp app;
    {
        QMutexLocker lock(&m_mutex);
        qsizetype i = indexOfLocked(pid);
        if (i < 0) {
            const auto it = m_reexecuted.constFind(pid);
            if (it != m_reexecuted.cend()) i = indexOfInstanceLocked(*it);
        }
        if (i < 0) return false;
        if (m_apps[i].isHidden == hidden) return true;
        m_apps[i].isHidden = hidden;
        app = m_apps[i];
    }
    Q_EMIT applicationChanged(app);
    Q_EMIT runningApplicationsChanged();
    return true;
}

bool SimWorkspace::hide(pid_t pid) {
    return record(Request::hide, pid) && setHidden(pid, true);
}

bool SimWorkspace::unhide(pid_t pid) {
    return record(Request::unhide, pid) && setHidden(pid, false);
}

bool SimWorkspace::terminate(pid_t pid) {
    // True tells the caller that the request was recorded, even if the app keeps running.
    // forceTerminate() does not look at m_appsQuitWhenAsked.
    if (!record(Request::terminate, pid)) return false;
    if (m_appsQuitWhenAsked) terminateApp(pid);
    return true;
}

bool SimWorkspace::forceTerminate(pid_t pid) {
    return record(Request::forceTerminate, pid) && terminateApp(pid);
}

} // namespace platform::sim
