#pragma once

#include "platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace quayline {

class DirectoryChangeStream;

// Watches one folder (or one entry of it) through the shared DirectoryMonitor and calls back on the main thread
// once changes have paused for `debounce`: a burst of events (a save that writes, renames and changes attributes)
// is one callback. A new watch replaces the old one; destroying the watcher ends it, and no callback comes after.
// A folder that cannot be watched never calls back. Main thread.
class FilesDirectoryWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDebounce{400};

    explicit FilesDirectoryWatcher(platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~FilesDirectoryWatcher() override;

    // Changes of `folder` itself; with `entry`, only of that entry of it (which may not exist yet).
    void watch(const QString& folder, std::function<void()> changed, const QString& entry = {},
               std::chrono::milliseconds debounce = defaultDebounce);
    void stop();
    bool isWatching() const { return bool(m_stream); }

private:
    void changedNow();

    platform::Scheduler& m_scheduler;
    std::unique_ptr<DirectoryChangeStream> m_stream;
    std::function<void()> m_changed;
    std::chrono::milliseconds m_debounce = defaultDebounce;
    platform::Scheduler::Token m_pending = 0;
};

} // namespace quayline
