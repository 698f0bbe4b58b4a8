/*
 * Keeps per-application window and badge state objects and tells them when to bump their version
 * counters. Window events are gathered into pending sets and handled in one flush, which refreshes
 * badges and bumps the window states concerned. Badge reads run as blocks on m_badgeQueue, work
 * from lists copied beforehand, and go back through onMain before they touch the state maps or
 * flags. Badges are read by a repeating timer when the store uses dock tiles, and by pushed change
 * notices otherwise. Turning tracking off clears the store behind the queued reads, and a system
 * wake pauses the timer until recovery completes.
 */
#include "paneforge/facade/Paneforge.h"

#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"

#include <QDir>

#include <cmath>

namespace paneforge {

namespace {
QString setText(const QStringList& items) {
    return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// QSet has no defined iteration order, so the values are sorted to give the same log text for the
// same set. Sorting happens on the numbers, not the text: {30, 9} gives "[9, 30]". An empty set
// gives "[]".
QString pidSetText(const QSet<int32_t>& pids) {
    QList<int32_t> sorted(pids.begin(), pids.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList items;
    for (const int32_t pid : sorted)
        items.append(QString::number(pid));
    return setText(items);
}

QString stringSetText(const QSet<QString>& strings) {
    QStringList items(strings.begin(), strings.end());
    items.sort();
    return setText(items);
}

// Works on the text alone: it drops "." and "..", doubled separators and a trailing slash, but
// does not resolve symbolic links. Paths must pass through here before they serve as badge keys,
// or the same bundle written two ways would miss its state.
QString standardizedPath(const QString& path) {
    return QDir::cleanPath(path);
}
} // namespace

// Per-application states

AppWindowState* Paneforge::appState(std::int32_t pid) {
    // One state per pid: later calls return the same pointer, so holders of a state all see the
    // same version bumps.
    if (AppWindowState* state = m_appStates.value(pid)) return state;
    auto* state = new AppWindowState(pid, m_tracker->repository(), m_badgeStore, this);
    m_appStates.insert(pid, state);
    return state;
}

// Falls back to the application's own pid when trackedPID has no answer, so the caller still gets
// a state.
AppWindowState* Paneforge::appStateForApplication(const platform::RunningApp& app) {
    return appState(trackedPID(app).value_or(app.pid));
}

AppBadgeState* Paneforge::badgeState(const QString& bundleIdentifier) {
    const AppBadgeLookup lookup = AppBadgeLookup::identifier(bundleIdentifier);
    if (AppBadgeState* state = m_badgeStates.value(lookup)) return state;
    auto* state = new AppBadgeState(bundleIdentifier, std::nullopt, lookup, m_badgeStore, this);
    // Stored before the refresh is requested, because the refresh finds the state to bump through
    // this map.
    m_badgeStates.insert(lookup, state);
    refreshBadgeForBundleIdentifier(bundleIdentifier);
    return state;
}

// Keyed by cleaned path, so "/Apps/A.app/" and "/Apps/A.app" share one state. A state made here is
// separate from one made by identifier for the same application, which is why badge changes are
// reported under both keys.
AppBadgeState* Paneforge::badgeState(const QUrl& bundleURL) {
    const QString path = standardizedPath(bundleURL.toLocalFile());
    const QUrl standardized = QUrl::fromLocalFile(path);
    const AppBadgeLookup lookup = AppBadgeLookup::path(path);
    if (AppBadgeState* state = m_badgeStates.value(lookup)) return state;
    // The bundle's identifier, as the running application of that bundle tells it.
    std::optional<QString> identifier;
    for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
        if (!app.bundlePath.isEmpty() && standardizedPath(app.bundlePath) == path && !app.bundleIdentifier.isEmpty()) {
            identifier = app.bundleIdentifier;
            break;
        }
    auto* state = new AppBadgeState(identifier, standardized, lookup, m_badgeStore, this);
    m_badgeStates.insert(lookup, state);
    refreshBadgeForBundleURL(standardized);
    return state;
}

QList<AXUIElement> Paneforge::nativeDockTileElements(const QString& bundleIdentifier) {
    Paneforge* facade = shared();
    // Yields an empty list when there is no shared facade.
    return facade ? facade->m_badgeStore.dockTileElements(bundleIdentifier) : QList<AXUIElement>{};
}

void Paneforge::bumpAllWindowStates() {
    for (AppWindowState* state : std::as_const(m_appStates))
        state->bumpWindowVersion();
}

// Keys without a state are skipped, as value() gives null for them. The paths must already be in
// the cleaned form used for the map keys.
void Paneforge::bumpBadgeStates(const QSet<QString>& bundleIdentifiers, const QSet<QString>& bundlePaths) {
    for (const QString& identifier : bundleIdentifiers)
        if (AppBadgeState* state = m_badgeStates.value(AppBadgeLookup::identifier(identifier)))
            state->bumpBadgeVersion();
    for (const QString& path : bundlePaths)
        if (AppBadgeState* state = m_badgeStates.value(AppBadgeLookup::path(path))) state->bumpBadgeVersion();
}

// The window version is bumped at once, while the badge version follows later and only if the
// queued read reports a change.
void Paneforge::invalidateApplication(std::int32_t pid) {
    refreshBadge(pid);
    if (AppWindowState* state = m_appStates.value(pid)) state->bumpWindowVersion();
}

// Once the window has left the repository its owner can't be found, so every window state is
// bumped instead, and no badge is read.
void Paneforge::invalidateWindow(std::uint32_t windowID) {
    if (const auto window = m_tracker->repository().window(windowID))
        invalidateApplication(window->ownerPID);
    else
        bumpAllWindowStates();
}

// Window-event bookkeeping

void Paneforge::handleWindowEvent(const WindowEvent& event) {
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
    case Kind::windowAppeared: {
        // The window's owner takes precedence; the event's own pid is used only when the event
        // carries no window.
        const std::int32_t pid = event.window ? event.window->ownerPID : event.pid;
        cancelLaunchTimeout(pid);
        removeLaunching(pid);
        m_pendingTrackedRefresh = true;
        m_pendingPIDInvalidations.insert(pid);
        scheduleBookkeepingFlush();
        return;
    }
    case Kind::windowDisappeared:
        m_pendingTrackedRefresh = true;
        // Only the ID is noted here; the owner is looked up at flush time.
        m_pendingWindowInvalidations.insert(event.windowID);
        scheduleBookkeepingFlush();
        return;
    case Kind::windowChanged:
        m_pendingTrackedRefresh = true;
        m_pendingPIDInvalidations.insert(event.window ? event.window->ownerPID : event.pid);
        scheduleBookkeepingFlush();
        return;
    case Kind::windowActivityDetected:
        return;
    case Kind::previewCaptured:
        // A new preview leaves the set of tracked applications alone, so no tracked refresh is
        // requested.
        m_pendingWindowInvalidations.insert(event.windowID);
        scheduleBookkeepingFlush();
        return;
    case Kind::systemWoke:
        handleSystemWoke();
        return;
    case Kind::notificationBannerChanged:
        handleNotificationBannerChanged();
        return;
    case Kind::wakeRecoveryCompleted:
        handleWakeRecoveryCompleted();
        return;
    }
}

// Ten events before the flush cause one flush: the first sets the flag and the others only add to
// the pending sets.
void Paneforge::scheduleBookkeepingFlush() {
    if (m_bookkeepingFlushScheduled) return;
    m_bookkeepingFlushScheduled = true;
    onMain([this] { flushBookkeeping(); });
}

void Paneforge::flushBookkeeping() {
    // Cleared first, so that an event arriving from the work below can schedule a flush of its
    // own.
    m_bookkeepingFlushScheduled = false;
    if (m_pendingTrackedRefresh) {
        m_pendingTrackedRefresh = false;
        refreshTrackedApplications();
        updateWindowedApplicationPIDs();
    }
    // The sets are emptied as they are taken, so anything added during this flush is kept for the
    // next one.
    QSet<std::int32_t> pids = std::exchange(m_pendingPIDInvalidations, {});
    const QSet<std::uint32_t> windowIDs = std::exchange(m_pendingWindowInvalidations, {});
    // A window no longer stored may have been any app's: every state is bumped, once however many went together.
    bool unowned = false;
    for (const std::uint32_t id : windowIDs) {
        if (const auto window = m_tracker->repository().window(id))
            pids.insert(window->ownerPID);
        else
            unowned = true;
    }
    if (unowned) bumpAllWindowStates();
    // The window bump is skipped when all states were bumped above. With pending pid 10, window 7
    // owned by pid 10 and window 8 gone, every state is bumped once and pid 10 still gets its
    // badge read.
    for (const std::int32_t pid : std::as_const(pids)) {
        refreshBadge(pid);
        if (AppWindowState* state = m_appStates.value(pid); state && !unowned) state->bumpWindowVersion();
    }
}

// Badge work

QList<std::int32_t> Paneforge::badgePIDs() const {
    QList<std::int32_t> pids = m_trackedApplicationPIDs;
    for (auto it = m_appStates.cbegin(); it != m_appStates.cend(); ++it)
        if (!pids.contains(it.key())) pids.append(it.key());
    return pids;
}

QList<QString> Paneforge::badgeBundleIdentifiers() const {
    QList<QString> identifiers;
    for (auto it = m_badgeStates.cbegin(); it != m_badgeStates.cend(); ++it)
        if (it.key().kind == AppBadgeLookup::Kind::bundleIdentifier) identifiers.append(it.key().value);
    return identifiers;
}

QList<QUrl> Paneforge::badgeBundleURLs() const {
    QList<QUrl> urls;
    for (auto it = m_badgeStates.cbegin(); it != m_badgeStates.cend(); ++it)
        if (it.key().kind == AppBadgeLookup::Kind::bundlePath) urls.append(QUrl::fromLocalFile(it.key().value));
    return urls;
}

void Paneforge::applyBadgeChanges(const DockBadgeRefreshChanges& changes) {
    for (const int32_t pid : changes.pids)
        if (AppWindowState* state = m_appStates.value(pid)) state->bumpBadgeVersion();
    bumpBadgeStates(changes.bundleIdentifiers, changes.bundlePaths);
}

void Paneforge::refreshBadges() {
    if (!m_badgeTrackingEnabled) return;
    // A poll that comes due while the last one is still running is dropped, not queued, so slow
    // reads can't pile up.
    if (m_badgeRefreshInFlight) {
        Logger::debug(QStringLiteral("Badge poll skipped, refresh in flight"));
        return;
    }
    m_badgeRefreshInFlight = true;
    const QList<std::int32_t> pids = badgePIDs();
    const QList<QString> identifiers = badgeBundleIdentifiers();
    const QList<QUrl> urls = badgeBundleURLs();
    m_badgeQueue->async([this, pids, identifiers, urls] {
        const DockBadgeRefreshChanges changes = m_badgeStore.refresh(pids, identifiers, urls);
        if (!changes.isEmpty())
            Logger::debug(QStringLiteral("Badge poll found changes"),
                          QStringLiteral("pids=") + pidSetText(changes.pids) + QStringLiteral(" bundleIdentifiers=") +
                              stringSetText(changes.bundleIdentifiers) + QStringLiteral(" bundlePaths=") +
                              stringSetText(changes.bundlePaths));
        onMain([this, changes] {
            m_badgeRefreshInFlight = false;
            // Tracking may have been turned off while the read ran, so this is checked again; the
            // in-flight flag is cleared either way, or polling would stay blocked.
            if (m_badgeTrackingEnabled) applyBadgeChanges(changes);
        });
    });
}

void Paneforge::badgeSourceChanged(const QString& applicationID) {
    // Tiles are polled; pushed badges are read when they change.
    if (!m_badgeTrackingEnabled || m_badgeStore.usesDockTiles() || applicationID.isEmpty()) return;
    // Noted even while a refresh is running: its completion sees the non-empty set and starts
    // another pass.
    m_pushedBadgeApplications.insert(applicationID);
    if (!m_pushedBadgeRefreshInFlight) refreshPushedBadges();
}

void Paneforge::refreshPushedBadges() {
    m_pushedBadgeRefreshInFlight = true;
    const QSet<QString> applications = std::exchange(m_pushedBadgeApplications, {});
    // The processes as they are now: a copy that started since the last refresh has its badge too.
    const QList<std::int32_t> pids = badgePIDs();
    const QList<QString> identifiers = badgeBundleIdentifiers();
    const QList<QUrl> urls = badgeBundleURLs();
    m_badgeQueue->async([this, applications, pids, identifiers, urls] {
        const DockBadgeRefreshChanges changes = m_badgeStore.refreshApplications(applications, pids, identifiers, urls);
        onMain([this, changes] {
            m_pushedBadgeRefreshInFlight = false;
            if (!m_badgeTrackingEnabled) {
                m_pushedBadgeApplications.clear();
                return;
            }
            applyBadgeChanges(changes);
            // Changes that arrived meanwhile are taken together: if B and C report while A is
            // being read, one further pass handles both.
            if (!m_pushedBadgeApplications.isEmpty()) refreshPushedBadges();
        });
    });
}

void Paneforge::refreshBadge(std::int32_t pid) {
    if (!m_badgeTrackingEnabled) return;
    m_badgeQueue->async([this, pid] {
        // Nothing is resolved, logged or bumped unless the store reports a change.
        if (!m_badgeStore.refreshBadgeForPID(pid)) return;
        std::optional<QString> identifier;
        std::optional<QString> path;
        // The pid is translated into identifier and path so that badge states kept under either
        // key are bumped along with the window state. If the application can't be resolved, only
        // the window state is bumped.
        if (const auto app = RunningApplicationResolver::application(m_platform, pid)) {
            if (!app->bundleIdentifier.isEmpty()) identifier = app->bundleIdentifier;
            if (!app->bundlePath.isEmpty()) path = standardizedPath(app->bundlePath);
        }
        Logger::debug(QStringLiteral("Badge changed"), QStringLiteral("pid=%1").arg(pid));
        onMain([this, pid, identifier, path] {
            if (!m_badgeTrackingEnabled) return;
            if (AppWindowState* state = m_appStates.value(pid)) state->bumpBadgeVersion();
            if (identifier)
                if (AppBadgeState* state = m_badgeStates.value(AppBadgeLookup::identifier(*identifier)))
                    state->bumpBadgeVersion();
            if (path)
                if (AppBadgeState* state = m_badgeStates.value(AppBadgeLookup::path(*path))) state->bumpBadgeVersion();
        });
    });
}

void Paneforge::refreshBadgeForBundleIdentifier(const QString& bundleIdentifier) {
    if (!m_badgeTrackingEnabled) return;
    m_badgeQueue->async([this, bundleIdentifier] {
        if (!m_badgeStore.refreshBadgeForBundleIdentifier(bundleIdentifier)) return;
        Logger::debug(QStringLiteral("Badge changed"), QStringLiteral("bundleIdentifier=") + bundleIdentifier);
        onMain([this, bundleIdentifier] {
            if (!m_badgeTrackingEnabled) return;
            if (AppBadgeState* state = m_badgeStates.value(AppBadgeLookup::identifier(bundleIdentifier)))
                state->bumpBadgeVersion();
        });
    });
}

void Paneforge::refreshBadgeForBundleURL(const QUrl& bundleURL) {
    if (!m_badgeTrackingEnabled) return;
    // The key is built the same way as in badgeState, so the completion finds the state stored
    // there.
    const AppBadgeLookup lookup = AppBadgeLookup::path(standardizedPath(bundleURL.toLocalFile()));
    m_badgeQueue->async([this, bundleURL, lookup] {
        if (!m_badgeStore.refreshBadgeForBundleURL(bundleURL)) return;
        Logger::debug(QStringLiteral("Badge changed"), lookup.description());
        onMain([this, lookup] {
            if (!m_badgeTrackingEnabled) return;
            if (AppBadgeState* state = m_badgeStates.value(lookup)) state->bumpBadgeVersion();
        });
    });
}

// Polling

void Paneforge::startBadgePolling() {
    if (!m_badgeTrackingEnabled) return;
    // Cancels any running timer first, so that a second start doesn't leave two chains of ticks.
    // It also drops a pending resume after wake.
    stopBadgePollTimer(true);
    // Badges that the source pushes need no timer: each change is read when the source tells it.
    if (m_badgeStore.usesDockTiles()) {
        Logger::debug(QStringLiteral("Badge polling started"));
        scheduleBadgePollTick();
    }
    // Done with or without a timer, so the first read doesn't wait for an interval to pass.
    refreshBadges();
}

void Paneforge::scheduleBadgePollTick() {
    // NaN and anything below one second become one second: 0.25 gives 1.0, while 2.5 is kept and
    // becomes 2,500,000,000 nanoseconds.
    const double interval = std::isnan(m_badgePollInterval) || m_badgePollInterval < 1.0 ? 1.0 : m_badgePollInterval;
    std::weak_ptr<bool> alive = m_alive;
    m_badgePollTimer =
        m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(qint64(interval * 1e9)), [this, alive] {
            // The alive token is tested first, because members may not be touched once the facade
            // is gone. An empty timer means polling was stopped after this tick was already due.
            if (alive.expired() || !m_badgePollTimer) return;
            // Each tick arms the next one itself, before the refresh, so a skipped refresh doesn't
            // end the polling.
            scheduleBadgePollTick();
            refreshBadges();
        });
}

void Paneforge::stopBadgePolling() {
    stopBadgePollTimer(true);
}

// The flag is kept only for the pause at wake, where the stop is meant to be undone; any other
// stop passes true and cancels the resume.
void Paneforge::stopBadgePollTimer(bool clearResumeFlag) {
    const bool hadTimer = m_badgePollTimer.has_value();
    if (clearResumeFlag) m_shouldResumeBadgePollingAfterWake = false;
    if (m_badgePollTimer) m_platform.scheduler().cancel(*m_badgePollTimer);
    m_badgePollTimer.reset();
    if (hadTimer) Logger::debug(QStringLiteral("Badge polling stopped"));
}

void Paneforge::setBadgePollInterval(double seconds) {
    // NaN counts as a change each time, since it never equals itself.
    const bool changed = std::isnan(seconds) || std::isnan(m_badgePollInterval) || seconds != m_badgePollInterval;
    m_badgePollInterval = seconds;
    if (!changed) return;
    Q_EMIT badgePollIntervalChanged();
    // A running timer is restarted to take up the new interval; a stopped one stays stopped.
    if (m_badgePollTimer) startBadgePolling();
}

void Paneforge::setBadgeTrackingEnabled(bool on) {
    if (on == m_badgeTrackingEnabled) return;
    m_badgeTrackingEnabled = on;
    // Marks each switch, so that a reset queued by an earlier one can tell it is out of date.
    ++m_badgeTrackingGeneration;
    Q_EMIT badgeTrackingEnabledChanged();
    if (on) {
        refreshBadges();
    } else {
        stopBadgePollTimer(true);
        scheduleBadgeReset(m_badgeTrackingGeneration);
    }
}

void Paneforge::scheduleBadgeReset(int generation) {
    // Behind the refreshes already queued, so that none of them brings a badge back afterwards.
    m_badgeQueue->async([this, generation] {
        onMain([this, generation] {
            // Off, on, off gives generations 1, 2, 3: the reset queued with 1 does nothing and the
            // one with 3 clears. If tracking is on again by now, the badges are left alone.
            if (generation != m_badgeTrackingGeneration || m_badgeTrackingEnabled) return;
            m_badgeRefreshInFlight = false;
            // clearAll returns pids, and their window states are bumped; the badge states below
            // are all bumped, whichever key they have.
            for (const int32_t pid : m_badgeStore.clearAll())
                if (AppWindowState* state = m_appStates.value(pid)) state->bumpBadgeVersion();
            for (AppBadgeState* state : std::as_const(m_badgeStates))
                state->bumpBadgeVersion();
        });
    });
}

// Sleep and wake

void Paneforge::handleSystemWoke() {
    // Without a running timer there is nothing to resume, so the flag stays as it is.
    if (!m_badgePollTimer) return;
    m_shouldResumeBadgePollingAfterWake = true;
    stopBadgePollTimer(false);
    m_badgeStore.invalidateDockElementCache();
}

void Paneforge::handleWakeRecoveryCompleted() {
    if (!m_shouldResumeBadgePollingAfterWake || !m_badgeTrackingEnabled) return;
    m_shouldResumeBadgePollingAfterWake = false;
    const QList<int32_t> pids = m_trackedApplicationPIDs;
    const QList<QString> identifiers = badgeBundleIdentifiers();
    const QList<QUrl> urls = badgeBundleURLs();
    m_badgeQueue->async([this, pids, identifiers, urls] {
        // Invalidated again on the queue, right before the read, because other badge reads may
        // have run between the wake and the end of recovery.
        m_badgeStore.invalidateDockElementCache();
        const DockBadgeRefreshChanges changes = m_badgeStore.refresh(pids, identifiers, urls);
        onMain([this, changes] {
            if (!m_badgeTrackingEnabled) return;
            applyBadgeChanges(changes);
            // The timer is started only after the first read following the wake has been applied.
            startBadgePolling();
        });
    });
}

} // namespace paneforge
