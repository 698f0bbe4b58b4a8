/*
 * Keeps a list of trash folders, watches each for changes and counts their items on a serial
 * queue. rebuildLocations makes the list anew at the start and on volume changes, adjusts the
 * watches and asks for a recount. Folder events reach the same recount through scheduleRefresh.
 * Counts come back to the main thread in applyCounts, which signals only real changes. Tasks that
 * may outlive the monitor hold a weak reference to `m_alive` and check it before touching the
 * object.
 */
#include "dock/cells/TrashStatusMonitor.h"

#include "core/DirectoryMonitor.h"
#include "dock/cells/TrashLocationProbes.h"
#include "platform/Platform.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QSet>

namespace quayline {

namespace {
constexpr double watchLatency = 0.2;
}

TrashStatusMonitor::TrashStatusMonitor(platform::Platform& platform)
    : m_platform(platform)
    , m_countQueue(
          std::make_unique<platform::SerialQueue>(QStringLiteral("TrashStatusMonitor"), platform.scheduler())) {}

// Timers and streams go first, so nothing can queue a new count while the queue is being torn
// down.
TrashStatusMonitor::~TrashStatusMonitor() {
    if (m_refreshTask) m_platform.scheduler().cancel(*m_refreshTask);
    for (const std::shared_ptr<WatchTask>& task : m_watchTasks)
        cancelWatch(*task);
    // A count that is running finishes; its result finds the monitor gone.
    m_countQueue.reset();
}

QString TrashStatusMonitor::userTrashPath() const {
    return m_platform.fileLocations().trashDirectory();
}

void TrashStatusMonitor::start() {
    if (m_isStarted) return;
    m_isStarted = true;
    m_volumeObserver =
        connect(&m_platform.workspace(), &platform::Workspace::volumesChanged, this, [this] { rebuildLocations(); });
    rebuildLocations();
}

void TrashStatusMonitor::scheduleRefresh(std::chrono::nanoseconds delay) {
    // Replacing the pending task is what merges bursts: events at 0 and 100 ms with a delay of 250
    // ms make one recount at 350 ms.
    if (m_refreshTask) m_platform.scheduler().cancel(*m_refreshTask);
    std::weak_ptr<bool> alive = m_alive;
    m_refreshTask = m_platform.scheduler().scheduleAfter(delay, [this, alive] {
        if (!alive.lock()) return;
        // The token is dropped once its task runs, so later calls do not cancel a finished task.
        m_refreshTask.reset();
        recount();
    });
}

void TrashStatusMonitor::rebuildLocations() {
    const platform::FileLocations& files = m_platform.fileLocations();
    QList<Location> locations{{userTrashPath(), userTrashPath(), 0}};
    if (TrashLocationProbes::iCloudTrashFolderExists(files)) {
        const QString iCloud = TrashLocationProbes::iCloudTrashPath(files);
        locations.append({iCloud, iCloud, 0});
    }
    for (const TrashLocationProbes::TrashLocationPaths& volume :
         TrashLocationProbes::mountedVolumeTrashLocations(files))
        locations.append({volume.path, volume.watchPath, 0});

    QSet<QString> watchPaths;
    for (const Location& location : locations)
        watchPaths.insert(location.watchPath);
    // Watches whose folder is still listed stay as they are, along with their count of opened
    // streams; the others are closed.
    for (auto it = m_watchTasks.begin(); it != m_watchTasks.end();) {
        if (watchPaths.contains(it.key())) {
            ++it;
            continue;
        }
        cancelWatch(**it);
        it = m_watchTasks.erase(it);
    }
    for (const Location& location : locations)
        if (!m_watchTasks.contains(location.watchPath)) watchFolder(location.watchPath);

    // Equality includes `itemCount`, and the new list starts at zero, so a rebuild also signals
    // when earlier counts were above zero. `m_hasItems` stays as it is until the new counts
    // arrive.
    if (locations != m_locations) {
        m_locations = locations;
        Q_EMIT locationsChanged();
    }
    recount();
}

void TrashStatusMonitor::watchFolder(const QString& path) {
    // The entry has to be in the map first, because openStream looks it up by path.
    m_watchTasks.insert(path, std::make_shared<WatchTask>());
    openStream(path);
}

void TrashStatusMonitor::openStream(const QString& path) {
    const std::shared_ptr<WatchTask> task = m_watchTasks.value(path);
    if (!task) return;
    // Clearing the token lets streamFinished plan another reopening when this stream ends too.
    task->reopen.reset();
    ++task->opened;
    task->stream = DirectoryMonitor::watchFileSystemEvents(path, watchLatency);
    // Bursts of events make one recount a quarter of a second after the last.
    connect(task->stream.get(), &DirectoryChangeStream::changed, this, [this] { scheduleRefresh(eventDebounce); });
    connect(task->stream.get(), &DirectoryChangeStream::finished, this, [this, path] { streamFinished(path); });
}

// A stream that ended is opened again after a pause, until the folder has had its three.
void TrashStatusMonitor::streamFinished(const QString& path) {
    const std::shared_ptr<WatchTask> task = m_watchTasks.value(path);
    if (!task || task->reopen) return;
    // The first opening counts as well: with a limit of 3, a folder gets two reopenings, then
    // stays unwatched until it leaves the list and returns.
    if (task->opened >= streamsPerFolder) return;
    std::weak_ptr<bool> alive = m_alive;
    // The weak task ties the timer to this very watch: if the folder was dropped and added again
    // meanwhile, the old timer does not open a stream for the new one.
    std::weak_ptr<WatchTask> weakTask = task;
    task->reopen = m_platform.scheduler().scheduleAfter(reopenDelay, [this, alive, weakTask, path] {
        if (!alive.lock() || !weakTask.lock()) return;
        openStream(path);
    });
}

void TrashStatusMonitor::cancelWatch(WatchTask& task) {
    if (task.reopen) m_platform.scheduler().cancel(*task.reopen);
    task.reopen.reset();
    // Disconnected before it is destroyed, so an ending stream cannot plan its own reopening.
    if (task.stream) task.stream->disconnect(this);
    task.stream.reset();
}

void TrashStatusMonitor::recount() {
    QList<QString> paths;
    for (const Location& location : m_locations)
        paths.append(location.path);
    // The paths are copied here on the main thread; the worker reads no member of the monitor.
    std::weak_ptr<bool> alive = m_alive;
    m_countQueue->async([this, alive, paths] {
        QHash<QString, int> counts;
        for (const QString& path : paths)
            counts.insert(path, TrashLocationProbes::trashItemCount(path));
        // Posting to the application object brings the check of `alive` onto the thread that
        // destroys the monitor, so the monitor cannot vanish between check and use.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, counts] {
                if (alive.lock()) applyCounts(counts);
            },
            Qt::QueuedConnection);
    });
}

// Locations rebuilt since the count began keep only the counts of their own paths.
void TrashStatusMonitor::applyCounts(const QHash<QString, int>& counts) {
    QList<Location> locations = m_locations;
    bool any = false;
    for (Location& location : locations) {
        // A location added after the count began is not in `counts` and keeps its present number.
        if (const auto it = counts.constFind(location.path); it != counts.cend()) location.itemCount = *it;
        any = any || location.itemCount > 0;
    }
    if (locations != m_locations) {
        m_locations = locations;
        Q_EMIT locationsChanged();
    }
    if (any != m_hasItems) {
        m_hasItems = any;
        Q_EMIT hasItemsChanged();
    }
}

} // namespace quayline
