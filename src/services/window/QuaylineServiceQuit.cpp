/*
 * Quits an app a while after its last known window has gone, unless something in between shows it
 * should stay. Window events keep two maps in step, window to owner pid and pid to window ids, and
 * a disappearance that empties a pid's set starts the sequence. One delayed task refreshes the
 * app's windows, a second wait follows, and a final refresh precedes the terminate request.
 * Pending work lives in m_quit, as one task and one generation number per pid, and new windows,
 * app exit, lock, unlock and wake cancel it. Settings and session state are read again along the
 * way because they can change during the waits.
 */
#include "services/window/QuaylineService.h"

#include "services/window/ActiveWindowHider.h"
#include "services/window/NativeDockMenuReader.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <cmath>

namespace quayline {

using paneforge::CapturedWindow;
using paneforge::WindowEvent;

namespace {

void quitLog(const QString& what, const QString& details) {
    DebugLogger::log(QStringLiteral("[Quayline] lastWindowQuit ") + what, details);
}

QString pidText(std::int32_t pid) {
    return QStringLiteral("pid=") + QString::number(pid);
}

} // namespace

// Keeps the ownership maps current and turns the loss of a last window into a scheduled quit.
// Appearing and changing windows are both recorded, but only an appearance cancels a pending quit.
void QuaylineService::handleWindowEvent(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEvent::Kind::windowAppeared: {
        if (!event.window) return;
        const CapturedWindow& window = *event.window;
        recordWindowOwner(window);
        cancelPendingLastWindowQuit(window.ownerPID, QStringLiteral("window-appeared"));
        // A new window gets an overlap check whatever its bounds are. The stored bounds are what
        // later windowChanged events are compared with.
        if (SettingsStore::read(SettingsKeys::avoidDockOverlap())) {
            m_overlap.lastObservedBoundsByWindowID.insert(window.id, window.bounds);
            scheduleOverlapCheck(window.id);
        }
        return;
    }
    case WindowEvent::Kind::windowDisappeared: {
        const std::uint32_t id = event.windowID;
        // The callback runs before the owner lookup, so it also hears of windows that were never
        // recorded here.
        if (onWindowDisappeared) onWindowDisappeared(id);
        const auto owner = m_ownerPIDByWindowID.constFind(id);
        if (owner == m_ownerPIDByWindowID.constEnd()) return;
        // The pid is copied out first because removing the entry invalidates the iterator.
        const std::int32_t pid = owner.value();
        m_ownerPIDByWindowID.remove(id);
        const bool removed = removeWindowFromOwner(id, pid);
        forgetDockOverlapState(id);
        if (!removed) {
            quitLog(QStringLiteral("skipped"), QStringLiteral("context=schedule ") + pidText(pid) +
                                                   QStringLiteral(" reason=unknown-window id=") + QString::number(id));
            return;
        }
        // A pid whose set was erased yields an empty default set, so remaining is 0 and the quit
        // is scheduled. With windows 7 and 9 known, losing 7 leaves 1 and stops here; losing 9
        // afterwards goes on.
        if (const int remaining = m_windowIDsByPID.value(pid).size(); remaining > 0) {
            quitLog(QStringLiteral("skipped"), QStringLiteral("context=schedule ") + pidText(pid) +
                                                   QStringLiteral(" reason=windows-still-known count=") +
                                                   QString::number(remaining));
            return;
        }
        scheduleLastWindowQuit(pid);
        return;
    }
    case WindowEvent::Kind::windowChanged: {
        if (!event.window) return;
        const CapturedWindow& window = *event.window;
        recordWindowOwner(window);
        if (SettingsStore::read(SettingsKeys::avoidDockOverlap())) {
            const auto seen = m_overlap.lastObservedBoundsByWindowID.constFind(window.id);
            // Changes that leave the bounds alone need no new overlap check. A window not seen
            // before has no entry and falls through to be stored and checked.
            if (seen != m_overlap.lastObservedBoundsByWindowID.constEnd() && seen.value() == window.bounds) return;
            m_overlap.lastObservedBoundsByWindowID.insert(window.id, window.bounds);
            scheduleOverlapCheck(window.id);
        }
        return;
    }
    case WindowEvent::Kind::systemWoke:
        handleSystemWake();
        return;
    case WindowEvent::Kind::wakeRecoveryCompleted:
        handleWakeRecoveryCompleted();
        return;
    case WindowEvent::Kind::windowActivityDetected:
    case WindowEvent::Kind::previewCaptured:
    case WindowEvent::Kind::notificationBannerChanged:
        return;
    }
}

void QuaylineService::handleProcessEvent(const paneforge::ProcessEvent& event) {
    using Kind = paneforge::ProcessEvent::Kind;
    // The pending quit is cancelled before the process is forgotten. Once forgetProcess has
    // dropped the window ids, late disappearances of those windows find no owner and schedule
    // nothing for the dead pid.
    if (event.kind == Kind::applicationTerminated) {
        m_nativeDockMenu->invalidate(event.pid);
        cancelPendingLastWindowQuit(event.pid, QStringLiteral("app-terminated"));
        forgetProcess(event.pid);
    } else if (event.kind == Kind::applicationActivated && event.application) {
        const std::int32_t pid = event.application->pid;
        // Activating an app that has no known windows, while its quit is pending, counts as a wish
        // to keep it. The second test works because removeWindowFromOwner erases empty sets, so a
        // present key means at least one window.
        if (m_quit.pendingTasksByPID.contains(pid) && !m_windowIDsByPID.contains(pid))
            cancelPendingLastWindowQuit(pid, QStringLiteral("windowless-app-activated"));
    }
}

// Locking needs no deadline of its own, since isSessionAway suppresses quits for as long as the
// screen stays locked. Unlocking ends that, so a grace period takes over from that moment.
void QuaylineService::handleScreenLockChange(bool isLocked) {
    if (isLocked) {
        cancelAllPendingLastWindowQuits(QStringLiteral("screen-locked"));
        return;
    }
    m_quit.suppressedUntil = now() + lastWindowQuitWakeGrace;
    cancelAllPendingLastWindowQuits(QStringLiteral("screen-unlocked"));
    // The logged seconds are a fixed text and do not follow lastWindowQuitWakeGrace when that
    // constant changes.
    quitLog(QStringLiteral("unlock grace started"), QStringLiteral("graceSeconds=10.0"));
}

// Suppresses quits in two ways at once: a flag that holds until recovery is reported or times out,
// and a deadline counted from the wake. Quits already pending are dropped, not postponed.
void QuaylineService::handleSystemWake() {
    m_quit.isWakeRecoveryActive = true;
    m_quit.suppressedUntil = now() + lastWindowQuitWakeGrace;
    cancelAllPendingLastWindowQuits(QStringLiteral("system-wake"));
    quitLog(QStringLiteral("wake suppression started"), QStringLiteral("graceSeconds=10.0"));
    // A recovery whose end is never reported counts as over a minute after the wake, so quitting is
    // never held back for good.
    cancel(m_platform, m_wakeRecoveryTimeout);
    // The earlier timer has to be cancelled first. With wakes at 0 s and 40 s, the first timer
    // would otherwise clear the flag at 60 s, only 20 s into the second recovery.
    m_wakeRecoveryTimeout = after(std::chrono::seconds(60), [this] { m_quit.isWakeRecoveryActive = false; });
}

// Swaps the open-ended flag for a fresh grace period, counted from the end of recovery and not
// from the wake. The timeout is cancelled so that it cannot clear the flag of a later wake.
void QuaylineService::handleWakeRecoveryCompleted() {
    cancel(m_platform, m_wakeRecoveryTimeout);
    m_quit.isWakeRecoveryActive = false;
    m_quit.suppressedUntil = now() + lastWindowQuitWakeGrace;
    cancelAllPendingLastWindowQuits(QStringLiteral("wake-recovery-completed"));
    quitLog(QStringLiteral("wake suppression ending"), QStringLiteral("graceSeconds=10.0"));
}

// Records the windows that are already being tracked. Without this, the disappearance of one of
// them would find no owner and could not lead to a quit.
void QuaylineService::seedWindowOwners() {
    if (paneforge::Paneforge* facade = paneforge())
        for (const CapturedWindow& window : facade->allWindows())
            recordWindowOwner(window);
}

// Keeps each window under one owner. If window 7 was stored for pid 100 and now reports pid 200,
// it leaves the set of 100 before joining that of 200. Recording the same pair again changes
// nothing, and moving a window away does not schedule a quit for the old owner.
void QuaylineService::recordWindowOwner(const CapturedWindow& window) {
    const auto old = m_ownerPIDByWindowID.constFind(window.id);
    if (old != m_ownerPIDByWindowID.constEnd() && old.value() != window.ownerPID)
        removeWindowFromOwner(window.id, old.value());
    m_ownerPIDByWindowID.insert(window.id, window.ownerPID);
    m_windowIDsByPID[window.ownerPID].insert(window.id);
}

// Returns whether the window was really in the pid's set. Empty sets are erased, which other
// methods rely on when they take a present key to mean that windows are known.
bool QuaylineService::removeWindowFromOwner(std::uint32_t windowID, std::int32_t pid) {
    auto it = m_windowIDsByPID.find(pid);
    if (it == m_windowIDsByPID.end()) return false;
    const bool removed = it->remove(windowID);
    if (it->isEmpty()) m_windowIDsByPID.erase(it);
    return removed;
}

// Clears both maps and the overlap state together. Taking the set out of the map first means the
// loop works on its own copy.
void QuaylineService::forgetProcess(std::int32_t pid) {
    const QSet<std::uint32_t> ids = m_windowIDsByPID.take(pid);
    for (std::uint32_t id : ids) {
        m_ownerPIDByWindowID.remove(id);
        forgetDockOverlapState(id);
    }
}

// Numbers start at 1 for a pid without an entry, and grow while an entry remains. Because
// finishing or cancelling removes the entry and restarts the count, isStale also looks at the
// task's cancelled flag.
quint64 QuaylineService::nextLastWindowQuitGeneration(std::int32_t pid) {
    const quint64 generation = m_quit.generationsByPID.value(pid, 0) + 1;
    m_quit.generationsByPID.insert(pid, generation);
    return generation;
}

// Returns the first reason that holds back quitting, or nothing if quitting may go on. It is not
// const because it clears a deadline that has passed.
std::optional<QString> QuaylineService::lastWindowQuitSuppressionReason() {
    if (m_quit.isWakeRecoveryActive) return QStringLiteral("wake-recovery-active");
    if (isSessionAway()) return QStringLiteral("session-away");
    // An unknown idle time does not suppress. The logged value is cut to whole seconds, so an idle
    // time of 725.9 over the limit reads user-idle-725s.
    if (const std::optional<double> idle = m_platform.sessionMonitor().idleSeconds();
        idle && *idle > lastWindowQuitMaxUserIdle)
        return QStringLiteral("user-idle-%1s").arg(qint64(std::trunc(*idle)));
    if (m_quit.suppressedUntil) {
        // The deadline itself is already outside the grace period, as only earlier times suppress.
        if (now() < *m_quit.suppressedUntil) return QStringLiteral("grace-active");
        m_quit.suppressedUntil.reset();
    }
    return std::nullopt;
}

bool QuaylineService::isSessionAway() const {
    const platform::SessionMonitor& session = m_platform.sessionMonitor();
    return session.isScreenLocked() || session.isSessionAway();
}

// The first matching refusal decides the reason that gets logged. The scope is read last, so not
// even an app on the selected list gets past the checks above it.
QuaylineService::Eligibility QuaylineService::lastWindowQuitEligibility(const platform::RunningApp& app) const {
    if (!SettingsStore::read(SettingsKeys::quitAppWhenLastWindowClosed()))
        return {false, QStringLiteral("setting-disabled")};
    if (app.activationPolicy != platform::ActivationPolicy::regular)
        return {false, QStringLiteral("non-regular-activation-policy")};
    if (app.isTerminated) return {false, QStringLiteral("app-terminated")};
    // The desktop's file manager stands in for the one app that always stays.
    if (paneforge::isDesktopFileManager(app.bundleIdentifier)) return {false, QStringLiteral("finder")};
    // An app the window package does not track never had its windows counted, so losing them says
    // nothing about its last window.
    if (paneforge::Paneforge* facade = paneforge();
        facade && !app.bundleIdentifier.isEmpty() && facade->excludedBundleIdentifiers().contains(app.bundleIdentifier))
        return {false, QStringLiteral("excluded-from-tracking")};
    switch (SettingsStore::read(SettingsKeys::quitAppWhenLastWindowClosedScope())) {
    case LastWindowQuitScope::allApps:
        return {true, QStringLiteral("scope-all-apps")};
    case LastWindowQuitScope::selectedApps:
        // Without a bundle identifier an app cannot be matched to a selection, so this scope
        // refuses it. The all-apps scope accepts such an app.
        if (app.bundleIdentifier.isEmpty()) return {false, QStringLiteral("missing-bundle-id")};
        if (SettingsStore::read(SettingsKeys::quitAppWhenLastWindowClosedBundleIds()).contains(app.bundleIdentifier))
            return {true, QStringLiteral("scope-selected-apps")};
        return {false, QStringLiteral("not-in-selected-apps")};
    case LastWindowQuitScope::allAppsExcept:
        if (SettingsStore::read(SettingsKeys::quitAppWhenLastWindowClosedExcludedBundleIds())
                .contains(app.bundleIdentifier))
            return {false, QStringLiteral("in-excluded-apps")};
        return {true, QStringLiteral("scope-all-apps-except")};
    }
    return {false, QStringLiteral("setting-disabled")};
}

// Asks the window server directly instead of the tracked windows. Only normal-level windows that
// are on screen or minimized count, so panels at other levels and desktop elements do not keep an
// app running.
std::optional<QString> QuaylineService::untrackedWindowsReason(const platform::RunningApp& app) const {
    // Windows the package did not accept still are the app's windows: an app that shows one is not
    // windowless.
    for (const platform::WindowInfo& info : m_platform.windowServer().windows())
        if (info.ownerPid == app.pid && !info.isDesktopElement && info.level == platform::WindowLevel::normal &&
            (info.isOnScreen || info.isMinimized))
            return QStringLiteral("untracked-windows");
    return std::nullopt;
}

// Writes one line per decision, for example "context=schedule pid=412 bundle=nil app=Editor
// result=skip reason=missing-bundle-id". The generation is left out at the schedule step, where
// none has been assigned yet.
void QuaylineService::logEligibility(const QString& context, const platform::RunningApp& app,
                                     std::optional<quint64> generation, const Eligibility& eligibility) const {
    QString details = QStringLiteral("context=") + context + u' ' + pidText(app.pid);
    if (generation) details += QStringLiteral(" generation=") + QString::number(*generation);
    details += QStringLiteral(" bundle=") +
               (app.bundleIdentifier.isEmpty() ? QStringLiteral("nil") : app.bundleIdentifier) +
               QStringLiteral(" app=") + (app.name.isEmpty() ? QStringLiteral("nil") : app.name) +
               (eligibility.eligible ? QStringLiteral(" result=pass") : QStringLiteral(" result=skip")) +
               QStringLiteral(" reason=") + eligibility.reason;
    quitLog(QStringLiteral("eligibility"), details);
}

// Starts the first wait if quitting is enabled, not suppressed and allowed for this app. A refusal
// is final for this disappearance: nothing is queued, so a last window closed during a grace
// period leaves its app running.
void QuaylineService::scheduleLastWindowQuit(std::int32_t pid) {
    if (!SettingsStore::read(SettingsKeys::quitAppWhenLastWindowClosed())) {
        quitLog(QStringLiteral("skipped"),
                QStringLiteral("context=schedule ") + pidText(pid) + QStringLiteral(" reason=setting-disabled"));
        return;
    }
    if (const auto reason = lastWindowQuitSuppressionReason()) {
        quitLog(QStringLiteral("skipped"), pidText(pid) + QStringLiteral(" reason=") + *reason);
        return;
    }
    const std::optional<platform::RunningApp> app = runningApplication(pid);
    if (!app) {
        quitLog(QStringLiteral("skipped"),
                QStringLiteral("context=schedule ") + pidText(pid) + QStringLiteral(" reason=app-not-running"));
        return;
    }
    const Eligibility eligibility = lastWindowQuitEligibility(*app);
    logEligibility(QStringLiteral("schedule"), *app, std::nullopt, eligibility);
    if (!eligibility.eligible) return;
    const quint64 generation = nextLastWindowQuitGeneration(pid);
    // A task can still be pending here, since windowChanged records a window without cancelling
    // the quit. If that task had generation 1, the new one gets 2, and a finish call carrying 1 no
    // longer touches the new entries.
    if (const TaskHandle pending = m_quit.pendingTasksByPID.value(pid)) cancel(m_platform, pending);
    quitLog(QStringLiteral("scheduled"), pidText(pid) + QStringLiteral(" generation=") + QString::number(generation));
    // The callback needs the handle that after() has yet to return, so it captures a shared slot
    // that is filled right afterwards.
    auto holder = std::make_shared<TaskHandle>();
    const TaskHandle task = after(lastWindowQuitInitialDelay,
                                  [this, pid, generation, holder] { confirmLastWindowQuit(pid, generation, *holder); });
    *holder = task;
    m_quit.pendingTasksByPID.insert(pid, task);
}

// A step may go on only if its task exists, was not cancelled, and its generation is still the one
// stored for the pid.
bool QuaylineService::isStale(std::int32_t pid, quint64 generation, const TaskHandle& task) const {
    return !task || task->cancelled || !m_quit.generationsByPID.contains(pid) ||
           m_quit.generationsByPID.value(pid) != generation;
}

// First confirmation, run after the initial delay. Each early exit goes through
// finishLastWindowQuit so that no pending entry outlives the attempt.
void QuaylineService::confirmLastWindowQuit(std::int32_t pid, quint64 generation, TaskHandle task) {
    const QString gen = QStringLiteral(" generation=") + QString::number(generation);
    if (isStale(pid, generation, task)) return finishLastWindowQuit(pid, generation);
    if (const auto reason = lastWindowQuitSuppressionReason()) {
        quitLog(QStringLiteral("canceled"), pidText(pid) + gen + QStringLiteral(" reason=") + *reason);
        return finishLastWindowQuit(pid, generation);
    }
    const std::optional<platform::RunningApp> app = runningApplication(pid);
    if (!app) {
        quitLog(QStringLiteral("skipped"), QStringLiteral("context=pre-refresh ") + pidText(pid) + gen +
                                               QStringLiteral(" reason=app-not-running"));
        return finishLastWindowQuit(pid, generation);
    }
    const Eligibility eligibility = lastWindowQuitEligibility(*app);
    logEligibility(QStringLiteral("pre-refresh"), *app, generation, eligibility);
    if (!eligibility.eligible) return finishLastWindowQuit(pid, generation);
    paneforge::Paneforge* facade = paneforge();
    if (!facade) return finishLastWindowQuit(pid, generation);
    // The refresh and the wait can outlast the service, so their callbacks hold a QPointer, which
    // turns null when the object is destroyed, and test it before any use.
    QPointer<QuaylineService> self(this);
    facade->trackApplication(*app, [self, pid, generation, task, gen] {
        if (!self) return;
        paneforge::Paneforge* facade = self->paneforge();
        // Counted inside the callback, after the refresh, and from the package's windows rather
        // than m_windowIDsByPID, so a window whose event did not arrive can still stop the quit.
        const int count = facade ? int(facade->windowsForPID(pid).size()) : 0;
        if (count > 0) {
            quitLog(QStringLiteral("skipped"),
                    pidText(pid) + gen + QStringLiteral(" reason=windows-remain count=") + QString::number(count));
            return self->finishLastWindowQuit(pid, generation);
        }
        // The pending task stays the same through the second wait, so cancelling it reaches the wait.
        task->token =
            self->m_platform.scheduler().scheduleAfter(lastWindowQuitConfirmationDelay, [self, pid, generation, task] {
                // A cancel that came during the refresh or the wait is caught here. No finish call
                // is needed, because the cancelling code has already removed or replaced the
                // entries for this pid.
                if (!self || task->cancelled) return;
                self->confirmLastWindowQuitAgain(pid, generation, task);
            });
    });
}

// Second and last confirmation. It repeats the staleness and suppression checks, refreshes the
// windows again and, if there are still none, sends the terminate request from the callback.
void QuaylineService::confirmLastWindowQuitAgain(std::int32_t pid, quint64 generation, TaskHandle task) {
    const QString gen = QStringLiteral(" generation=") + QString::number(generation);
    if (isStale(pid, generation, task)) return finishLastWindowQuit(pid, generation);
    if (const auto reason = lastWindowQuitSuppressionReason()) {
        quitLog(QStringLiteral("canceled"), pidText(pid) + gen + QStringLiteral(" reason=") + *reason);
        return finishLastWindowQuit(pid, generation);
    }
    const std::optional<platform::RunningApp> app = runningApplication(pid);
    paneforge::Paneforge* facade = paneforge();
    if (!app || !facade) return finishLastWindowQuit(pid, generation);
    QPointer<QuaylineService> self(this);
    const platform::RunningApp target = *app;
    facade->trackApplication(target, [self, pid, generation, task, gen, target] {
        if (!self) return;
        // Checked again because a window may have appeared, or the screen been locked, while the
        // refresh was running.
        if (self->isStale(pid, generation, task)) return self->finishLastWindowQuit(pid, generation);
        paneforge::Paneforge* facade = self->paneforge();
        const int count = facade ? int(facade->windowsForPID(pid).size()) : 0;
        if (count > 0) {
            quitLog(QStringLiteral("skipped"),
                    pidText(pid) + gen + QStringLiteral(" reason=windows-returned count=") + QString::number(count));
            return self->finishLastWindowQuit(pid, generation);
        }
        const std::optional<platform::RunningApp> current = self->runningApplication(pid);
        // The app is looked up afresh, and the earlier copy serves only to fill the log line if it
        // has gone. A missing app is then forced to ineligible, which is what makes the later uses
        // of *current valid.
        Eligibility eligibility = self->lastWindowQuitEligibility(current.value_or(target));
        if (!current) eligibility = {false, QStringLiteral("app-terminated")};
        if (eligibility.eligible)
            if (auto untracked = self->untrackedWindowsReason(*current)) eligibility = {false, *untracked};
        self->logEligibility(QStringLiteral("pre-terminate"), current.value_or(target), generation, eligibility);
        if (!eligibility.eligible) return self->finishLastWindowQuit(pid, generation);
        const QString label =
            current->bundleIdentifier.isEmpty() ? self->bundleKeyOf(*current) : current->bundleIdentifier;
        // Bring back windows parked off every space, then ask politely; never a forced kill.
        ActiveWindowHider::restoreWindows(self->m_platform, pid);
        // The result is only logged. The attempt ends either way, so an app that stays open is not
        // asked again until it loses its last known window anew.
        const bool delivered = self->m_platform.workspace().terminate(pid);
        quitLog(QStringLiteral("terminating"),
                pidText(pid) + gen + QStringLiteral(" bundle=") + label +
                    (delivered ? QStringLiteral(" result=true") : QStringLiteral(" result=false")));
        self->finishLastWindowQuit(pid, generation);
    });
}

// Clears the entries only for the generation that is still stored, so an outdated attempt with a
// different number leaves a newer one in place. The contains test keeps the default of 0 from
// passing as a stored number.
void QuaylineService::finishLastWindowQuit(std::int32_t pid, quint64 generation) {
    if (m_quit.generationsByPID.value(pid, 0) != generation || !m_quit.generationsByPID.contains(pid)) return;
    m_quit.pendingTasksByPID.remove(pid);
    m_quit.generationsByPID.remove(pid);
}

// Runs for every window that appears, so it stays silent when nothing was pending. The generation
// goes as well, which makes a callback already under way stale.
void QuaylineService::cancelPendingLastWindowQuit(std::int32_t pid, const QString& reason) {
    const TaskHandle task = m_quit.pendingTasksByPID.take(pid);
    m_quit.generationsByPID.remove(pid);
    if (!task) return;
    cancel(m_platform, task);
    quitLog(QStringLiteral("canceled"), pidText(pid) + QStringLiteral(" reason=") + reason);
}

void QuaylineService::cancelAllPendingLastWindowQuits(const QString& reason) {
    // Counted before the maps are cleared, for the log line below.
    const qsizetype count = m_quit.pendingTasksByPID.size();
    // as_const keeps the loop from detaching the shared Qt container.
    for (const TaskHandle& task : std::as_const(m_quit.pendingTasksByPID))
        cancel(m_platform, task);
    m_quit.pendingTasksByPID.clear();
    m_quit.generationsByPID.clear();
    if (count > 0)
        quitLog(QStringLiteral("canceled pending tasks"),
                QStringLiteral("reason=") + reason + QStringLiteral(" count=") + QString::number(count));
}

} // namespace quayline
