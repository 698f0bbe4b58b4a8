#pragma once

#include "platform/Scheduler.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace quayline {

class DirectoryChangeStream;

// Whether any of the user's trash folders holds something: the user's Trash, the iCloud Drive trash where
// it exists and the per-user trash of every mounted, writable local volume. Follows file-system events of
// those folders and volume mounts; counts on a serial queue of its own. Main thread.
class TrashStatusMonitor : public QObject {
    Q_OBJECT
public:
    struct Location {
        QString path;      // counted
        QString watchPath; // watched for changes
        int itemCount = 0;

        bool operator==(const Location&) const = default;
    };

    Q_PROPERTY(bool hasItems READ hasItems NOTIFY hasItemsChanged)
    Q_PROPERTY(QList<Location> locations READ locations NOTIFY locationsChanged)

    static constexpr std::chrono::milliseconds eventDebounce{250};
    static constexpr std::chrono::milliseconds reopenDelay{5000};
    static constexpr int streamsPerFolder = 3;

    explicit TrashStatusMonitor(platform::Platform& platform);
    ~TrashStatusMonitor() override;

    // Once; later calls do nothing.
    void start();
    bool isStarted() const { return m_isStarted; }
    // Recounts after the delay; a later request replaces a pending one.
    void scheduleRefresh(std::chrono::nanoseconds delay);

    bool hasItems() const { return m_hasItems; }
    const QList<Location>& locations() const { return m_locations; }
    // The folders being watched.
    QList<QString> watchedPaths() const { return m_watchTasks.keys(); }

    // The user's Trash: where the desktop keeps trashed files.
    QString userTrashPath() const;

    void rebuildLocations();
    // Counts every location away from the main thread and publishes the counts when done.
    void recount();

Q_SIGNALS:
    void hasItemsChanged();
    void locationsChanged();

private:
    struct WatchTask {
        std::unique_ptr<DirectoryChangeStream> stream;
        int opened = 0;
        std::optional<platform::Scheduler::Token> reopen;
    };

    void watchFolder(const QString& path);
    void openStream(const QString& path);
    void streamFinished(const QString& path);
    void cancelWatch(WatchTask& task);
    void applyCounts(const QHash<QString, int>& counts);

    platform::Platform& m_platform;
    bool m_hasItems = false;
    QList<Location> m_locations;
    QHash<QString, std::shared_ptr<WatchTask>> m_watchTasks;
    std::optional<platform::Scheduler::Token> m_refreshTask;
    QMetaObject::Connection m_volumeObserver;
    bool m_isStarted = false;
    std::unique_ptr<platform::SerialQueue> m_countQueue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
