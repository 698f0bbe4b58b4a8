/*
 * Holds the facade's observable state and updates it from process events. A launch event fills the
 * launching list and the repository, then starts refreshTrackedApplications, which copies its
 * input, resolves pids to applications on m_resolutionQueue and comes back through onMain to
 * applyTrackedApplications. A generation number ties each answer to its request, so an answer
 * overtaken by a newer request or by a termination is not applied. The tracked applications and
 * their pids are two lists in the same order and must change together.
 */
#include "paneforge/facade/Paneforge.h"

#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"

#include <algorithm>

namespace paneforge {

namespace {
// Seconds an announced launch may stay in the launching list. The launched event replaces this
// with the shorter limit below, so an application announced at 0 s and launched at 2 s leaves the
// list at 5 s, not at 30 s.
constexpr double willLaunchTimeout = 30.0;
constexpr double launchedTimeout = 3.0;

std::chrono::nanoseconds secondsToNanos(double seconds) {
    // Negative durations become zero; 3.0 gives 3,000,000,000 ns.
    return std::chrono::nanoseconds(qint64(std::max(0.0, seconds) * 1e9));
}

// Qt's own list comparison hands memcmp a null pointer when both lists are empty.
bool samePIDs(const QList<std::int32_t>& a, const QList<std::int32_t>& b) {
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

} // namespace

// Observed writes: a signal only when the value changed.

void Paneforge::setFrontmostApplication(const std::optional<platform::RunningApp>& app) {
    if (app == m_frontmostApplication) return;
    // Stored before the signal, so a slot that reads the value back sees the new one. The setters
    // below keep the same order.
    m_frontmostApplication = app;
    Q_EMIT frontmostApplicationChanged();
}

void Paneforge::setLaunchingApplications(const QList<platform::RunningApp>& apps) {
    if (apps == m_launchingApplications) return;
    m_launchingApplications = apps;
    Q_EMIT launchingApplicationsChanged();
}

void Paneforge::setOrphanedMinimizedWindows(const QList<DockMinimizedWindow>& windows) {
    if (windows == m_orphanedMinimizedWindows) return;
    m_orphanedMinimizedWindows = windows;
    Q_EMIT orphanedMinimizedWindowsChanged();
}

void Paneforge::setHandoffItems(const QList<DockHandoffItem>& items) {
    if (items == m_handoffItems) return;
    m_handoffItems = items;
    Q_EMIT handoffItemsChanged();
}

void Paneforge::setProcessSwitcherSelection(const std::optional<AppSwitcherSelection>& selection) {
    if (selection == m_processSwitcherSelection) return;
    m_processSwitcherSelection = selection;
    Q_EMIT processSwitcherSelectionChanged();
}

void Paneforge::updateWindowedApplicationPIDs() {
    const QSet<std::int32_t> pids = m_tracker->repository().windowedPIDs();
    if (pids == m_windowedApplicationPIDs) return;
    m_windowedApplicationPIDs = pids;
    Q_EMIT windowedApplicationPIDsChanged();
}

bool Paneforge::isLaunching(const platform::RunningApp& app) const {
    // Matches by pid alone, so the record of the launched event finds the one announced earlier
    // even if other fields have changed since.
    return std::any_of(m_launchingApplications.begin(), m_launchingApplications.end(),
                       [&](const platform::RunningApp& launching) { return launching.pid == app.pid; });
}

std::optional<std::int32_t> Paneforge::trackedPID(const platform::RunningApp& app) const {
    // An instance id of 0 skips the map and leaves the pid delivered by the process watcher as the
    // only possible answer.
    if (auto it = m_trackedPIDsByInstance.constFind(app.instanceId);
        app.instanceId != 0 && it != m_trackedPIDsByInstance.cend())
        return *it;
    if (const auto delivered = m_tracker->processWatcher().deliveredPID(app)) return std::int32_t(*delivered);
    return std::nullopt;
}

void Paneforge::noteCommandTabPressed() {
    if (m_tracksProcessSwitcher) m_appSwitcherObserver->noteCommandTabPressed();
}

void Paneforge::noteCommandReleased() {
    if (m_tracksProcessSwitcher) m_appSwitcherObserver->noteCommandReleased();
}

// Process events

void Paneforge::handleProcessEvent(const ProcessEvent& event) {
    using Kind = ProcessEvent::Kind;
    switch (event.kind) {
    case Kind::applicationWillLaunch: {
        const platform::RunningApp& app = *event.application;
        // A repeated announcement stops here, so it neither adds a second entry nor restarts the
        // 30 s limit.
        if (isLaunching(app)) return;
        // The launching list and the repository entry come before the refresh, which copies the
        // one and reads its pids from the other.
        setLaunchingApplications(m_launchingApplications + QList<platform::RunningApp>{app});
        scheduleLaunchTimeout(app.pid, willLaunchTimeout);
        m_tracker->repository().ensureEntry(app.pid);
        refreshTrackedApplications();
        return;
    }
    case Kind::applicationLaunched: {
        const platform::RunningApp& app = *event.application;
        // Only an application still in the launching list gets the 3 s limit; one that was not
        // announced, or has already expired, is not put back.
        if (isLaunching(app)) scheduleLaunchTimeout(app.pid, launchedTimeout);
        m_tracker->repository().ensureEntry(app.pid);
        refreshTrackedApplications();
        m_badgeStore.invalidateDockElementCache();
        refreshBadge(app.pid);
        return;
    }
    case Kind::applicationTerminated: {
        const std::int32_t pid = event.pid;
        cancelLaunchTimeout(pid);
        removeLaunching(pid);
        forgetTrackedPID(pid);
        updateWindowedApplicationPIDs();
        m_badgeStore.removeBadge(pid);
        m_badgeStore.invalidateDockElementCache();
        // Taking the state out of the map keeps a later process with the same pid from inheriting
        // it. The version bumps come after the lists and the badge have let go of the pid.
        if (AppWindowState* state = m_appStates.take(pid)) {
            state->bumpBadgeVersion();
            state->bumpWindowVersion();
            // A view may still hold it: it stays a working object, owned by the facade.
        }
        refreshBadges();
        return;
    }
    case Kind::applicationActivated: {
        // The tracker's current answer is stored, not the event's application.
        setFrontmostApplication(m_tracker->frontmostApplication());
        if (m_frontmostApplication)
            if (const auto pid = trackedPID(*m_frontmostApplication)) refreshBadge(*pid);
        return;
    }
    case Kind::applicationDeactivated: {
        const auto pid = trackedPID(*event.application);
        // The badge and the window state are both keyed by pid, so without one there is nothing to
        // update.
        if (!pid) return;
        refreshBadge(*pid);
        if (AppWindowState* state = m_appStates.value(*pid)) state->bumpWindowVersion();
        return;
    }
    case Kind::spaceChanged:
        return;
    }
}

// Launch time-outs

void Paneforge::scheduleLaunchTimeout(std::int32_t pid, double seconds) {
    // A pid has at most one pending limit. The old work is cancelled before insert overwrites its
    // handle, since afterwards nothing could cancel it.
    if (auto it = m_launchTimeoutWork.find(pid); it != m_launchTimeoutWork.end()) m_platform.scheduler().cancel(*it);
    // Held weakly, so the callback does not keep the flag alive and can tell when it is gone.
    std::weak_ptr<bool> alive = m_alive;
    m_launchTimeoutWork.insert(pid, m_platform.scheduler().scheduleAfter(secondsToNanos(seconds), [this, alive, pid] {
        if (!alive.expired()) expireLaunch(pid);
    }));
}

void Paneforge::cancelLaunchTimeout(std::int32_t pid) {
    if (auto it = m_launchTimeoutWork.find(pid); it != m_launchTimeoutWork.end()) {
        m_platform.scheduler().cancel(*it);
        m_launchTimeoutWork.erase(it);
    }
}

void Paneforge::expireLaunch(std::int32_t pid) {
    // The work is already running, so its handle is only dropped; a later cancelLaunchTimeout then
    // finds nothing to cancel.
    m_launchTimeoutWork.remove(pid);
    removeLaunching(pid);
}

void Paneforge::removeLaunching(std::int32_t pid) {
    // Edits a copy so that the setter can compare: if the pid is not in the list, the copy is
    // equal and no signal goes out.
    QList<platform::RunningApp> remaining = m_launchingApplications;
    remaining.removeIf([pid](const platform::RunningApp& app) { return app.pid == pid; });
    setLaunchingApplications(remaining);
}

// Tracked applications

void Paneforge::refreshTrackedApplications() {
    QList<std::int32_t> pids = m_tracker->repository().trackedPIDs();
    // samePIDs compares by position, so without sorting {1, 2} and {2, 1} would count as a change.
    // The results also inherit this ascending order.
    std::sort(pids.begin(), pids.end());
    if (samePIDs(pids, m_lastTrackedRepositoryPIDs)) return;
    // The same pids are already being resolved, and that answer serves this call too.
    if (m_pendingResolutionPIDs && samePIDs(*m_pendingResolutionPIDs, pids)) return;
    m_pendingResolutionPIDs = pids;
    const quint64 generation = ++m_resolutionGeneration;
    QHash<std::int32_t, platform::RunningApp> known;
    // Pairs the two parallel lists by index; the double bound keeps both reads in range.
    for (qsizetype i = 0; i < m_trackedApplications.size() && i < m_trackedApplicationPIDs.size(); ++i)
        known.insert(m_trackedApplicationPIDs.at(i), m_trackedApplications.at(i));
    // Copied here because the work below runs on another queue, where the member must not be read
    // while it may change.
    const QList<platform::RunningApp> launching = m_launchingApplications;
    m_resolutionQueue->async([this, pids, known, launching, generation] {
        const Resolution resolution = resolveTrackedApplications(pids, known, launching);
        onMain([this, generation, pids, resolution] { applyTrackedApplications(generation, pids, resolution); });
    });
}

// Runs on the resolution queue, on the copies it is given and the platform. A known application
// only has to be still running; any other comes from the launching list or a lookup and must be
// regular and not terminated.
Paneforge::Resolution Paneforge::resolveTrackedApplications(const QList<std::int32_t>& pids,
                                                            const QHash<std::int32_t, platform::RunningApp>& known,
                                                            const QList<platform::RunningApp>& launching) const {
    QHash<std::int32_t, platform::RunningApp> candidates = known;
    for (const platform::RunningApp& app : launching)
        if (!candidates.contains(app.pid)) candidates.insert(app.pid, app);

    Resolution resolution;
    const platform::ProcessTable& processes = m_platform.processTable();
    for (const std::int32_t pid : pids) {
        if (auto it = known.constFind(pid); it != known.cend()) {
            if (!RunningApplicationResolver::isRunning(m_platform, pid)) {
                Logger::warning(QStringLiteral("Dropped exited app from tracked applications"),
                                QStringLiteral("pid=%1").arg(pid));
                continue;
            }
            resolution.results.append({*it, pid});
            continue;
        }
        std::optional<platform::RunningApp> app;
        // Known pids were dealt with above, so a hit here is a launching application and saves the
        // lookup.
        if (auto it = candidates.constFind(pid); it != candidates.cend())
            app = *it;
        else
            app = RunningApplicationResolver::lookupApplication(m_platform, pid);
        if (!app) {
            // The process exists but is not an application yet: the next refresh looks again.
            if (processes.isAlive(pid)) resolution.retry = true;
            continue;
        }
        if (app->isTerminated) {
            Logger::warning(QStringLiteral("Dropped terminated app from tracked applications"),
                            QStringLiteral("pid=%1, bundleID=%2")
                                .arg(pid)
                                .arg(app->bundleIdentifier.isEmpty() ? QStringLiteral("-") : app->bundleIdentifier));
            continue;
        }
        // A looked-up application with another policy asks for a retry, since its policy may still
        // change; one from the launching list is left out without a retry.
        if (app->activationPolicy != platform::ActivationPolicy::regular) {
            if (!candidates.contains(pid)) resolution.retry = true;
            continue;
        }
        resolution.results.append({*app, pid});
    }
    return resolution;
}

void Paneforge::applyTrackedApplications(quint64 generation, const QList<std::int32_t>& pids,
                                         const Resolution& resolution) {
    const std::optional<QList<std::int32_t>> pending = m_pendingResolutionPIDs;
    // refreshTrackedApplications sets the pending list when it raises the generation, while
    // forgetTrackedPID clears it. That difference shows whether a newer answer is still on its
    // way.
    if (generation != m_resolutionGeneration) {
        // Overtaken: a newer resolution completes on its own; after a termination, start one.
        if (!pending) refreshTrackedApplications();
        return;
    }
    m_pendingResolutionPIDs.reset();
    // A retry starts nothing by itself: the emptied list makes the next refresh see a change. With
    // pids {10, 20} and 20 alive but not found, 10 is applied now and both are resolved again next
    // time.
    m_lastTrackedRepositoryPIDs = resolution.retry ? QList<std::int32_t>{} : pids;
    QList<std::int32_t> newPIDs;
    QList<platform::RunningApp> apps;
    for (const auto& [app, pid] : resolution.results) {
        apps.append(app);
        newPIDs.append(pid);
    }
    // Not QList's ==: Qt 6.4 compares two empty lists by memcmp with a null pointer, which is undefined.
    if (std::ranges::equal(newPIDs, m_trackedApplicationPIDs)) return;
    m_trackedApplicationPIDs = newPIDs;
    m_trackedPIDsByInstance.clear();
    // The first pid wins when two share an instance id: results are in ascending order, so with
    // 410 and 502 the map keeps 410.
    for (const auto& [app, pid] : resolution.results)
        if (!m_trackedPIDsByInstance.contains(app.instanceId)) m_trackedPIDsByInstance.insert(app.instanceId, pid);
    if (apps != m_trackedApplications) {
        m_trackedApplications = apps;
        Q_EMIT trackedApplicationsChanged();
    }
}

void Paneforge::forgetTrackedPID(std::int32_t pid) {
    // Done even for a pid that is not in the list. The cleared lists let the next refresh resolve
    // anew, and the raised generation rejects a running answer that could bring the ended
    // application back.
    m_lastTrackedRepositoryPIDs.clear();
    m_pendingResolutionPIDs.reset();
    ++m_resolutionGeneration;
    const qsizetype index = m_trackedApplicationPIDs.indexOf(pid);
    if (index < 0) return;
    // The instance id is read before the removals below, while the index still fits both lists.
    m_trackedPIDsByInstance.remove(m_trackedApplications.at(index).instanceId);
    m_trackedApplicationPIDs.removeAt(index);
    m_trackedApplications.removeAt(index);
    Q_EMIT trackedApplicationsChanged();
}

} // namespace paneforge
