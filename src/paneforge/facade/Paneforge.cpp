/*
 * Ties the window tracker, the Dock and app-switcher observers, the badge store and the settings
 * together behind one QObject. Some observer signals are re-emitted directly on the sender's
 * thread, while the facade updates its own lists through queued connections on the thread it lives
 * on. Settings are pushed to the components that keep their own value. A tracking switch only
 * stores a choice until startTracking() runs; from then on it starts or stops its observer at
 * once. The destructor stops the observers before it lets go of the work queues.
 */
#include "paneforge/facade/Paneforge.h"

#include "paneforge/HeadlessMode.h"
#include "platform/BadgeSource.h"
#include "platform/Platform.h"

#include <atomic>

namespace paneforge {
namespace {
// Not owned. It is set through setShared() and cleared by the destructor of the instance it points
// to; being atomic, it can be read from any thread.
std::atomic<Paneforge*> sharedInstance{nullptr};
}

Paneforge::Paneforge(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_badgeStore(platform)
    , m_tracker(std::make_unique<WindowTracker>(platform))
    , m_dockObserver(std::make_unique<DockAXObserver>(platform))
    , m_orphanedWindowTracker(std::make_unique<OrphanedWindowTracker>(platform, *m_dockObserver))
    , m_dockHandoffTracker(std::make_unique<DockHandoffTracker>(platform, *m_dockObserver))
    , m_minimizeTransitionTracker(std::make_unique<MinimizeTransitionTracker>(platform, *m_dockObserver))
    , m_appSwitcherObserver(std::make_unique<AppSwitcherObserver>(platform))
    , m_resolutionQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("com.paneforge.tracked-app-resolution"),
                                                                platform.scheduler()))
    , m_badgeQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("com.paneforge.badge"), platform.scheduler()))
    , m_transitionQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("com.paneforge.transition-images"),
                                                                platform.scheduler())) {
    // Arguments of queued connections travel through Qt's metatype system, so these types are
    // registered before the connections are made.
    qRegisterMetaType<paneforge::WindowEvent>();
    qRegisterMetaType<paneforge::ProcessEvent>();
    qRegisterMetaType<paneforge::MinimizeTransition>();
    qRegisterMetaType<paneforge::AppSwitcherEvent>();

    m_frontmostApplication = m_tracker->frontmostApplication();
    // Set before any start(), because the tracker calls it from its own queue during scans. It
    // asks the repository and touches none of the facade's own settings fields.
    m_orphanedWindowTracker->setIsExcluded([this](std::int32_t pid) { return isExcludedOrIgnored(pid); });

    connect(&platform.badgeSource(), &platform::BadgeSource::badgeChanged, this, &Paneforge::badgeSourceChanged);
    // Counted as the hide happens, whoever asked for it, so a restore still running sees it at its next step.
    connect(
        &platform.workspace(), &platform::Workspace::applicationChanged, this,
        [this](const platform::RunningApp& app) {
            if (app.pid > 0) m_withdrawals.noteHidden(app.pid, app.isHidden);
        },
        Qt::DirectConnection);
    connect(
        &platform.workspace(), &platform::Workspace::applicationTerminated, this,
        [this](const platform::RunningApp& app) {
            // The system may give the same process id to a later process, so the old entry is
            // dropped when its process ends.
            if (app.pid > 0) m_withdrawals.forget(app.pid);
        },
        Qt::DirectConnection);

    ProcessWatcher& watcher = m_tracker->processWatcher();
    connect(&watcher, &ProcessWatcher::events, this, [this](const ProcessEvent& event) {
        // Handled before it is passed on, so receivers of processEvents run after the facade's own
        // handling.
        handleProcessEvent(event);
        Q_EMIT processEvents(event);
    });
    // Passed through on the sender's thread; the facade's own bookkeeping runs on the main thread.
    connect(
        m_tracker.get(), &WindowTracker::events, this, [this](const WindowEvent& event) { Q_EMIT windowEvents(event); },
        Qt::DirectConnection);
    // A second connection to the same signal: the one above runs during the emission, this one
    // later from the event loop. A direct receiver of windowEvents can therefore run before
    // handleWindowEvent().
    connect(m_tracker.get(), &WindowTracker::events, this, &Paneforge::handleWindowEvent, Qt::QueuedConnection);
    connect(m_orphanedWindowTracker.get(), &OrphanedWindowTracker::windowsChanged, this,
            &Paneforge::setOrphanedMinimizedWindows, Qt::QueuedConnection);
    connect(m_dockHandoffTracker.get(), &DockHandoffTracker::itemsChanged, this, &Paneforge::setHandoffItems,
            Qt::QueuedConnection);
    connect(m_minimizeTransitionTracker.get(), &MinimizeTransitionTracker::windowMinimized, this,
            &Paneforge::handleMinimizeStart, Qt::QueuedConnection);
    connect(m_appSwitcherObserver.get(), &AppSwitcherObserver::selectionValueChanged, this,
            &Paneforge::setProcessSwitcherSelection, Qt::QueuedConnection);
    connect(
        m_appSwitcherObserver.get(), &AppSwitcherObserver::events, this,
        [this](const AppSwitcherEvent& event) { Q_EMIT appSwitcherEvents(event); }, Qt::DirectConnection);
    // The current values of the three lists, once, as their subjects would hand them over.
    onMain([this] {
        // This block is queued, so it runs after the constructor has returned and the event loop
        // is turning. Receivers connected by then are told of the first values too.
        setOrphanedMinimizedWindows(m_orphanedWindowTracker->windows());
        setHandoffItems(m_dockHandoffTracker->items());
        setProcessSwitcherSelection(m_appSwitcherObserver->selection());
    });
}

Paneforge::~Paneforge() {
    Paneforge* self = this;
    // Clears the shared pointer only if it still names this instance; another one set since then
    // stays. The exchange overwrites its first argument on failure, hence the local copy of this.
    sharedInstance.compare_exchange_strong(self, nullptr);
    for (const platform::Scheduler::Token token : std::as_const(m_launchTimeoutWork))
        m_platform.scheduler().cancel(token);
    if (m_badgePollTimer) m_platform.scheduler().cancel(*m_badgePollTimer);
    // Stopping can still emit, for example an empty window list. Queued deliveries to this object
    // that are still pending are discarded by Qt when it is destroyed.
    m_orphanedWindowTracker->stop();
    m_dockHandoffTracker->stop();
    m_appSwitcherObserver->stop();
    m_minimizeTransitionTracker->stop();
    m_tracker->stop();
    m_alive.reset();
    // Queued work finishes while the parts it uses still exist.
    m_transitionQueue.reset();
    m_badgeQueue.reset();
    m_resolutionQueue.reset();
}

// Null until setShared() has been called, and again once that instance is destroyed.
Paneforge* Paneforge::shared() {
    return sharedInstance.load();
}

void Paneforge::setShared(Paneforge* instance) {
    sharedInstance.store(instance);
}

QDateTime Paneforge::now() const {
    return m_platform.clock().wallNow();
}

// The work is queued even when the caller is already on the main thread, so it does not run inside
// the caller. Qt drops it if this object is destroyed first.
void Paneforge::onMain(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Settings

void Paneforge::setHeadless(bool headless) {
    // Compared before the field is overwritten. The value is handed on in either case; only the
    // signal depends on a change.
    const bool changed = headless != m_headless;
    m_headless = headless;
    HeadlessMode::setActive(headless);
    m_tracker->headless = headless;
    m_tracker->discovery().screenshotService().headless = headless;
    if (changed) Q_EMIT headlessChanged();
}

void Paneforge::setPreviewCaptureQuality(WindowCaptureQuality quality) {
    const bool changed = quality != m_previewCaptureQuality;
    m_previewCaptureQuality = quality;
    // The tracker, the discovery's screenshot service and the orphaned-window tracker each keep
    // their own quality. Leaving one out would keep its captures at the old setting.
    m_tracker->previewCaptureQuality = quality;
    m_tracker->discovery().screenshotService().captureQuality = quality;
    m_orphanedWindowTracker->setPreviewCaptureQuality(quality);
    if (changed) Q_EMIT previewCaptureQualityChanged();
}

void Paneforge::setPreviewResolutionScale(int scale) {
    const bool changed = scale != m_previewResolutionScale;
    m_previewResolutionScale = scale;
    m_tracker->previewResolutionScale = scale;
    // The scale is the service's downsample factor under another name and is passed on without
    // conversion.
    m_tracker->discovery().screenshotService().downsampleFactor = scale;
    m_orphanedWindowTracker->setPreviewResolutionScale(scale);
    if (changed) Q_EMIT previewResolutionScaleChanged();
}

double Paneforge::previewCacheDuration() const {
    return m_tracker->repository().previewCacheDuration();
}

// The repository holds this value; the facade keeps no copy and emits no signal for it.
void Paneforge::setPreviewCacheDuration(double seconds) {
    m_tracker->repository().setPreviewCacheDuration(seconds);
}

QSet<std::int32_t> Paneforge::ignoredPIDs() const {
    return m_tracker->repository().ignoredPIDs();
}

void Paneforge::setIgnoredPIDs(const QSet<std::int32_t>& pids) {
    m_tracker->repository().setIgnoredPIDs(pids);
}

QSet<QString> Paneforge::excludedBundleIdentifiers() const {
    return m_tracker->excludedBundleIDs();
}

void Paneforge::setExcludedBundleIdentifiers(const QSet<QString>& bundleIdentifiers) {
    m_tracker->setExcludedBundleIDs(bundleIdentifiers);
}

bool Paneforge::isExcludedOrIgnored(std::int32_t pid) const {
    return m_tracker->repository().isIgnoredOrExcluded(pid);
}

namespace {
// Stores a tracking switch; a change while tracking starts or stops its observer at once.
template <class Observer> bool applySwitch(bool& field, bool on, bool trackingActive, Observer& observer) {
    // Without this return an unchanged value would start or stop the observer again, and the
    // caller would signal a change that did not happen.
    if (field == on) return false;
    field = on;
    // While tracking is inactive only the field changes, and startTracking() reads it later.
    if (trackingActive) on ? observer.start() : observer.stop();
    return true;
}
} // namespace

// The signal follows the observer's start or stop, so its receivers run after the switch has taken
// effect.
void Paneforge::setTracksOrphanedMinimizedWindows(bool on) {
    if (applySwitch(m_tracksOrphanedMinimizedWindows, on, m_isTrackingActive, *m_orphanedWindowTracker))
        Q_EMIT tracksOrphanedMinimizedWindowsChanged();
}

void Paneforge::setTracksHandoff(bool on) {
    if (applySwitch(m_tracksHandoff, on, m_isTrackingActive, *m_dockHandoffTracker)) Q_EMIT tracksHandoffChanged();
}

void Paneforge::setTracksProcessSwitcher(bool on) {
    if (applySwitch(m_tracksProcessSwitcher, on, m_isTrackingActive, *m_appSwitcherObserver))
        Q_EMIT tracksProcessSwitcherChanged();
}

void Paneforge::setTracksMinimizeTransitions(bool on) {
    if (applySwitch(m_tracksMinimizeTransitions, on, m_isTrackingActive, *m_minimizeTransitionTracker))
        Q_EMIT tracksMinimizeTransitionsChanged();
}

// Lifecycle

void Paneforge::startTracking() {
    // Only the flag and its signal are guarded. A repeated call goes on to the start() calls
    // below, and the orphaned-window tracker, for one, ignores them while it is active.
    if (!m_isTrackingActive) {
        m_isTrackingActive = true;
        Q_EMIT isTrackingActiveChanged();
    }
    m_tracker->start();
    // The tracker has given every running application an entry: resolve them now, so that apps
    // without windows are tracked before any event arrives.
    refreshTrackedApplications();
    if (m_tracksOrphanedMinimizedWindows) m_orphanedWindowTracker->start();
    if (m_tracksHandoff) m_dockHandoffTracker->start();
    if (m_tracksProcessSwitcher) m_appSwitcherObserver->start();
    if (m_tracksMinimizeTransitions) m_minimizeTransitionTracker->start();
}

// Stops the observers whatever their switches say and leaves the switches as they are, so the next
// startTracking() brings back the same set.
void Paneforge::stopTracking() {
    if (m_isTrackingActive) {
        m_isTrackingActive = false;
        Q_EMIT isTrackingActiveChanged();
    }
    stopBadgePollTimer(true);
    m_orphanedWindowTracker->stop();
    m_dockHandoffTracker->stop();
    m_appSwitcherObserver->stop();
    m_minimizeTransitionTracker->stop();
    m_tracker->stop();
}

} // namespace paneforge
