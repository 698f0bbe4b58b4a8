/*
 * Keeps the repository in step with the running applications and sends out what changed as window
 * events. Process and accessibility events are moved to the Accessibility queue; discoveries and
 * validations that question an application run on that application's own queue. Their results go
 * through the repository, whose change reports publishChanges() turns into events. debounce() and
 * coalesce() thin out bursts, and retries are limited by attempt counts. Work handed to queues and
 * timers captures m_alive and tests it first, since it may run after the tracker has gone. After a
 * wake, a probe decides when the full scan starts.
 */
#include "paneforge/tracking/WindowTracker.h"

#include "core/FreedMemoryRelease.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/AccessibilityWatcher.h"
#include "paneforge/AccessibilityWatcherManager.h"
#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/WindowEnumerator.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace paneforge {

namespace {
using namespace std::chrono_literals;

// Bounds the probing after a wake: once this much delay has been spent, the scan runs even if the
// probe never succeeded.
constexpr auto wakeCooldown = 15s;
// With delays of 1, 2, 4, 8 and 16 seconds, the last attempt comes about 31 seconds after the
// first failure.
constexpr int maxWatcherAttempts = 5;

// "1.0 seconds", "15.0 seconds".
QString durationText(std::chrono::nanoseconds duration) {
    return QStringLiteral("%1 seconds").arg(QString::number(platform::seconds(duration), 'f', 1));
}

// Fractions are kept down to a nanosecond: 0.5 becomes 500,000,000 ns.
std::chrono::nanoseconds seconds(double value) {
    return std::chrono::nanoseconds(std::int64_t(value * 1e9));
}

// Runs the operations one after another, then `finished`.
void runInOrder(std::shared_ptr<QList<WindowTracker::AsyncOperation>> operations, qsizetype index,
                std::function<void()> finished) {
    // Each operation gets a callback that starts the next one, so an operation that never calls it
    // holds up the rest and `finished` too. An empty list finishes at once. The list is shared, so
    // it lives as long as a callback still refers to it.
    if (index >= operations->size()) return finished();
    (*operations)[index]([operations, index, finished] { runInOrder(operations, index + 1, finished); });
}
} // namespace

WindowTracker::WindowTracker(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_processWatcher(platform)
    , m_axQueue(QStringLiteral("com.paneforge.ax"), platform.scheduler())
    , m_notificationCenterWatcherQueue(QStringLiteral("com.paneforge.notificationcenter-watcher"), platform.scheduler())
    , m_wakeRecoveryQueue(QStringLiteral("com.paneforge.wake-recovery"), platform.scheduler())
    , m_repository(platform)
    , m_discovery(platform, m_repository)
    , m_manipulation(platform) {
    // Qt has to know the type before it can carry it as a signal argument across threads in a
    // queued connection.
    qRegisterMetaType<paneforge::WindowEvent>();
    // The repository calls this without its lock held. That matters here, because
    // schedulePreviewPurge() asks holdsPreviews(), which takes that lock.
    m_repository.setPreviewStoredHandler([this, alive = m_alive] {
        if (*alive) schedulePreviewPurge();
    });
    m_manipulation.setTouch([this, alive = m_alive](std::uint32_t id, std::int32_t pid) {
        if (*alive) touchAndPublish(id, pid);
    });
}

WindowTracker::~WindowTracker() {
    // The order counts: first no new work from events, then running discoveries are cancelled,
    // then m_alive turns false so that queued work returns early, and only then are the queues
    // waited for. Waiting before that would run the backlog in full.
    stop();
    {
        // Queued discovery work of unfinished tracks ends without asking the applications again.
        std::lock_guard lock(m_inFlightLock);
        for (auto& [pid, track] : m_inFlightTracks)
            if (track.cancel) track.cancel->cancel();
    }
    m_alive->store(false);
    // The wait has a limit of 30 seconds, so an application that never answers cannot hold up the
    // end for good.
    m_axQueue.waitIdle(std::chrono::seconds(30));
    // Discovery under way on an application's queue still reads its windows through the platform, which may end
    // right after the tracker.
    m_discovery.waitIdle(std::chrono::seconds(30));
}

double WindowTracker::uptime() const {
    return m_platform.clock().monotonicSeconds();
}

// Queues the work to the thread this object lives in. It never runs inline, not even when called
// from that thread, so callers may still hold a lock.
void WindowTracker::onMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Lifecycle

void WindowTracker::start() {
    // The exchange makes a second start() without a stop() between them do nothing, so signals are
    // not connected twice.
    if (m_isTracking.exchange(true)) return;
    Logger::info(QStringLiteral("Starting window tracking"));
    // Set up before the first watcher is attached and before the first scan.
    platform::AccessibilityElement systemWide = m_platform.accessibility().systemWideElement();
    m_platform.accessibility().setMessagingTimeout(systemWide, 2.0f);

    // Handled off the main thread: attaching a watcher asks the application, which may not answer.
    m_subscriptions.append(
        connect(&m_processWatcher, &ProcessWatcher::events, this, [this, alive = m_alive](const ProcessEvent& event) {
            m_axQueue.async([this, alive, event] {
                if (*alive) handleProcessEvent(event);
            });
        }));
    {
        std::lock_guard lock(m_managerLock);
        m_watcherManager =
            std::make_unique<AccessibilityWatcherManager>(m_platform.accessibility(), m_platform.scheduler());
        m_subscriptions.append(connect(
            m_watcherManager.get(), &AccessibilityWatcherManager::eventOccurred, this,
            [this, alive = m_alive](std::int32_t pid, const AccessibilityEvent& event) {
                // The connection is direct, so this runs on whichever thread emits the event; it
                // only queues the work and returns.
                m_axQueue.async([this, alive, pid, event] {
                    // An event still queued when tracking stopped makes no work.
                    if (*alive && isTracking()) handleAccessibilityEvent(event.element, event.kind, pid);
                });
            },
            Qt::DirectConnection));
    }
    // The watcher outlives the repository while the tracker is taken down.
    m_processWatcher.setIsTrackedPID(
        [this, alive = m_alive](pid_t pid) { return alive->load() && m_repository.hasEntry(pid); });

    const QList<platform::RunningApp> apps = ProcessWatcher::runningRegularApplications(m_platform);
    Logger::debug(QStringLiteral("Found running applications"), QStringLiteral("count=%1").arg(apps.size()));
    // Stored before the scan begins, since trackApplication() looks up excluded pids first and
    // gives them an empty entry without asking the application.
    if (!excludedBundleIDs().isEmpty()) m_repository.setExcludedPIDs(computeExcludedPIDs(apps));
    QList<std::int32_t> toWatch;
    for (const platform::RunningApp& app : apps) {
        // Skipped applications get an entry too: the test given to the process watcher above
        // answers from hasEntry().
        m_repository.ensureEntry(app.pid);
        if (!isSkipped(app.pid)) toWatch.append(app.pid);
    }
    m_axQueue.async([this, alive = m_alive, toWatch] {
        for (std::int32_t pid : toWatch) {
            // Tested before each pid, because attaching one watcher can take long and tracking may
            // stop meanwhile.
            if (!*alive || !isTracking()) return;
            setUpWatcher(pid, QStringLiteral("startup"));
        }
    });
    watchNotificationCenter();
    installWakeObserver();
    schedulePreviewPurge();
    // Every window found now gets the time it was found: the window in front is the one last used, or the
    // switcher's first press would take the user back to it.
    performFullScan([this, alive = m_alive] {
        m_axQueue.async([this, alive] {
            if (!*alive || !isTracking()) return;
            if (const auto front = m_platform.workspace().frontmostApplication()) touchFocusedWindow(*front);
        });
    });
}

void WindowTracker::stop() {
    // Only the call that turns the flag off goes on, so stop() can be called again, as the
    // destructor does.
    if (!m_isTracking.exchange(false)) return;
    Logger::info(QStringLiteral("Stopping window tracking"));
    ++m_wakeRecoveryGeneration; // a running recovery ends without event
    m_wakeCooldownUntil.store(0);
    {
        std::lock_guard lock(m_previewPurgeLock);
        // Cancelled under the same lock that the timer's own callback takes before it resets the
        // timer.
        if (m_previewPurgeTimer) m_platform.scheduler().cancel(*m_previewPurgeTimer);
        m_previewPurgeTimer.reset();
    }
    for (const QMetaObject::Connection& subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    // The manager is moved out under the lock and stopped without it, so a slow stop does not
    // block threads that only want to see whether there is a manager. From here on they find none.
    std::unique_ptr<AccessibilityWatcherManager> manager;
    {
        std::lock_guard lock(m_managerLock);
        manager = std::move(m_watcherManager);
    }
    if (manager) manager->stopAll();
    if (m_notificationCenterWatcher) m_notificationCenterWatcher->stop();
    m_notificationCenterWatcher.reset();
    removeWakeObserver();
    // Timers are cancelled before the pending operations are cleared, since it is the timers that
    // lead to the operations being taken.
    cancelDebouncedTasks();
    cancelCoalescedTasks();
    {
        std::lock_guard lock(m_pendingLock);
        m_pendingOperations.clear();
    }
    {
        std::lock_guard lock(m_burstLock);
        m_destroyBurstState.clear();
    }
    {
        std::lock_guard lock(m_retryLock);
        m_watchRetryAttempts.clear();
    }
}

// Scans

void WindowTracker::performFullScan(std::function<void()> done) {
    Logger::info(QStringLiteral("Performing full window scan"));
    const auto started = m_platform.clock().monotonicNow();
    const QList<platform::RunningApp> apps = ProcessWatcher::runningRegularApplications(m_platform);
    // One scan value is taken here and passed to each application's discovery, as they all belong
    // to the same pass over the shared content.
    const WindowDiscovery::Scan scan = m_discovery.beginScan();
    // The applications are tracked only from this callback, once the shared content has been
    // refreshed.
    m_discovery.refreshSharedContent([this, alive = m_alive, apps, started, done, scan] {
        if (!*alive) return;
        // Applications are tracked side by side, a few at a time: one that stops answering holds
        // up only its own slot, never the others'.
        WindowDiscovery::concurrentCompactMap<platform::RunningApp, int>(
            apps, WindowDiscovery::concurrency, TaskCancellation::make(),
            [this, alive, scan](const platform::RunningApp& app, std::function<void(std::optional<int>)> one) {
                // `one` has to be called on each path: it gives back the slot. A path without the
                // call would keep one of the few slots occupied and the scan would never complete.
                if (!*alive) return one(std::nullopt);
                trackApplication(
                    app, [one](QList<CapturedWindow>) { one(0); }, scan);
            },
            [this, alive, apps, started, done](QList<int>) {
                // If the tracker has gone, `done` is not called; callers cannot count on it for
                // cleaning up.
                if (!*alive) return;
                const double elapsed = double((m_platform.clock().monotonicNow() - started).count()) / 1e6;
                Logger::info(QStringLiteral("Full scan complete"),
                             QStringLiteral("duration=%1ms, apps=%2").arg(elapsed, 0, 'f', 1).arg(apps.size()));
                // Dropped only after the last application has reported, as the discoveries of this
                // scan may use it until then.
                m_discovery.clearSharedContent();
                if (done) done();
            });
    });
}

// The checks go from cheap to costly, and those that return early ask the application nothing.
// After them the pid gets an entry and a watcher, then a discovery, whose result is merged and
// purified on the application's queue. `done` gets the windows found, or an empty list if the
// track was skipped or cancelled.
void WindowTracker::trackApplication(const platform::RunningApp& app, WindowsDone done, WindowDiscovery::Scan scan) {
    // An empty function is replaced, so that the paths below can call `done` without testing it.
    if (!done) done = [](QList<CapturedWindow>) {};
    const std::int32_t pid = app.pid;
    if (app.isTerminated) {
        Logger::debug(QStringLiteral("Skipping track of terminated app"), QStringLiteral("pid=%1").arg(pid));
        return done({});
    }
    // An ignored pid gets no entry, while an excluded one, just below, gets an empty one.
    if (m_repository.ignoredPIDs().contains(pid)) return done({});
    if (m_repository.excludedPIDs().contains(pid)) {
        m_repository.ensureEntry(pid);
        return done({});
    }
    // An application can start after the excluded pids were computed, so its bundle identifier is
    // checked again here. Recording the pid makes the next call end at the check above. An empty
    // identifier never counts as excluded.
    if (excludedBundleIDs().contains(app.bundleIdentifier) && !app.bundleIdentifier.isEmpty()) {
        m_repository.excludePID(pid);
        m_repository.ensureEntry(pid);
        Logger::debug(QStringLiteral("Excluded app resolved at track time, skipping AX"),
                      QStringLiteral("pid=%1, bundleID=%2").arg(pid).arg(app.bundleIdentifier));
        return done({});
    }
    const QString name = app.name.isEmpty() ? QStringLiteral("Unknown") : app.name;
    const int policy = int(app.activationPolicy);
    if (app.activationPolicy != platform::ActivationPolicy::regular) {
        // The list is read before the entry is removed, because the ids are needed afterwards for
        // the events.
        const QList<CapturedWindow> stored = m_repository.windows(pid);
        if (!stored.isEmpty()) {
            Logger::debug(QStringLiteral("App no longer .regular, purging"),
                          QStringLiteral("pid=%1, name=%2, policy=%3").arg(pid).arg(name).arg(policy));
            m_repository.removeEntries(pid);
            for (const CapturedWindow& window : stored)
                send(WindowEvent::disappeared(window.id));
        }
        return done({});
    }
    m_repository.ensureEntry(pid);
    // The watcher is attached before the windows are read, so that a window opened during the
    // discovery can still be reported as an event.
    setUpWatcher(pid, QStringLiteral("trackApplication"));

    CancelToken cancel = TaskCancellation::make();
    quint64 serial = 0;
    {
        std::lock_guard lock(m_inFlightLock);
        // At most one track per pid is current: a newer one cancels the token of the older and
        // takes its slot.
        auto& slot = m_inFlightTracks[pid];
        if (slot.cancel) slot.cancel->cancel();
        serial = m_nextTrackSerial++;
        slot = {cancel, serial};
    }
    // Each way out of the track goes through here, so the slot is freed and `done` is called. The
    // serial guards the slot: if track 4 was replaced by track 5, the late finish of 4 finds
    // serial 5 and leaves it alone.
    auto finish = [this, alive = m_alive, pid, serial, done](QList<CapturedWindow> windows) {
        if (*alive) {
            std::lock_guard lock(m_inFlightLock);
            auto it = m_inFlightTracks.find(pid);
            if (it != m_inFlightTracks.end() && it->second.serial == serial) m_inFlightTracks.erase(it);
        }
        done(std::move(windows));
    };
    Logger::debug(QStringLiteral("Tracking application"),
                  QStringLiteral("pid=%1, name=%2, policy=%3").arg(pid).arg(name).arg(policy));
    // Has to be read before the discovery starts. Read later, it would be higher than the stamp of
    // a minimize made during the discovery, and store() would overwrite that flag with the older
    // reading.
    const quint64 readSince = m_repository.stateSerial();
    m_discovery.discover(
        app, cancel,
        [this, alive = m_alive, pid, name, cancel, finish, readSince](WindowDiscovery::Result result) {
            if (!*alive || cancel->isCancelled()) return finish({});
            // The purge asks the application about each window: on its own queue, never the caller's thread.
            m_discovery.queue(pid)->async([this, alive, pid, name, cancel, finish, result, readSince] {
                // Tested again, as the tracker may have ended or a newer track may have begun
                // while this waited in the queue.
                if (!*alive) return finish({});
                if (cancel->isCancelled()) return finish({});
                // Merge first, then purify. store() only adds and changes records; purify() then
                // tests those that the discovery did not confirm.
                publishChanges(m_repository.store(pid, windowset::fromList(result.windows), readSince));
                // purify() returns the remaining set but no report, so the ids are compared around
                // it to learn which windows went.
                const QSet<std::uint32_t> before = windowset::ids(m_repository.windows(pid));
                m_repository.purify(pid, result.confirmedIDs);
                const QSet<std::uint32_t> after = windowset::ids(m_repository.windows(pid));
                for (std::uint32_t id : before - after)
                    send(WindowEvent::disappeared(id));
                Logger::info(QStringLiteral("Application tracked"),
                             QStringLiteral("pid=%1, name=%2, windows=%3").arg(pid).arg(name).arg(after.size()));
                // Passes on what this discovery found, not the stored set, which may hold further
                // windows from earlier ones.
                finish(result.windows);
            });
        },
        std::move(scan));
}

// May be called again for the same pid: an existing watcher counts as attached. Success forgets
// earlier failures, so a later failure starts again at the shortest delay.
void WindowTracker::setUpWatcher(std::int32_t pid, const QString& reason) {
    if (isSkipped(pid)) return;
    bool attached = false;
    {
        std::lock_guard lock(m_managerLock);
        // There is no manager before start() and after stop(), and then no retry is scheduled
        // either.
        if (!m_watcherManager) return;
        attached = m_watcherManager->isWatching(pid) || m_watcherManager->watch(pid);
    }
    if (!attached) {
        Logger::debug(QStringLiteral("AX watcher setup deferred"),
                      QStringLiteral("pid=%1, reason=%2").arg(pid).arg(reason));
        // Called after the manager's lock is let go, since the retry uses a lock of its own and
        // the two are not held together.
        scheduleWatcherRetry(pid);
        return;
    }
    std::lock_guard lock(m_retryLock);
    m_watchRetryAttempts.erase(pid);
}

// Sends appearances, then removals, then changes. Callers pass the report only after the
// repository has let go of its lock, so a receiver may query the repository.
void WindowTracker::publishChanges(const ChangeReport& report) {
    for (const CapturedWindow& window : report.added)
        send(WindowEvent::appeared(window));
    for (std::uint32_t id : report.removed)
        send(WindowEvent::disappeared(id));
    for (const CapturedWindow& window : report.modified)
        send(WindowEvent::changed(window));
}

void WindowTracker::schedulePreviewPurge() {
    std::lock_guard lock(m_previewPurgeLock);
    // One timer at a time: a picture stored while one is pending waits for that timer.
    // holdsPreviews() takes the cache lock while the purge lock is held, and the timer's callback
    // below takes them in the same order; the reverse order in one place could deadlock.
    if (m_previewPurgeTimer || !isTracking() || !m_repository.holdsPreviews()) return;
    // An idle dock does not wake for it: the purge is pending only while a picture is held.
    const double wait = std::max(30.0, m_repository.previewCacheDuration());
    // Example: with a cache duration of 30 the timer comes after 30 seconds, with 120 after 120,
    // and with 5 still after 30.
    m_previewPurgeTimer = m_platform.scheduler().scheduleAfter(seconds(wait), [this, alive = m_alive] {
        if (!*alive) return;
        int expired = 0;
        bool held = false;
        {
            std::lock_guard purgeLock(m_previewPurgeLock);
            // The timer has fired, so its handle is cleared first; otherwise the test at the top
            // of schedulePreviewPurge() would block each later purge.
            m_previewPurgeTimer.reset();
            if (!isTracking()) return;
            std::lock_guard lock(m_repository.cacheLock());
            expired = m_repository.expirePreviews(m_platform.clock().wallNow());
            // The variant without a lock, as the cache lock is held here.
            held = m_repository.lockedHoldsPreviews();
        }
        // The windows' pictures were among the largest allocations of their panel; malloc keeps their pages.
        if (expired > 0) quayline::FreedMemoryRelease::soon(m_platform.scheduler());
        // Pictures too young to expire are left for another round. Called outside the block,
        // because it takes the purge lock itself.
        if (held) schedulePreviewPurge();
    });
}

void WindowTracker::installWakeObserver() {
    // Drops an earlier connection first, so a wake is not handled twice.
    removeWakeObserver();
    m_wakeObserver =
        connect(&m_platform.sessionMonitor(), &platform::SessionMonitor::didWake, this, [this] { handleWake(); });
}

void WindowTracker::removeWakeObserver() {
    if (m_wakeObserver) disconnect(m_wakeObserver);
    m_wakeObserver = {};
}

void WindowTracker::watchNotificationCenter() {
    std::optional<std::int32_t> pid;
    for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
        if (app.bundleIdentifier == QLatin1String("com.apple.notificationcenterui")) {
            pid = app.pid;
            break;
        }
    if (!pid) {
        Logger::debug(QStringLiteral("NotificationCenter UI not found"));
        return;
    }
    // Creating the watcher asks another process, so it has a queue of its own and cannot hold up
    // the Accessibility queue.
    m_notificationCenterWatcherQueue.async([this, alive = m_alive, pid = *pid] {
        if (!*alive || !isTracking()) return;
        std::shared_ptr<AccessibilityWatcher::WorkQueue> work;
        {
            std::lock_guard lock(m_managerLock);
            // Shares the manager's work queue. Without a manager there is no queue, and no watcher
            // is created.
            if (m_watcherManager) work = m_watcherManager->workQueue();
        }
        auto watcher = work ? AccessibilityWatcher::create(m_platform.accessibility(), pid, work) : nullptr;
        if (!watcher) {
            Logger::debug(QStringLiteral("NotificationCenter UI not watchable"), QStringLiteral("pid=%1").arg(pid));
            return;
        }
        // The member that holds the watcher is set on the tracker's thread. If the tracker has
        // ended by then, the watcher is stopped, since nobody else would do it.
        onMainThread([this, alive, watcher, pid] {
            if (*alive)
                adoptNotificationCenterWatcher(watcher, pid);
            else
                watcher->stop();
        });
    });
}

void WindowTracker::adoptNotificationCenterWatcher(std::shared_ptr<AccessibilityWatcher> watcher, std::int32_t pid) {
    // At most one: a later one is dropped.
    if (!isTracking() || m_notificationCenterWatcher) {
        watcher->stop();
        return;
    }
    m_notificationCenterWatcher = watcher;
    Logger::debug(QStringLiteral("Watching NotificationCenter UI"), QStringLiteral("pid=%1").arg(pid));
    m_subscriptions.append(connect(
        watcher.get(), &AccessibilityWatcher::eventOccurred, this,
        [this](const AccessibilityEvent& event) { handleNotificationCenterEvent(event); }, Qt::DirectConnection));
}

// Only a window created or destroyed counts as a banner change; other kinds are ignored.
void WindowTracker::handleNotificationCenterEvent(const AccessibilityEvent& event) {
    if (event.kind != AccessibilityEvent::Kind::windowCreated &&
        event.kind != AccessibilityEvent::Kind::windowDestroyed)
        return;
    // Every request of a quiet period runs, but they report one change.
    m_bannerChangePending.store(true);
    debounce(QStringLiteral("notification-banner"), 300ms, [this, alive = m_alive](std::function<void()> finished) {
        // The exchange lets the first operation that runs send the event; the others find the flag
        // false and merely finish. An event that comes later sets it again.
        if (*alive && m_bannerChangePending.exchange(false)) send(WindowEvent::bannerChanged());
        finished();
    });
}

// Deferred work

void WindowTracker::debounce(const QString& key, std::chrono::nanoseconds interval, AsyncOperation operation,
                             bool leading) {
    {
        // The operation is added before the task is looked up. The early return for a leading run
        // relies on that: a run that has not taken its operations yet is certain to find this one.
        std::lock_guard lock(m_pendingLock);
        m_pendingOperations[key].append(std::move(operation));
    }
    const quint64 generation = ++m_debounceGeneration;
    CancelToken cancel = TaskCancellation::make();
    std::lock_guard lock(m_debouncedLock);
    // Each new request replaces the timer but keeps the operations gathered so far. Example: with
    // 300 ms and requests at 0, 100 and 200 ms, nothing runs until 500 ms, and then all three run
    // in order.
    if (auto it = m_debouncedTasks.find(key); it != m_debouncedTasks.end()) {
        // A leading run that has not taken its operations yet takes this one along.
        if (it->second.leadingPending && it->second.leadingPending->load()) return;
        // Both are needed: the token stops a callback that has already left the timer, the
        // scheduler call stops one that has not. The entry stays in the map, so the test for a
        // leading run below still sees the key as busy.
        it->second.cancel->cancel();
        m_platform.scheduler().cancel(it->second.timer);
    }
    std::chrono::nanoseconds delay = interval;
    std::shared_ptr<std::atomic<bool>> leadingPending;
    // Nothing pending for the key: run now; requests made once it runs wait for the quiet period.
    if (leading && !m_debouncedTasks.count(key)) {
        delay = std::chrono::nanoseconds::zero();
        leadingPending = std::make_shared<std::atomic<bool>>(true);
    }
    auto& task = m_debouncedTasks[key];
    task.cancel = cancel;
    // Tells this task from a later one under the same key when it comes to removing the entry.
    task.generation = generation;
    task.leadingPending = leadingPending;
    task.timer =
        m_platform.scheduler().scheduleAfter(delay, [this, alive = m_alive, key, generation, cancel, leadingPending] {
            if (!*alive) return;
            runDebouncedOperations(key, generation, cancel, leadingPending);
        });
}

void WindowTracker::runDebouncedOperations(const QString& key, quint64 generation, CancelToken cancel,
                                           std::shared_ptr<std::atomic<bool>> leadingPending) {
    // A replaced run leaves the pending operations where they are, for the task that replaced it.
    if (cancel->isCancelled()) return removeDebouncedTask(key, generation);
    // Everything queued on the Accessibility queue before now runs first.
    m_axQueue.async([this, alive = m_alive, key, generation, cancel, leadingPending] {
        if (!*alive) return;
        if (cancel->isCancelled()) return removeDebouncedTask(key, generation);
        auto operations = std::make_shared<QList<AsyncOperation>>();
        {
            // The flag is cleared under the lock that guards the operations, in the same step as
            // they are taken. A request added after that cannot mistake this run for one that will
            // still pick it up.
            std::lock_guard lock(m_pendingLock);
            if (leadingPending) leadingPending->store(false);
            auto it = m_pendingOperations.find(key);
            if (it != m_pendingOperations.end()) {
                *operations = std::move(it->second);
                m_pendingOperations.erase(it);
            }
        }
        // The entry stays until the last operation has finished, so a leading request made
        // meanwhile waits for the quiet period.
        runInOrder(operations, 0, [this, alive, key, generation] {
            if (*alive) removeDebouncedTask(key, generation);
        });
    });
}

// Does nothing if a newer task has taken the key: its generation differs, and its timer must stay
// known so that it can be cancelled.
void WindowTracker::removeDebouncedTask(const QString& key, quint64 generation) {
    std::lock_guard lock(m_debouncedLock);
    auto it = m_debouncedTasks.find(key);
    if (it != m_debouncedTasks.end() && it->second.generation == generation) m_debouncedTasks.erase(it);
}

void WindowTracker::cancelDebouncedTasks() {
    std::map<QString, DebouncedTask> tasks;
    {
        std::lock_guard lock(m_debouncedLock);
        // Swapped out under the lock and cancelled without it, so the lock is not held while the
        // scheduler is called.
        tasks.swap(m_debouncedTasks);
    }
    for (auto& [key, task] : tasks) {
        task.cancel->cancel();
        m_platform.scheduler().cancel(task.timer);
    }
}

// Unlike debounce(), further requests do not push the run back. Example: with 100 ms and requests
// at 0, 10 and 20 ms, the operation runs at 100 ms, and once more about 100 ms after it has
// finished, for the other two.
void WindowTracker::coalesce(const QString& key, std::chrono::nanoseconds interval, AsyncOperation operation) {
    CancelToken cancel;
    {
        std::lock_guard lock(m_coalescedLock);
        if (m_coalescedTasks.count(key)) {
            std::lock_guard followUps(m_followUpLock);
            // Only the key is noted and the new operation is dropped: the follow-up repeats the
            // first one. Operations under one key therefore have to be interchangeable.
            m_coalescedFollowUps.insert(key);
            return;
        }
        cancel = TaskCancellation::make();
        auto& task = m_coalescedTasks[key];
        task.cancel = cancel;
        task.timer =
            m_platform.scheduler().scheduleAfter(interval, [this, alive = m_alive, key, interval, operation, cancel] {
                if (!*alive) return;
                m_axQueue.async([this, alive, key, interval, operation, cancel] {
                    if (!*alive) return;
                    // Runs once the operation says it is done. Until then the key stays taken, so
                    // an operation that never calls back blocks its key until the tasks are
                    // cancelled.
                    auto afterwards = [this, alive, key, interval, operation, cancel] {
                        if (!*alive) return;
                        bool followUp = false;
                        {
                            std::lock_guard followUps(m_followUpLock);
                            followUp = m_coalescedFollowUps.remove(key);
                        }
                        {
                            std::lock_guard lock(m_coalescedLock);
                            auto it = m_coalescedTasks.find(key);
                            // The token identifies the task: after a cancel, the key may already
                            // belong to a newer one.
                            if (it != m_coalescedTasks.end() && it->second.cancel == cancel) m_coalescedTasks.erase(it);
                        }
                        // The entry has to be gone by now, or coalesce() would only note another
                        // follow-up instead of starting a timer. A cancelled task starts none.
                        if (followUp && !cancel->isCancelled()) coalesce(key, interval, operation);
                    };
                    if (cancel->isCancelled()) return afterwards();
                    operation(afterwards);
                });
            });
    }
}

void WindowTracker::cancelCoalescedTasks() {
    {
        std::lock_guard followUps(m_followUpLock);
        // The follow-ups are cleared and this lock let go before the other is taken. coalesce()
        // takes them nested, tasks first, so holding this one while waiting for the other could
        // deadlock.
        m_coalescedFollowUps.clear();
    }
    std::map<QString, DebouncedTask> tasks;
    {
        std::lock_guard lock(m_coalescedLock);
        tasks.swap(m_coalescedTasks);
    }
    for (auto& [key, task] : tasks) {
        task.cancel->cancel();
        m_platform.scheduler().cancel(task.timer);
    }
}

// Counts the failures of a pid and tries again later on the Accessibility queue. The count is kept
// when it gives up, so a further failure ends here at once until a successful setUpWatcher()
// erases it.
void WindowTracker::scheduleWatcherRetry(std::int32_t pid) {
    int attempt = 0;
    {
        std::lock_guard lock(m_retryLock);
        auto it = m_watchRetryAttempts.find(pid);
        attempt = it == m_watchRetryAttempts.end() ? 1 : it->second + 1;
        if (attempt > maxWatcherAttempts) {
            Logger::warning(QStringLiteral("AX watcher setup abandoned after %1 attempts").arg(maxWatcherAttempts),
                            QStringLiteral("pid=%1").arg(pid));
            return;
        }
        m_watchRetryAttempts[pid] = attempt;
    }
    // Attempts 1 to 5 wait 1, 2, 4, 8 and 16 seconds.
    m_axQueue.asyncAfter(seconds(std::pow(2.0, attempt - 1)), [this, alive = m_alive, pid, attempt] {
        if (!*alive || !isTracking()) return;
        {
            std::lock_guard lock(m_managerLock);
            if (!m_watcherManager) return;
        }
        // A retry that has nothing left to do forgets the pid's attempts.
        const auto clearAttempts = [this, pid] {
            std::lock_guard retry(m_retryLock);
            m_watchRetryAttempts.erase(pid);
        };
        if (isSkipped(pid)) return clearAttempts();
        // Looked up again, as the application may have ended during the delay.
        const auto app = RunningApplicationResolver::lookupApplication(m_platform, pid);
        if (!app || app->isTerminated) return clearAttempts();
        // The bundle identifier may be known only now. Excluding the pid before removing its entry
        // keeps a store() in between from bringing the windows back.
        if (!app->bundleIdentifier.isEmpty() && excludedBundleIDs().contains(app->bundleIdentifier)) {
            m_repository.excludePID(pid);
            m_repository.removeEntries(pid);
            clearAttempts();
            Logger::debug(QStringLiteral("Excluded app resolved at watch retry, skipping AX"),
                          QStringLiteral("pid=%1, bundleID=%2").arg(pid).arg(app->bundleIdentifier));
            return;
        }
        // Two answers are kept apart: a watcher attached by someone else needs no refresh, one
        // attached here does.
        bool watched = false;
        bool attached = false;
        {
            std::lock_guard lock(m_managerLock);
            if (!m_watcherManager) return;
            watched = m_watcherManager->isWatching(pid);
            if (!watched) attached = m_watcherManager->watch(pid);
        }
        // One box at a time: the attempts are cleared once the manager's lock is let go.
        if (watched) {
            std::lock_guard retry(m_retryLock);
            m_watchRetryAttempts.erase(pid);
            return;
        }
        // Goes round again with the next higher count, and ends there once the limit is passed.
        if (!attached) return scheduleWatcherRetry(pid);
        Logger::info(QStringLiteral("AX watcher attached on retry"),
                     QStringLiteral("pid=%1, attempt=%2").arg(pid).arg(attempt));
        {
            std::lock_guard retry(m_retryLock);
            m_watchRetryAttempts.erase(pid);
        }
        const platform::RunningApp target = *app;
        // Events were not delivered while no watcher was attached, so the windows are read once
        // more. The key holds the pid, so refreshes of other applications are not merged with this
        // one.
        debounce(QStringLiteral("refresh-%1").arg(pid), debounceInterval,
                 [this, alive, target](std::function<void()> finished) {
                     if (!*alive) return finished();
                     trackApplication(target, [finished](QList<CapturedWindow>) { finished(); });
                 });
    });
}

// For applications that showed no windows yet. Attempt 0 waits 3 seconds, attempt 1 waits 8, and
// attempt 2 ends the series.
void WindowTracker::scheduleDiscoveryRetry(const platform::RunningApp& app, int attempt) {
    if (attempt > 1) return;
    const double delay = attempt == 0 ? 3.0 : 8.0;
    m_axQueue.asyncAfter(seconds(delay), [this, alive = m_alive, app, attempt] {
        if (*alive) retryDiscovery(app, app.pid, attempt);
    });
}

void WindowTracker::retryDiscovery(const platform::RunningApp& app, std::int32_t pid, int attempt) {
    if (!isTracking()) return;
    const auto current = RunningApplicationResolver::lookupApplication(m_platform, pid);
    // Ends as soon as the pid has windows from another path, or when the application is gone.
    if (!current || current->isTerminated || !m_repository.windows(pid).isEmpty()) return;
    trackApplication(app, [this, alive = m_alive, app, attempt](QList<CapturedWindow> windows) {
        // The chain goes on only while the result is empty. A skipped or cancelled track also
        // gives an empty list, so it uses up an attempt too.
        if (*alive && windows.isEmpty()) scheduleDiscoveryRetry(app, attempt + 1);
    });
}

void WindowTracker::discoverNewWindows(const platform::RunningApp& app, std::int32_t pid,
                                       std::function<void()> finished) {
    // Taken before the discovery begins, for the same reason as in trackApplication().
    const quint64 readSince = m_repository.stateSerial();
    m_discovery.discoverNew(app, TaskCancellation::make(),
                            [this, alive = m_alive, pid, finished, readSince](QList<CapturedWindow> windows) {
                                if (!*alive) return finished();
                                // With nothing new there is no store() and no event. Nor is
                                // anything removed on this path, as no purify() follows.
                                if (!windows.isEmpty()) {
                                    publishChanges(m_repository.store(pid, windowset::fromList(windows), readSince));
                                    Logger::debug(QStringLiteral("New windows discovered"),
                                                  QStringLiteral("pid=%1, count=%2").arg(pid).arg(windows.size()));
                                }
                                finished();
                            });
}

namespace {
// The stored window the event is about: by number when the lookup worked, else by element.
CapturedWindow* findEventWindow(WindowSet& set, std::uint32_t windowID, bool lookupFailed,
                                const platform::AccessibilityElement& element) {
    // A number that matches no stored window falls through to the search by element. The pointer
    // leads into `set`, so it is valid only inside the update() body that owns that set.
    if (!lookupFailed)
        for (CapturedWindow& window : set)
            if (window.id == windowID) return &window;
    for (CapturedWindow& window : set)
        if (window.axElement == element) return &window;
    return nullptr;
}
} // namespace

// Goes through update(), which stamps the change, so a discovery begun before the event cannot set
// the old flag again. If no window matches, the set stays as it is and there is nothing to
// publish.
void WindowTracker::applyMinimizedEvent(std::uint32_t windowID, bool lookupFailed,
                                        const platform::AccessibilityElement& element, std::int32_t pid,
                                        bool minimized) {
    publishChanges(m_repository.update(pid, [&](WindowSet& set) {
        if (CapturedWindow* window = findEventWindow(set, windowID, lookupFailed, element))
            window->isMinimized = minimized;
    }));
}

// Hiding concerns the whole application, so each of its windows is marked. update() stamps only
// those whose flag really changes.
void WindowTracker::applyOwnerHiddenEvent(std::int32_t pid, bool hidden) {
    publishChanges(m_repository.update(pid, [&](WindowSet& set) {
        for (CapturedWindow& window : set)
            window.isOwnerHidden = hidden;
    }));
}

void WindowTracker::applyGeometryEvent(std::uint32_t windowID, bool lookupFailed,
                                       const platform::AccessibilityElement& element, std::int32_t pid,
                                       QPointF position, QSizeF size, std::optional<bool> fullScreen) {
    const QRectF bounds(position, size);
    // Resolved before update(), whose body runs under the repository's lock.
    const auto display = m_discovery.resolveOwningDisplay(bounds);
    publishChanges(m_repository.update(pid, [&](WindowSet& set) {
        CapturedWindow* window = findEventWindow(set, windowID, lookupFailed, element);
        if (!window) return;
        window->bounds = bounds;
        // An empty value means the state is not known, and the stored flag stays.
        if (fullScreen) window->isFullscreen = *fullScreen;
        window->owningDisplayID = display;
    }));
}

// Reads the titles from a copy of the set without the lock, as each read asks the application, and
// then writes them in one short update.
void WindowTracker::refreshTitles(std::int32_t pid) {
    QHash<std::uint32_t, std::optional<QString>> titles;
    for (const CapturedWindow& window : m_repository.windows(pid)) {
        try {
            titles.insert(window.id, AXUIElement(m_platform.accessibility(), window.axElement).title());
        } catch (const AccessibilityError&) {
            // The application did not answer: the stored title stays.
        }
    }
    // Matched by id, because the set may have changed during the reads: a window that has gone is
    // not brought back, and a new one has no title here and keeps its own.
    publishChanges(m_repository.update(pid, [&](WindowSet& set) {
        for (CapturedWindow& window : set)
            if (auto it = titles.constFind(window.id); it != titles.cend() && *it) window.title = *it;
    }));
}

void WindowTracker::handleFocusNotification(std::optional<std::uint32_t> windowID, std::int32_t pid) {
    if (!windowID) return;
    // touchWindow() returns nothing for a window that is not stored, and then no event is sent.
    if (const auto touched = m_repository.touchWindow(pid, *windowID)) send(WindowEvent::changed(*touched));
}

std::pair<std::chrono::milliseconds, int> WindowTracker::nextDestroyInterval(std::int32_t pid) {
    std::lock_guard lock(m_burstLock);
    const double now = uptime();
    auto it = m_destroyBurstState.find(pid);
    // A new state starts with a count of 0 and the current time, so the branch for a quick event
    // raises it to 1 and leaves the interval at its shortest.
    if (it == m_destroyBurstState.end())
        it = m_destroyBurstState.emplace(pid, DestroyBurstState{now, destroyBurstInitialInterval, 0}).first;
    DestroyBurstState& state = it->second;
    // A quick burst waits 50, 100, 200, 400, then 800 ms; a quiet spell starts again from the shortest.
    if (now - state.lastEventTime > destroyBurstResetAfter) {
        state.currentInterval = destroyBurstInitialInterval;
        state.eventCount = 1;
    } else {
        state.eventCount += 1;
        // Doubles from the second event on and stops at the maximum, so the wait cannot grow
        // without end.
        if (state.eventCount >= 2) state.currentInterval = std::min(state.currentInterval * 2, destroyBurstMaxInterval);
    }
    state.lastEventTime = now;
    return {state.currentInterval, state.eventCount};
}

// The growing interval goes into a debounce, so while windows close in quick succession the check
// keeps moving back, and one validation covers them all.
void WindowTracker::noteWindowDestroyed(std::int32_t pid) {
    const auto [interval, count] = nextDestroyInterval(pid);
    if (count >= 3)
        Logger::debug(QStringLiteral("Destroy burst tapering"),
                      QStringLiteral("pid=%1, interval=%2 seconds, events=%3")
                          .arg(pid)
                          .arg(std::chrono::duration<double>(interval).count())
                          .arg(count));
    scheduleDestroyValidation(pid, interval, 0);
}

void WindowTracker::scheduleDestroyValidation(std::int32_t pid, std::chrono::nanoseconds interval, int attempt) {
    // The key is the pid alone, not the attempt: a new destroy event replaces a waiting retry,
    // though the operations of both still run.
    debounce(QStringLiteral("window-destroyed-%1").arg(pid), interval,
             [this, alive = m_alive, pid, attempt](std::function<void()> finished) {
                 if (!*alive) return finished();
                 handleWindowsDestroyed(pid, attempt, std::move(finished));
             });
}

void WindowTracker::handleWindowsDestroyed(std::int32_t pid, int attempt, std::function<void()> finished) {
    // The validation asks the application: on its own discovery queue.
    m_discovery.queue(pid)->async([this, alive = m_alive, pid, attempt, finished] {
        if (!*alive) return finished();
        validateDestroyedWindows(pid, attempt);
        finished();
    });
}

// Asks the application about its stored windows and removes those clearly gone. Windows without an
// answer are kept and checked again later. Runs on the discovery queue, because the questions can
// block.
void WindowTracker::validateDestroyedWindows(std::int32_t pid, int attempt) {
    const auto boolText = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const std::optional<platform::RunningApp> app = RunningApplicationResolver::lookupApplication(m_platform, pid);
    if (!app) return;
    Logger::debug(QStringLiteral("Destroy handler fired"),
                  QStringLiteral("pid=%1, attempt=%2, policy=%3, terminated=%4, hidden=%5")
                      .arg(pid)
                      .arg(attempt)
                      .arg(int(app->activationPolicy))
                      .arg(boolText(app->isTerminated), boolText(app->isHidden)));
    // Returns before any window is questioned, so nothing is removed while the application is
    // hidden.
    if (app->isHidden) {
        Logger::debug(QStringLiteral("Skipping destroy — app is hidden"), QStringLiteral("pid=%1").arg(pid));
        return;
    }
    const QList<CapturedWindow> windows = m_repository.windows(pid);
    // std::all_of is true for an empty list, so emptiness is tested first; without that, an
    // application with no stored windows would end here.
    if (!windows.isEmpty() &&
        std::all_of(windows.cbegin(), windows.cend(), [](const CapturedWindow& w) { return w.isMinimized; })) {
        Logger::debug(QStringLiteral("Skipping destroy — all windows minimized"),
                      QStringLiteral("pid=%1, count=%2").arg(pid).arg(windows.size()));
        return;
    }
    if (app->isTerminated || app->activationPolicy != platform::ActivationPolicy::regular) {
        Logger::debug(QStringLiteral("App terminated or no longer .regular during destroy, purging all"),
                      QStringLiteral("pid=%1").arg(pid));
        const QList<CapturedWindow> purged = m_repository.windows(pid);
        m_repository.removeEntries(pid);
        for (const CapturedWindow& window : purged)
            send(WindowEvent::disappeared(window.id));
        return;
    }
    const WindowEnumerator enumerator(m_platform);
    std::map<std::uint32_t, platform::AccessibilityElement> invalid;
    int unresponsive = 0;
    for (const CapturedWindow& window : windows) {
        const AXUIElement element(m_platform.accessibility(), window.axElement);
        // Three answers: gone, still there, or empty when it could not be learnt. Only a clear
        // "gone" marks the window for removal.
        const std::optional<bool> gone = enumerator.isWindowGone(element, window.isMinimized, window.isOwnerHidden);
        if (!gone)
            ++unresponsive;
        else if (*gone)
            invalid.insert_or_assign(window.id, window.axElement);
    }
    if (unresponsive > 0) {
        if (attempt >= maxDestroyValidationAttempt) {
            Logger::debug(QStringLiteral("Destroy validation gave up, keeping unresponsive windows"),
                          QStringLiteral("pid=%1, windows=%2").arg(pid).arg(unresponsive));
        } else {
            Logger::debug(QStringLiteral("Destroy validation deferred, app unresponsive"),
                          QStringLiteral("pid=%1, windows=%2, attempt=%3").arg(pid).arg(unresponsive).arg(attempt + 1));
            // The windows found gone are still removed below; the retry is for those that did not
            // answer. `attempt` rises each time, so the retries end at the limit.
            scheduleDestroyValidation(pid, destroyValidationRetryDelay, attempt + 1);
        }
    }
    if (invalid.empty()) return;
    // The set may have changed since it was copied, so the element has to match too: a window
    // rediscovered under the same id with another element stays.
    const ChangeReport report = m_repository.update(pid, [&](WindowSet& set) {
        for (auto it = set.begin(); it != set.end();) {
            const auto noted = invalid.find(it->id);
            if (noted != invalid.end() && noted->second == it->axElement)
                it = set.erase(it);
            else
                ++it;
        }
    });
    Logger::debug(QStringLiteral("Filtered invalid windows"),
                  QStringLiteral("pid=%1, removed=%2").arg(pid).arg(report.removed.size()));
    publishChanges(report);
}

// The order matters: the new generation ends an older recovery, the waiting work is dropped, the
// watchers are restarted, and only then does the probing begin. The full scan waits until an
// application answers again.
void WindowTracker::handleWake() {
    if (!isTracking()) return;
    send(WindowEvent::woke());
    Logger::info(QStringLiteral("System wake detected, starting canary-gated recovery"));
    // A new generation cancels the recovery of an earlier wake.
    const quint64 generation = ++m_wakeRecoveryGeneration;
    // Holds the end of the cooldown on the monotonic clock. finishWakeRecovery() and stop() set it
    // back to 0.
    m_wakeCooldownUntil.store((m_platform.clock().monotonicNow() + wakeCooldown).count());
    // The work queued before the sleep is dropped, not run.
    cancelDebouncedTasks();
    // The tasks are cancelled before the operations are cleared, as in stop().
    cancelCoalescedTasks();
    {
        std::lock_guard lock(m_pendingLock);
        m_pendingOperations.clear();
    }
    {
        std::lock_guard lock(m_burstLock);
        m_destroyBurstState.clear();
    }
    rearmWatchers();
    scheduleWakeCanary(generation, 0s, 1s);
}

void WindowTracker::rearmWatchers() {
    {
        std::lock_guard lock(m_managerLock);
        if (m_watcherManager) m_watcherManager->restartAll();
    }
    // This member is adopted on the tracker's thread and has no lock, so call this function from
    // that thread.
    if (m_notificationCenterWatcher) m_notificationCenterWatcher->restart();
}

// Asked again after each change of thread, since a stop() or another wake may have come in
// between; a recovery that is out of date simply ends.
bool WindowTracker::wakeRecoveryCurrent(quint64 generation) const {
    return isTracking() && m_wakeRecoveryGeneration.load() == generation;
}

// Probes with doubling delays. From 0 elapsed and a delay of 1 second, the probes come at 1, 3, 7
// and 15 seconds. `elapsed` adds up the delays only, not the time that the probes themselves take.
void WindowTracker::scheduleWakeCanary(quint64 generation, std::chrono::nanoseconds elapsed,
                                       std::chrono::nanoseconds delay) {
    m_platform.scheduler().scheduleAfter(delay, [this, alive = m_alive, generation, elapsed, delay] {
        if (!*alive || !wakeRecoveryCurrent(generation)) return;
        // The canary waits on another application: never on the main thread.
        m_wakeRecoveryQueue.async([this, alive, generation, elapsed = elapsed + delay, delay] {
            if (!*alive || !wakeRecoveryCurrent(generation)) return;
            const bool responds = finderHasAccessibleWindow(m_platform);
            onMainThread([this, alive, generation, elapsed, delay, responds] {
                if (!*alive || !wakeRecoveryCurrent(generation)) return;
                const QString after = durationText(elapsed);
                if (responds) {
                    Logger::info(QStringLiteral("AX canary passed after %1, performing full scan").arg(after));
                    return finishWakeRecovery(generation);
                }
                Logger::debug(QStringLiteral("AX canary failed after %1, backing off").arg(after),
                              QStringLiteral("nextDelay=%1").arg(durationText(delay * 2)));
                // The next delay is cut to what is left of the cooldown: at 7 seconds, 8 doubled
                // from 4 just fits the remaining 8. At 15 the test fails, and the scan starts
                // without a positive probe.
                if (elapsed < wakeCooldown)
                    return scheduleWakeCanary(generation, elapsed,
                                              std::min<std::chrono::nanoseconds>(delay * 2, wakeCooldown - elapsed));
                Logger::warning(QStringLiteral("AX canary never passed within %1, scanning anyway")
                                    .arg(durationText(wakeCooldown)));
                finishWakeRecovery(generation);
            });
        });
    });
}

void WindowTracker::finishWakeRecovery(quint64 generation) {
    performFullScan([this, alive = m_alive, generation] {
        // The scan can end on another thread, and the watcher restart below belongs on the
        // tracker's own.
        onMainThread([this, alive, generation] {
            if (!*alive || !wakeRecoveryCurrent(generation)) return;
            // Restarted a second time, now that the scan is through, and before the recovery is
            // announced, so that receivers of the event find the watchers renewed.
            rearmWatchers();
            m_wakeCooldownUntil.store(0);
            send(WindowEvent::recovered());
        });
    });
}

} // namespace paneforge
