/*
 * Guards and schedules reads per process: a request passes the checks on the main thread, goes
 * through the thread pool and comes back to the main thread, where the finish time is recorded.
 * The sets and times are touched on the main thread alone, so they need no lock.
 */
#include "dock/cells/MenuBarService.h"

#include "platform/Platform.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace quayline {

namespace {
MenuBarService* sharedInstance = nullptr;
}

MenuBarService::MenuBarService(platform::Platform& platform)
    : m_platform(platform) {}

MenuBarService::~MenuBarService() {
    // An instance that was already replaced must not clear its successor.
    if (sharedInstance == this) sharedInstance = nullptr;
}

MenuBarService* MenuBarService::shared() {
    return sharedInstance;
}

void MenuBarService::setShared(MenuBarService* instance) {
    sharedInstance = instance;
}

double MenuBarService::now() const {
    return m_platform.clock().monotonicSeconds();
}

void MenuBarService::prefetch(const DockAppState& state) {
    if (!state.pid) return;
    const pid_t pid = *state.pid;
    if (SettingsStore::read(SettingsKeys::accessibilityExcludedApps()).contains(state.bundleIdentifier)) return;
    const auto last = m_snapshotTimes.constFind(pid);
    // Age counts from the end of the last read: at 4 s the request is dropped, at 10 s a new read
    // starts.
    if (last != m_snapshotTimes.cend() && now() - *last < double(snapshotFreshness.count())) return;
    if (m_reading.contains(pid)) return;
    // Marked before queueing, so a second request for the pid starts nothing.
    m_reading.insert(pid);
    ++m_readsStarted;
    std::weak_ptr<int> alive = m_alive;
    QThreadPool::globalInstance()->start([this, alive, pid] {
        // The read itself: nothing yet reads an application's exported menus.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, pid] {
                // The service may be gone by now. The check runs on the thread that owns it, so it
                // can't be destroyed between the check and the writes below.
                if (alive.expired()) return;
                m_reading.remove(pid);
                m_snapshotTimes.insert(pid, now());
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
