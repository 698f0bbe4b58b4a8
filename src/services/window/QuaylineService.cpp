#include "services/window/QuaylineService.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "paneforge/Paneforge.h"
#include "paneforge/ScreenLockObserver.h"
#include "platform/Platform.h"
#include "platform/SerialQueue.h"
#include "services/window/BrowserProfileResolver.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QCoreApplication>

#include <cmath>

namespace quayline {

QuaylineService::QuaylineService(platform::Platform& platform)
    : m_platform(platform)
    , m_nativeDockMenu(std::make_unique<NativeDockMenuReader>(platform))
    , m_previewCaptureScheduler(std::make_unique<PreviewCaptureScheduler>(PreviewCaptureScheduler::Backend{
          [this](std::uint32_t id, PreviewCaptureScheduler::ImageDone done) {
              if (paneforge::Paneforge* facade = paneforge()) return facade->capturePreview(id, std::move(done));
              // Later, as the scheduler expects: an answer at once would run its whole queue in one call chain.
              QMetaObject::invokeMethod(
                  this, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
          },
          [this](const QList<std::uint32_t>& ids) {
              paneforge::Paneforge* facade = paneforge();
              return facade ? facade->capturableWindowIDs(ids) : QList<std::uint32_t>();
          }}))
    , m_browserProfiles(std::make_unique<BrowserProfileResolver>(platform, platform.fileLocations().roots().configHome))
    , m_axQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("com.quayline.windowService.ax"),
                                                        platform.scheduler())) {
    if (SettingsStore::read(SettingsKeys::avoidDockOverlap())) startTracking();
}

QuaylineService::~QuaylineService() {
    for (const TaskHandle& task : std::as_const(m_quit.pendingTasksByPID))
        cancel(m_platform, task);
    for (const TaskHandle& task : std::as_const(m_overlap.pendingTasksByWindowID))
        cancel(m_platform, task);
    cancel(m_platform, m_wakeRecoveryTimeout);
    m_axQueue.reset(); // finishes its work; results find no service and are dropped
}

paneforge::Paneforge* QuaylineService::paneforge() const {
    return paneforge::Paneforge::shared();
}

double QuaylineService::now() const {
    return m_platform.clock().continuousSeconds();
}

void QuaylineService::configurePaneforge() {
    if (m_isTrackingActive) return;
    if (paneforge::Paneforge* facade = paneforge()) {
        facade->setIgnoredPIDs({std::int32_t(QCoreApplication::applicationPid())});
        facade->setPreviewCacheDuration(SettingsStore::read(SettingsKeys::windowPreviewCacheDuration()));
        applyPreviewCaptureSettings();
        facade->setTracksOrphanedMinimizedWindows(SettingsStore::read(SettingsKeys::showAppLessMinimizedWindows()));
        facade->setBadgePollInterval(SettingsStore::read(SettingsKeys::notificationBadgeRefreshInterval()));
        const std::set<QString> excluded = SettingsStore::read(SettingsKeys::accessibilityExcludedApps());
        facade->setExcludedBundleIdentifiers(QSet<QString>(excluded.begin(), excluded.end()));
        facade->startTracking();
    }
    setTrackingActive(true);
    startTracking();
    if (paneforge::Paneforge* facade = paneforge();
        facade && SettingsStore::read(SettingsKeys::enableNotificationBadges()))
        facade->startBadgePolling();
}

void QuaylineService::applyPreviewCaptureSettings() {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade) return;
    facade->setPreviewCaptureQuality(
        paneforge::WindowCaptureQuality(SettingsStore::read(SettingsKeys::windowImageCaptureQuality())));
    // A value that is not finite or out of range counts as 1.
    const double scale = SettingsStore::read(SettingsKeys::windowPreviewImageScale());
    int truncated = 1;
    if (std::isfinite(scale) && scale >= 2 && scale < 1e9) truncated = int(std::trunc(scale));
    facade->setPreviewResolutionScale(truncated);
}

void QuaylineService::startTracking() {
    // One slot per stream, each filled only when empty and its source exists: a service built before
    // the facade picks its streams up on a later call. A slot whose sender went away reads as empty.
    if (paneforge::Paneforge* facade = paneforge()) {
        // The facade's events arrive on the tracker's thread: one queued call per value.
        if (!m_windowEventSubscription)
            m_windowEventSubscription = connect(
                facade, &paneforge::Paneforge::windowEvents, this,
                [this](const paneforge::WindowEvent& event) { handleWindowEvent(event); }, Qt::QueuedConnection);
        if (!m_processEventSubscription)
            m_processEventSubscription = connect(
                facade, &paneforge::Paneforge::processEvents, this,
                [this](const paneforge::ProcessEvent& event) { handleProcessEvent(event); }, Qt::QueuedConnection);
    }
    if (!m_screenLockSubscription) {
        // Without the application's shared observer the service keeps one of its own.
        paneforge::ScreenLockObserver* lock = paneforge::ScreenLockObserver::shared();
        if (!lock) lock = new paneforge::ScreenLockObserver(m_platform.sessionMonitor(), this);
        m_screenLockSubscription = connect(
            lock, &paneforge::ScreenLockObserver::events, this, [this](bool locked) { handleScreenLockChange(locked); },
            Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(
        this, [this] { seedWindowOwners(); }, Qt::QueuedConnection);
}

void QuaylineService::setTrackingActive(bool active) {
    if (m_isTrackingActive == active) return;
    m_isTrackingActive = active;
    Q_EMIT isTrackingActiveChanged(active);
}

void QuaylineService::runOffMain(std::function<std::function<void()>()> work) {
    QPointer<QuaylineService> self(this);
    m_axQueue->async([self, work = std::move(work)]() mutable {
        std::function<void()> then = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, then = std::move(then)] {
                if (self) then();
            },
            Qt::QueuedConnection);
    });
}

QuaylineService::TaskHandle QuaylineService::after(std::chrono::nanoseconds delay, std::function<void()> work) {
    auto task = std::make_shared<Task>();
    QPointer<QuaylineService> self(this);
    // The scheduled work holds its task, so a handle nobody keeps still runs.
    task->token = m_platform.scheduler().scheduleAfter(delay, [self, task, work = std::move(work)] {
        if (!self || task->cancelled) return;
        work();
    });
    return task;
}

void QuaylineService::cancel(platform::Platform& platform, const TaskHandle& task) {
    if (!task) return;
    task->cancelled = true;
    platform.scheduler().cancel(task->token);
}

std::optional<platform::RunningApp> QuaylineService::runningApplication(std::int32_t pid) const {
    return m_platform.workspace().runningApplication(pid);
}

std::optional<platform::RunningApp> QuaylineService::windowApplication(const paneforge::CapturedWindow& window) const {
    return runningApplication(window.ownerPID);
}

QString QuaylineService::bundleKeyOf(const platform::RunningApp& app) const {
    return AppRuntimeIdentity::bundleKey(m_platform, app);
}

QuaylineService::Frame QuaylineService::readFrame(const paneforge::CapturedWindow& window) const {
    platform::Accessibility& ax = m_platform.accessibility();
    Frame result;
    platform::AccessibilityValue position, size, fullScreen, maximized;
    if (ax.copyAttribute(window.axElement, QStringLiteral("AXFullScreen"), &fullScreen) ==
        platform::AccessibilityResult::success)
        result.fullScreen = platform::booleanValue(fullScreen);
    if (ax.copyAttribute(window.axElement, QStringLiteral("AXMaximized"), &maximized) ==
        platform::AccessibilityResult::success)
        result.maximized = platform::booleanValue(maximized);
    if (ax.copyAttribute(window.axElement, QStringLiteral("AXPosition"), &position) !=
            platform::AccessibilityResult::success ||
        ax.copyAttribute(window.axElement, QStringLiteral("AXSize"), &size) != platform::AccessibilityResult::success)
        return result;
    const QPointF* p = std::get_if<QPointF>(&position);
    const QSizeF* s = std::get_if<QSizeF>(&size);
    if (p && s) result.frame = QRectF(*p, *s);
    return result;
}

} // namespace quayline
