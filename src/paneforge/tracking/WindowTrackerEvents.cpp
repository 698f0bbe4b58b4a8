/*
 * Turns process and Accessibility notifications into repository changes, watcher changes and
 * scans. Cheap bookkeeping happens at once, while work that events tend to repeat goes through
 * debounce or coalesce under a key that names the job and usually the pid. Launch, activation and
 * window creation share the "refresh-" key, so their requests for one application merge. Each
 * deferred operation has to call `finished` on every path, including when the tracker is gone. The
 * maps and flags have separate mutexes, each held for a short block and released before scans or
 * events.
 */
#include "paneforge/tracking/WindowTracker.h"

#include "paneforge/AccessibilityWatcherManager.h"
#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"

namespace paneforge {

namespace {
// Supplies names for log lines. The switch has no default, so a compiler can warn about an
// enumerator that was forgotten; the final return covers values outside the enumeration.
QString kindName(AccessibilityEvent::Kind kind) {
    switch (kind) {
    case AccessibilityEvent::Kind::windowCreated:
        return QStringLiteral("windowCreated");
    case AccessibilityEvent::Kind::windowDestroyed:
        return QStringLiteral("windowDestroyed");
    case AccessibilityEvent::Kind::windowMinimized:
        return QStringLiteral("windowMinimized");
    case AccessibilityEvent::Kind::windowRestored:
        return QStringLiteral("windowRestored");
    case AccessibilityEvent::Kind::windowFocused:
        return QStringLiteral("windowFocused");
    case AccessibilityEvent::Kind::windowResized:
        return QStringLiteral("windowResized");
    case AccessibilityEvent::Kind::windowMoved:
        return QStringLiteral("windowMoved");
    case AccessibilityEvent::Kind::titleChanged:
        return QStringLiteral("titleChanged");
    case AccessibilityEvent::Kind::mainWindowChanged:
        return QStringLiteral("mainWindowChanged");
    case AccessibilityEvent::Kind::applicationHidden:
        return QStringLiteral("applicationHidden");
    case AccessibilityEvent::Kind::applicationRevealed:
        return QStringLiteral("applicationRevealed");
    }
    return {};
}

// keyFor("refresh-", 412) gives "refresh-412", so one application's events never delay another's.
QString keyFor(const char* prefix, std::int32_t pid) {
    return QLatin1String(prefix) + QString::number(pid);
}
} // namespace

// Returns a copy, so callers can search it without holding the lock.
QSet<QString> WindowTracker::excludedBundleIDs() const {
    std::lock_guard lock(m_excludedLock);
    return m_excludedBundleIDs;
}

// An application without a bundle identifier is never excluded.
QSet<std::int32_t> WindowTracker::computeExcludedPIDs(const QList<platform::RunningApp>& apps) const {
    const QSet<QString> excluded = excludedBundleIDs();
    QSet<std::int32_t> pids;
    if (excluded.isEmpty()) return pids;
    for (const platform::RunningApp& app : apps)
        if (!app.bundleIdentifier.isEmpty() && excluded.contains(app.bundleIdentifier)) pids.insert(app.pid);
    return pids;
}

// Acts only on the difference between the old and new pid sets. With old {10, 20} and new {20,
// 30}, pid 30 is purged, pid 10 is watched and tracked again, and pid 20 is left alone.
void WindowTracker::setExcludedBundleIDs(const QSet<QString>& bundleIDs) {
    {
        // The lock must end with this block: computeExcludedPIDs takes the same mutex through
        // excludedBundleIDs, and std::mutex is not recursive.
        std::lock_guard lock(m_excludedLock);
        m_excludedBundleIDs = bundleIDs;
    }
    const QSet<std::int32_t> old = m_repository.excludedPIDs();
    const QSet<std::int32_t> excluded = computeExcludedPIDs(ProcessWatcher::runningRegularApplications(m_platform));
    // The new set is in place before the teardown starts, so events arriving meanwhile for a newly
    // excluded pid are already skipped.
    m_repository.setExcludedPIDs(excluded);
    for (std::int32_t pid : excluded - old) {
        {
            std::lock_guard lock(m_managerLock);
            if (m_watcherManager) m_watcherManager->stopWatching(pid);
        }
        {
            std::lock_guard lock(m_retryLock);
            m_watchRetryAttempts.erase(pid);
        }
        {
            std::lock_guard lock(m_focusLock);
            m_lastFocusNotification.erase(pid);
        }
        // Read before the removal, because the ids are needed for the disappeared events below.
        const QList<CapturedWindow> stored = m_repository.windows(pid);
        m_repository.removeEntries(pid);
        // The process is still running, so it gets an entry again, as a launched application does.
        m_repository.ensureEntry(pid);
        for (const CapturedWindow& window : stored)
            send(WindowEvent::disappeared(window.id));
        Logger::info(QStringLiteral("App excluded from accessibility"),
                     QStringLiteral("pid=%1, purgedWindows=%2").arg(pid).arg(stored.size()));
    }
    for (std::int32_t pid : old - excluded) {
        const auto app = RunningApplicationResolver::lookupApplication(m_platform, pid);
        // The process may have ended while it was excluded, in which case there is nothing to
        // resume.
        if (!app || app->isTerminated) continue;
        // The watcher comes before the scan, so that a window opened while the scan runs can still
        // be reported.
        setUpWatcher(pid, QStringLiteral("exclusionLifted"));
        trackApplication(*app);
    }
}

void WindowTracker::handleProcessEvent(const ProcessEvent& event) {
    if (!isTracking()) return;
    switch (event.kind) {
    case ProcessEvent::Kind::applicationWillLaunch:
    case ProcessEvent::Kind::applicationDeactivated:
        return;
    case ProcessEvent::Kind::applicationLaunched: {
        if (!event.application) return;
        const platform::RunningApp app = *event.application;
        // Comes before the exclusion check, so an excluded application has an entry too.
        m_repository.ensureEntry(app.pid);
        if (!app.bundleIdentifier.isEmpty() && excludedBundleIDs().contains(app.bundleIdentifier)) {
            // setExcludedBundleIDs works out pids only for applications running at that moment, so
            // one launched later has to be added here.
            m_repository.excludePID(app.pid);
            Logger::debug(QStringLiteral("Excluded app launched, skipping AX"),
                          QStringLiteral("pid=%1, bundleID=%2").arg(app.pid).arg(app.bundleIdentifier));
            return;
        }
        setUpWatcher(app.pid, QStringLiteral("applicationLaunched"));
        debounce(
            keyFor("refresh-", app.pid), debounceInterval,
            [this, alive = m_alive, app](std::function<void()> finished) {
                if (!*alive) return finished();
                trackApplication(app, [this, alive, app, finished](QList<CapturedWindow> windows) {
                    // A freshly launched application may not have opened a window yet, so an empty
                    // result starts the retries at attempt 0. `finished` does not wait for them.
                    if (*alive && windows.isEmpty()) scheduleDiscoveryRetry(app, 0);
                    finished();
                });
            },
            true);
        return;
    }
    case ProcessEvent::Kind::applicationTerminated: {
        const std::int32_t pid = event.pid;
        // The system can give this pid to another process later, which must not inherit the
        // exclusion.
        m_repository.includePID(pid);
        {
            std::lock_guard lock(m_retryLock);
            m_watchRetryAttempts.erase(pid);
        }
        {
            std::lock_guard lock(m_managerLock);
            if (m_watcherManager) m_watcherManager->stopWatching(pid);
        }
        {
            std::lock_guard lock(m_burstLock);
            m_destroyBurstState.erase(pid);
        }
        // Taken before removeEntries, since the ids could not be read afterwards.
        const QList<CapturedWindow> stored = m_repository.windows(pid);
        m_repository.removeEntries(pid);
        Logger::debug(QStringLiteral("Application terminated"),
                      QStringLiteral("pid=%1, cachedWindows=%2").arg(pid).arg(stored.size()));
        for (const CapturedWindow& window : stored)
            send(WindowEvent::disappeared(window.id));
        m_discovery.releaseQueue(pid);
        return;
    }
    case ProcessEvent::Kind::applicationActivated: {
        if (!event.application) return;
        const platform::RunningApp app = *event.application;
        m_repository.ensureEntry(app.pid);
        if (isSkipped(app.pid)) return;
        setUpWatcher(app.pid, QStringLiteral("applicationActivated"));
        // Taken when the event arrives, not when the delayed check runs, so a focus notification
        // in between counts as newer. Activation at 50.0, notification at 50.1 and check at 50.3
        // means no extra touch.
        const double activationTime = uptime();
        debounce(keyFor("activation-focus-", app.pid), debounceInterval,
                 [this, alive = m_alive, app, activationTime](std::function<void()> finished) {
                     if (*alive) activationFocusCheck(app, activationTime);
                     finished();
                 });
        // Unlike the launch branch, an empty result here starts no discovery retries.
        debounce(
            keyFor("refresh-", app.pid), debounceInterval,
            [this, alive = m_alive, app](std::function<void()> finished) {
                if (!*alive) return finished();
                trackApplication(app, [finished](QList<CapturedWindow>) { finished(); });
            },
            true);
        return;
    }
    case ProcessEvent::Kind::spaceChanged:
        // The key has no pid because a space change concerns all applications at once.
        debounce(QStringLiteral("space-change"), debounceInterval,
                 [this, alive = m_alive](std::function<void()> finished) {
                     if (!*alive) return finished();
                     spaceChangeScan(std::move(finished));
                 });
        return;
    }
}

// Stands in for a missing focus notification: the focused window is touched only if none has been
// recorded for the pid since it was activated.
void WindowTracker::activationFocusCheck(const platform::RunningApp& app, double activationTime) {
    std::optional<double> lastFocus;
    {
        std::lock_guard lock(m_focusLock);
        if (auto it = m_lastFocusNotification.find(app.pid); it != m_lastFocusNotification.end())
            lastFocus = it->second;
    }
    if ((!lastFocus && activationTime > 0) || (lastFocus && activationTime > *lastFocus)) touchFocusedWindow(app);
}

void WindowTracker::touchFocusedWindow(const platform::RunningApp& app) {
    std::optional<std::uint32_t> id;
    try {
        if (const auto focused = AXUIElement::application(m_platform.accessibility(), app.pid).focusedWindow())
            id = focused->windowID();
    } catch (const AccessibilityError&) {
    }
    // An error, no focused window and id 0 all end here, and the stored order stays as it was.
    if (!id || *id == 0) {
        Logger::debug(
            QStringLiteral("Activated app has no focused window to touch"),
            QStringLiteral("pid=%1, name=%2").arg(app.pid).arg(app.name.isEmpty() ? QStringLiteral("?") : app.name));
        return;
    }
    if (const auto touched = m_repository.touchWindow(app.pid, *id)) send(WindowEvent::changed(*touched));
}

// Lets one scan through per 120 seconds and gathers the changes in between into one trailing scan.
// After a scan at 1000, a change at 1030 schedules the trailing one in 1000 - 1030 + 120 = 90
// seconds; another at 1050 finds it scheduled and just finishes.
void WindowTracker::spaceChangeScan(std::function<void()> finished) {
    constexpr double window = 120.0;
    const double now = uptime();
    double last = 0;
    bool scanNow = false;
    bool trailingScheduled = false;
    {
        std::lock_guard lock(m_spaceScanLock);
        // m_lastSpaceScan starts at 0, which would read as a scan at uptime 0 and hold back the
        // first one during the first 120 seconds; m_spaceScanned prevents that.
        if (!m_spaceScanned || now - m_lastSpaceScan >= window) {
            m_spaceScanned = true;
            m_lastSpaceScan = now;
            scanNow = true;
        } else if (m_trailingSpaceScan) {
            trailingScheduled = true;
        } else {
            m_trailingSpaceScan = true;
            last = m_lastSpaceScan;
        }
    }
    // The scan runs with the lock let go: it takes other boxes and asks every application.
    if (scanNow) return performFullScan(std::move(finished));
    if (trailingScheduled) {
        Logger::debug(QStringLiteral("Space-change scan rate-limited"), QStringLiteral("trailing=false"));
        return finished();
    }
    Logger::debug(QStringLiteral("Space-change scan rate-limited"), QStringLiteral("trailing=true"));
    // The wait is at least one second: a change 119.5 seconds after the last scan would otherwise
    // wait only 0.5.
    const double wait = std::max(last - now + window, 1.0);
    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(std::int64_t(wait * 1e9)), [this, alive = m_alive] {
        if (!*alive) return;
        const bool tracking = isTracking();
        {
            // Cleared also when tracking stopped meanwhile: a flag left set would keep every later
            // space change inside the window from getting its trailing scan.
            std::lock_guard lock(m_spaceScanLock);
            m_trailingSpaceScan = false;
            // The next 120 seconds are counted from the trailing scan, not from the one before it.
            if (tracking) m_lastSpaceScan = uptime();
        }
        if (tracking) performFullScan();
    });
    // Called now and not when the timer fires, so the debounce key is not held for up to two
    // minutes.
    finished();
}

void WindowTracker::handleAccessibilityEvent(const platform::AccessibilityElement& element,
                                             AccessibilityEvent::Kind kind, std::int32_t pid) {
    using Kind = AccessibilityEvent::Kind;
    if (isSkipped(pid)) return;
    const auto app = RunningApplicationResolver::lookupApplication(m_platform, pid);
    if (!app) return;
    // During the cooldown after a wake, events about creation, destruction, size and position are
    // dropped, not postponed. Focus, title, minimize and hide events still pass. Zero means no
    // cooldown is set.
    const std::int64_t cooldown = m_wakeCooldownUntil.load();
    if (cooldown != 0 && m_platform.clock().monotonicNow().count() < cooldown &&
        (kind == Kind::windowCreated || kind == Kind::windowDestroyed || kind == Kind::windowResized ||
         kind == Kind::windowMoved)) {
        Logger::debug(QStringLiteral("Suppressing AX event during wake cooldown"),
                      QStringLiteral("pid=%1, event=%2").arg(pid).arg(kindName(kind)));
        return;
    }
    const AXUIElement target(m_platform.accessibility(), element);
    // The second value is true when the element did not answer, which tells that case apart from
    // an id that was really returned.
    auto number = [&]() -> std::pair<std::uint32_t, bool> {
        const auto id = absentWhenUnanswered([&] { return target.windowID(); });
        if (!id) return {0, true};
        return {*id, false};
    };
    auto alive = m_alive;
    switch (kind) {
    case Kind::windowCreated: {
        send(WindowEvent::activity(pid));
        // Suppressions left by close are lifted before discovery is requested, so they cannot keep
        // the new window out.
        m_repository.clearSuppressions(pid);
        const platform::RunningApp target = *app;
        debounce(
            keyFor("refresh-", pid), debounceInterval,
            [this, alive, target, pid](std::function<void()> finished) {
                if (!*alive) return finished();
                discoverNewWindows(target, pid, std::move(finished));
            },
            true);
        return;
    }
    case Kind::windowDestroyed:
        send(WindowEvent::activity(pid));
        // Works from the pid alone; the destroyed element is not asked for its id.
        noteWindowDestroyed(pid);
        return;
    case Kind::windowMinimized:
    case Kind::windowRestored: {
        const bool minimized = kind == Kind::windowMinimized;
        const auto [id, failed] = number();
        // Minimizing and restoring use different keys, so an event of one kind does not merge with
        // the other.
        debounce(keyFor(minimized ? "window-minimized-" : "window-restored-", pid), debounceInterval,
                 [this, alive, id = id, failed = failed, element, pid, minimized](std::function<void()> finished) {
                     if (*alive) applyMinimizedEvent(id, failed, element, pid, minimized);
                     finished();
                 });
        return;
    }
    case Kind::windowFocused:
    case Kind::mainWindowChanged: {
        {
            std::lock_guard lock(m_focusLock);
            // Recorded before the element is asked for its id, so activationFocusCheck sees the
            // notification even if no answer comes.
            m_lastFocusNotification[pid] = uptime();
        }
        const auto [id, failed] = number();
        // No answer and id 0 are both passed on as an absent id.
        handleFocusNotification(failed || id == 0 ? std::nullopt : std::optional<std::uint32_t>(id), pid);
        return;
    }
    case Kind::windowResized:
    case Kind::windowMoved: {
        const auto [id, failed] = number();
        const auto position = absentWhenUnanswered([&] { return target.position(); });
        const auto size = absentWhenUnanswered([&] { return target.size(); });
        const auto fullScreen = absentWhenUnanswered([&] { return target.isFullScreen(); });
        // A frame needs both values, so the event is dropped if either is missing. The full-screen
        // state may be absent and is passed on as such.
        if (!position || !size) return;
        debounce(keyFor("geometry-", pid), debounceInterval,
                 [this, alive, id = id, failed = failed, element, pid, position, size,
                  fullScreen](std::function<void()> finished) {
                     if (*alive) applyGeometryEvent(id, failed, element, pid, *position, *size, fullScreen);
                     finished();
                 });
        return;
    }
    case Kind::titleChanged:
        // Carries only the pid and no element: refreshTitles works for the whole application, so
        // one run serves a burst of title changes.
        coalesce(keyFor("title-", pid), debounceInterval, [this, alive, pid](std::function<void()> finished) {
            if (*alive) refreshTitles(pid);
            finished();
        });
        return;
    case Kind::applicationHidden:
    case Kind::applicationRevealed: {
        const bool hidden = kind == Kind::applicationHidden;
        debounce(keyFor(hidden ? "app-hidden-" : "app-revealed-", pid), debounceInterval,
                 [this, alive, pid, hidden](std::function<void()> finished) {
                     if (*alive) applyOwnerHiddenEvent(pid, hidden);
                     finished();
                 });
        return;
    }
    }
}

} // namespace paneforge
