/*
 * Keeps the two grants in two forms: a state value that changes on the main thread, and an atomic
 * screen-capture cache that the static check reads. refresh asks the system on a pool thread,
 * renews the cache there and queues the comparison and the signal to the main thread. The
 * destructor waits on a counter shared with those pool tasks. In headless mode screen capture
 * reads as refused without asking the system.
 */
#include "paneforge/SystemPermissions.h"

#include "paneforge/HeadlessMode.h"
#include "paneforge/Logger.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>

namespace paneforge {

namespace {
const QString accessibilityPane = QStringLiteral("com.apple.preference.security?Privacy_Accessibility");
const QString screenCapturePane = QStringLiteral("com.apple.preference.security?Privacy_ScreenCapture");

std::atomic<SystemPermissions*> sharedInstance{nullptr};
std::atomic<platform::Permissions*> sharedPermissions{nullptr};

// The screen-recording cache: -1 until first use, then 0 or 1.
std::atomic<int> screenRecordingCache{-1};
QMutex cacheLock; // held by refresh while it renews the cache

bool preflightScreenCapture(const platform::Permissions& permissions) {
    return !HeadlessMode::isActive() && permissions.isScreenCaptureAllowed();
}

bool cachedScreenRecording(const platform::Permissions& permissions) {
    int cached = screenRecordingCache.load();
    if (cached < 0) {
        const int initial = preflightScreenCapture(permissions) ? 1 : 0;
        // Replaces only the -1. If a refresh stored its answer meanwhile, that answer stays, and
        // the load below returns it instead of the value found here.
        screenRecordingCache.compare_exchange_strong(cached, initial);
        cached = screenRecordingCache.load();
    }
    return cached == 1;
}
} // namespace

// Refreshes still asking the system, so that destruction can wait for them: they read the platform.
struct SystemPermissions::Pending {
    QMutex mutex;
    QWaitCondition idle;
    int running = 0;
};

SystemPermissions::SystemPermissions(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_pending(std::make_shared<Pending>()) {
    // Drops an answer cached under an earlier instance, so the state built below comes from this
    // platform.
    screenRecordingCache.store(-1);
    sharedPermissions.store(&platform.permissions());
    sharedInstance.store(this);
    m_currentState = {platform.permissions().isAccessibilityTrusted(),
                      !HeadlessMode::isActive() && cachedScreenRecording(platform.permissions())};
}

SystemPermissions::~SystemPermissions() {
    {
        QMutexLocker lock(&m_pending->mutex);
        // The wait releases the mutex so that a task can count down, and the loop checks the count
        // again after each wake-up.
        while (m_pending->running > 0)
            m_pending->idle.wait(&m_pending->mutex);
    }
    SystemPermissions* self = this;
    // An instance that has already been replaced leaves both pointers to its successor.
    if (sharedInstance.compare_exchange_strong(self, nullptr)) sharedPermissions.store(nullptr);
}

SystemPermissions* SystemPermissions::shared() {
    return sharedInstance.load();
}

bool SystemPermissions::hasScreenRecordingPermission() {
    if (HeadlessMode::isActive()) return false;
    const platform::Permissions* permissions = sharedPermissions.load();
    if (!permissions) return false;
    // A cached 0 is not final. If the user grants access after a refusal, the next call asks
    // again, stores 1 and returns true; currentState and its signal still wait for refresh.
    if (cachedScreenRecording(*permissions)) return true;
    if (!preflightScreenCapture(*permissions)) return false;
    screenRecordingCache.store(1);
    return true;
}

bool SystemPermissions::isAccessibilityTrusted() {
    const platform::Permissions* permissions = sharedPermissions.load();
    return permissions && permissions->isAccessibilityTrusted();
}

void SystemPermissions::refresh() {
    {
        QMutexLocker lock(&m_pending->mutex);
        // Counted before the task is queued, so the destructor also waits for a task the pool has
        // not started yet.
        ++m_pending->running;
    }
    QPointer<SystemPermissions> self(this);
    // The task's own share keeps the mutex and the condition alive through its last steps, even if
    // the object is destroyed by then.
    const std::shared_ptr<Pending> pending = m_pending;
    platform::Permissions* permissions = &m_platform.permissions();
    QThreadPool::globalInstance()->start([self, pending, permissions] {
        const PermissionState state{permissions->isAccessibilityTrusted(), preflightScreenCapture(*permissions)};
        {
            // A revoked grant clears the cache here.
            QMutexLocker lock(&cacheLock);
            screenRecordingCache.store(state.screenCaptureGranted ? 1 : 0);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, state] {
                // The object may have been destroyed while this call was queued, hence the check
                // of self. Two refreshes that find the same change emit one signal, because the
                // second compares equal.
                if (!self || self->m_currentState == state) return;
                self->m_currentState = state;
                Q_EMIT self->currentStateChanged(state);
            },
            Qt::QueuedConnection);
        QMutexLocker lock(&pending->mutex);
        // Counted down only after the last use of permissions; any earlier and the destructor
        // could return while the platform is still being read.
        if (--pending->running == 0) pending->idle.wakeAll();
    });
}

void SystemPermissions::requestAccessibility() {
    m_platform.permissions().requestAccessibility();
    m_platform.permissions().openSettingsPane(accessibilityPane);
}

void SystemPermissions::requestScreenRecording() {
    if (HeadlessMode::isActive()) {
        Logger::debug(QStringLiteral("requestScreenRecording skipped — headless mode is active"));
        return;
    }
    m_platform.permissions().requestScreenCapture();
    m_platform.permissions().openSettingsPane(screenCapturePane);
}

void SystemPermissions::openSettings(PermissionType type) {
    // Everything but accessibility opens the screen-capture pane, so a new PermissionType needs
    // its own case here.
    m_platform.permissions().openSettingsPane(type == PermissionType::accessibility ? accessibilityPane
                                                                                    : screenCapturePane);
}

} // namespace paneforge
