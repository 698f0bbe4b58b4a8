#pragma once

#include "model/DockAppState.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// The menu-bar commands of running apps, read ahead so that an app's actions panel opens with them. Only the
// guards of a read exist so far: no facility reads exported application menus yet, so a read yields an empty
// snapshot. Main thread; one shared instance, owned by the service container.
class MenuBarService {
public:
    static constexpr std::chrono::seconds snapshotFreshness{10};

    explicit MenuBarService(platform::Platform& platform);
    ~MenuBarService();

    static MenuBarService* shared();
    static void setShared(MenuBarService* instance);

    // Nothing without a pid, for an app in `accessibilityExcludedApps`, with a snapshot younger than
    // `snapshotFreshness` or while a read of the process runs; the process is marked as read before the
    // read is queued.
    void prefetch(const DockAppState& state);

    bool isReading(pid_t pid) const { return m_reading.contains(pid); }
    bool hasSnapshot(pid_t pid) const { return m_snapshotTimes.contains(pid); }
    int readsStarted() const { return m_readsStarted; }

private:
    double now() const;

    platform::Platform& m_platform;
    QSet<pid_t> m_reading;
    QHash<pid_t, double> m_snapshotTimes; // monotonic seconds
    int m_readsStarted = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
