#include "core/DirectoryMonitor.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace directory_monitor_detail {

// The producer's side of one stream. The stream may be destroyed on another thread while an event is
// being handed to it, so the pointer is cleared under `mutex` before the stream goes.
struct Continuation {
    explicit Continuation(DirectoryChangeStream* target)
        : stream(target) {}

    void yield() {
        std::lock_guard lock(mutex);
        if (!stream || finished || pending) return;
        pending = true;
        QMetaObject::invokeMethod(stream, &DirectoryChangeStream::deliver, Qt::QueuedConnection);
    }

    void finish() {
        std::lock_guard lock(mutex);
        if (finished) return;
        finished = true;
        if (stream) QMetaObject::invokeMethod(stream, &DirectoryChangeStream::finish, Qt::QueuedConnection);
    }

    // On the stream's thread, as an element is delivered.
    bool takePending() {
        std::lock_guard lock(mutex);
        const bool was = pending;
        pending = false;
        return was && !finished;
    }

    void detach() {
        std::lock_guard lock(mutex);
        stream = nullptr;
    }

    bool isFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }

    std::mutex mutex;
    DirectoryChangeStream* stream;
    bool pending = false;
    bool finished = false;
};

} // namespace directory_monitor_detail

using directory_monitor_detail::Continuation;

namespace {

// Writes, links, renames, attributes, deletion and growth, of the node and (for a folder) of its entries. The
// kernel keeps one mask per node for all its users, so each handle picks what it hears (see Hears).
constexpr uint32_t watchMask =
    IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

enum class Hears {
    everything,
    // The node itself and, for a folder, its entries as entries: added, removed, renamed, their attributes
    // changed. A write into an entry is no change of the folder.
    nodeAndEntries,
    // As nodeAndEntries, of the one entry of its name.
    nodeAndEntry,
};

bool isHeard(Hears hears, const QString& entry, uint32_t mask, const QString& name) {
    if (hears == Hears::everything || name.isEmpty()) return true; // no name: the node itself, or an overflow
    if (hears == Hears::nodeAndEntry && name != entry) return false;
    return !(mask & IN_MODIFY);
}

// A tree watch covers at most this many folders, so one watch of a huge tree cannot use up the
// user's kernel watches; deeper folders beyond it go unwatched.
constexpr std::size_t treeFolderLimit = 4096;

// Runs `work` on the main thread and waits for it.
void runOnMainThreadAndWait(const std::function<void()>& work) {
    if (platform::onMainThread())
        work();
    else if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
}

void runOnMainThread(std::function<void()> work) {
    if (platform::onMainThread())
        work();
    else if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

// One inotify descriptor for the whole process, read on the main thread. The kernel gives one watch
// descriptor per node however often it is added, so handles count their users of each descriptor.
// Main thread only.
class InotifyEngine {
public:
    using EventHandler = std::function<void(uint32_t mask, const QString& name)>;
    // Called once after each read of the kernel's queue in which the handle's group saw an event.
    using BatchHandler = std::shared_ptr<std::function<void()>>;

    static InotifyEngine& instance() {
        static InotifyEngine engine;
        return engine;
    }

    // A handle, or -1 (errno says why).
    int add(const QString& path, EventHandler onEvent, BatchHandler onBatchEnd, Hears hears = Hears::everything,
            const QString& entry = {}) {
        if (m_fd < 0) {
            errno = m_openError;
            return -1;
        }
        // The kernel gives a node's existing descriptor again: what is already queued for it is older than
        // this handle and goes to the handles that were there.
        readPending();
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), watchMask);
        if (wd < 0) return -1;
        const int handle = m_nextHandle++;
        m_handles.emplace(handle, Handle{wd, std::move(onEvent), std::move(onBatchEnd), hears, entry});
        m_users[wd].insert(handle);
        return handle;
    }

    void remove(int handle) {
        const auto found = m_handles.find(handle);
        if (found == m_handles.end()) return;
        const int wd = found->second.wd;
        m_handles.erase(found);
        const auto users = m_users.find(wd);
        if (users == m_users.end()) return; // the kernel already dropped the watch
        users->second.erase(handle);
        if (users->second.empty()) {
            m_users.erase(users);
            inotify_rm_watch(m_fd, wd);
        }
    }

    int kernelWatchCount() const { return int(m_users.size()); }

    // Hands the events the kernel has queued so far to the handles that exist now. Not while a read runs: its
    // handlers add handles, and the rest of its queue is theirs to hear too.
    void readPending() {
        if (m_fd >= 0 && !m_reading) readEvents();
    }

private:
    struct Handle {
        int wd;
        EventHandler onEvent;
        BatchHandler onBatchEnd;
        Hears hears;
        QString entry; // the one entry heard, for Hears::nodeAndEntry
    };

    InotifyEngine() {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            m_openError = errno;
            return;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { readEvents(); });
    }

    void readEvents() {
        m_reading = true;
        const auto done = qScopeGuard([this] { m_reading = false; });
        // Room for many events at once; a full queue overflows in the kernel, which we hear of below.
        alignas(inotify_event) char buffer[64 * 1024];
        std::vector<BatchHandler> touched;
        const auto touch = [&touched](const BatchHandler& group) {
            if (group && std::find(touched.begin(), touched.end(), group) == touched.end()) touched.push_back(group);
        };
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (event->mask & IN_Q_OVERFLOW) {
                    // Events were lost: every watch may have changed.
                    for (const auto& handle : handlesOf(-1))
                        dispatch(handle, IN_Q_OVERFLOW, name, touch);
                    continue;
                }
                for (const int handle : handlesOf(event->wd))
                    dispatch(handle, event->mask, name, touch);
                if (event->mask & IN_IGNORED) m_users.erase(event->wd);
            }
        }
        for (const BatchHandler& group : touched)
            (*group)();
    }

    // A copy: handlers add and remove handles while they run. -1 gives every handle.
    std::vector<int> handlesOf(int wd) const {
        std::vector<int> handles;
        if (wd == -1) {
            for (const auto& [handle, entry] : m_handles)
                handles.push_back(handle);
        } else if (const auto users = m_users.find(wd); users != m_users.end()) {
            handles.assign(users->second.begin(), users->second.end());
        }
        return handles;
    }

    template <class Touch> void dispatch(int handle, uint32_t mask, const QString& name, const Touch& touch) {
        const auto found = m_handles.find(handle);
        if (found == m_handles.end()) return;
        const BatchHandler group = found->second.onBatchEnd;
        const bool heard = isHeard(found->second.hears, found->second.entry, mask, name);
        if (found->second.onEvent) found->second.onEvent(mask, name);
        // The kernel's farewell to a watch it dropped is no change of its own.
        if (!(mask & IN_IGNORED) && heard) touch(group);
    }

    int m_fd = -1;
    int m_openError = 0;
    QSocketNotifier* m_notifier = nullptr;
    int m_nextHandle = 1;
    bool m_reading = false;
    std::unordered_map<int, Handle> m_handles;
    std::unordered_map<int, std::set<int>> m_users; // watch descriptor → handles
};

// A folder tree watched by its path name. While the path is missing, its nearest existing ancestor
// is watched until the path comes back. Main thread only.
class TreeWatch {
public:
    TreeWatch(QString root, double latencySeconds, std::function<void()> onChange)
        : m_root(std::move(root))
        , m_onChange(std::move(onChange))
        , m_batchEnd(std::make_shared<std::function<void()>>([this] { endOfBatch(); })) {
        m_window.setSingleShot(true);
        const double milliseconds = std::isfinite(latencySeconds) ? std::max(0.0, latencySeconds * 1000) : 0;
        m_window.setInterval(std::chrono::milliseconds(qint64(std::min(milliseconds, 86400000.0))));
        QObject::connect(&m_window, &QTimer::timeout, [this] { windowEnded(); });
    }

    ~TreeWatch() {
        dropTree();
        dropAnchor();
    }

    bool start() {
        if (m_root.isEmpty()) return false;
        settle();
        m_touched = false; // changes are reported from now on, not the state found
        return !m_folders.empty() || m_anchor >= 0;
    }

private:
    InotifyEngine& engine() { return InotifyEngine::instance(); }

    // Watches the tree when the path exists, else the nearest ancestor that does. Re-checks after
    // each watch is set, because a folder may appear between the check and the watch.
    void settle() {
        for (int round = 0; round < 64; ++round) {
            if (QFileInfo::exists(m_root)) {
                dropAnchor();
                if (m_folders.empty()) {
                    addTree(m_root);
                    if (!m_folders.empty()) m_touched = true;
                }
                return;
            }
            const QString ancestor = nearestExistingAncestor();
            if (ancestor.isEmpty()) return;
            if (m_anchor >= 0 && ancestor == m_anchorPath) return;
            dropAnchor();
            const int handle = engine().add(
                ancestor, [this](uint32_t mask, const QString&) { anchorEvent(mask); }, m_batchEnd);
            if (handle < 0) return;
            m_anchor = handle;
            m_anchorPath = ancestor;
        }
    }

    QString nearestExistingAncestor() const {
        QString path = m_root;
        for (;;) {
            const QString parent = QFileInfo(path).path();
            if (parent == path || parent.isEmpty()) return {};
            if (QFileInfo(parent).isDir()) return parent;
            path = parent;
        }
    }

    void anchorEvent(uint32_t mask) {
        if (mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) dropAnchor();
        m_resettle = true;
    }

    void addTree(const QString& top) {
        std::deque<QString> queue{top};
        while (!queue.empty() && m_folders.size() < treeFolderLimit) {
            const QString folder = queue.front();
            queue.pop_front();
            if (m_folders.count(folder)) continue;
            const int handle = engine().add(
                folder, [this, folder](uint32_t mask, const QString& name) { folderEvent(folder, mask, name); },
                m_batchEnd);
            if (handle < 0) continue;
            m_folders.emplace(folder, handle);
            // Links are not followed: a link to an ancestor would never end.
            const QStringList children =
                QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
            for (const QString& child : children)
                queue.push_back(folder + QLatin1Char('/') + child);
        }
    }

    void folderEvent(const QString& folder, uint32_t mask, const QString& name) {
        if (!(mask & IN_IGNORED)) m_touched = true;
        if (mask & IN_Q_OVERFLOW) {
            m_rescan = true;
            return;
        }
        if ((mask & (IN_CREATE | IN_MOVED_TO)) && (mask & IN_ISDIR) && !name.isEmpty())
            m_newFolders.push_back(folder + QLatin1Char('/') + name);
        if (mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) m_goneFolders.push_back(folder);
    }

    void endOfBatch() {
        for (const QString& folder : std::exchange(m_goneFolders, {})) {
            // A folder moved inside the tree lives on under its new name, added below.
            if (QFileInfo(folder).isDir() && folder != m_root) continue;
            if (folder == m_root)
                dropTree();
            else
                dropFolder(folder);
        }
        for (const QString& folder : std::exchange(m_newFolders, {}))
            if (!m_folders.empty()) addTree(folder);
        // Lost events may have hidden new folders: watch the tree afresh.
        if (std::exchange(m_rescan, false)) {
            dropTree();
            m_resettle = true;
        }
        if (std::exchange(m_resettle, false) || (m_folders.empty() && m_anchor < 0)) settle();
        if (std::exchange(m_touched, false)) changed();
    }

    void dropFolder(const QString& folder) {
        const QString below = folder + QLatin1Char('/');
        for (auto it = m_folders.begin(); it != m_folders.end();) {
            if (it->first == folder || it->first.startsWith(below)) {
                engine().remove(it->second);
                it = m_folders.erase(it);
            } else {
                ++it;
            }
        }
    }

    void dropTree() {
        for (const auto& [folder, handle] : m_folders)
            engine().remove(handle);
        m_folders.clear();
    }

    void dropAnchor() {
        if (m_anchor >= 0) engine().remove(m_anchor);
        m_anchor = -1;
        m_anchorPath.clear();
    }

    // The first change after a quiet spell goes out at once; the rest of the window is gathered.
    void changed() {
        if (m_window.isActive()) {
            m_pending = true;
            return;
        }
        m_onChange();
        m_window.start();
    }

    void windowEnded() {
        if (!std::exchange(m_pending, false)) return;
        m_onChange();
        m_window.start();
    }

    const QString m_root;
    const std::function<void()> m_onChange;
    const InotifyEngine::BatchHandler m_batchEnd;
    std::map<QString, int> m_folders; // watched folder → handle
    int m_anchor = -1;
    QString m_anchorPath;
    std::vector<QString> m_newFolders;
    std::vector<QString> m_goneFolders;
    bool m_touched = false;
    bool m_resettle = false;
    bool m_rescan = false;
    bool m_pending = false;
    QTimer m_window;
};

struct SharedWatcher {
    std::map<QString, std::shared_ptr<Continuation>> subscribers; // by stream id
    std::function<void()> stop = [] {};
};

// Starts the kernel side of a watch with its event action; gives a stop action, or nothing when the
// watch cannot be set up.
using StartOperation = std::function<std::optional<std::function<void()>>(std::function<void()> eventAction)>;

struct Registry {
    std::mutex lock;
    std::unordered_map<QString, std::shared_ptr<SharedWatcher>> watchers;
};

Registry& registry() {
    static auto* instance = new Registry; // never destroyed: streams may outlive other statics
    return *instance;
}

void fanOut(const std::weak_ptr<SharedWatcher>& weakWatcher) {
    const std::shared_ptr<SharedWatcher> watcher = weakWatcher.lock();
    if (!watcher) return;
    std::vector<std::shared_ptr<Continuation>> continuations;
    {
        std::lock_guard lock(registry().lock);
        for (const auto& [id, continuation] : watcher->subscribers)
            continuations.push_back(continuation);
    }
    for (const auto& continuation : continuations)
        continuation->yield();
}

void unsubscribe(const QString& key, const QString& id) {
    std::function<void()> stop;
    {
        auto& r = registry();
        std::lock_guard lock(r.lock);
        const auto found = r.watchers.find(key);
        if (found == r.watchers.end()) return;
        if (found->second->subscribers.erase(id) == 0 || !found->second->subscribers.empty()) return;
        stop = found->second->stop;
        r.watchers.erase(found);
    }
    stop();
}

std::unique_ptr<DirectoryChangeStream> subscribe(std::unique_ptr<DirectoryChangeStream> stream,
                                                 std::shared_ptr<Continuation> continuation, const QString& key,
                                                 const QString& id, const StartOperation& start) {
    auto& r = registry();
    // Changes made before this subscription are the earlier subscribers' alone.
    runOnMainThreadAndWait([] { InotifyEngine::instance().readPending(); });
    std::shared_ptr<SharedWatcher> watcher;
    {
        std::lock_guard lock(r.lock);
        if (const auto found = r.watchers.find(key); found != r.watchers.end()) {
            found->second->subscribers.emplace(id, continuation);
            return stream;
        }
        watcher = std::make_shared<SharedWatcher>();
        watcher->subscribers.emplace(id, continuation);
        r.watchers.emplace(key, watcher);
    }

    const std::weak_ptr<SharedWatcher> weakWatcher = watcher;
    std::optional<std::function<void()>> stop = start([weakWatcher] { fanOut(weakWatcher); });

    if (!stop) {
        std::vector<std::shared_ptr<Continuation>> orphans;
        {
            std::lock_guard lock(r.lock);
            if (const auto found = r.watchers.find(key); found != r.watchers.end() && found->second == watcher)
                r.watchers.erase(found);
            for (auto& [subscriberId, subscriber] : watcher->subscribers)
                orphans.push_back(subscriber);
            watcher->subscribers.clear();
        }
        for (const auto& orphan : orphans)
            orphan->finish();
        return stream;
    }

    bool abandoned = false;
    {
        std::lock_guard lock(r.lock);
        const auto found = r.watchers.find(key);
        // Everyone who joined while the watch started may already have left.
        abandoned = found == r.watchers.end() || found->second != watcher;
        if (!abandoned) watcher->stop = *stop;
    }
    if (abandoned) (*stop)();
    return stream;
}

QString latencyText(double seconds) {
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

DirectoryChangeStream::DirectoryChangeStream() = default;

DirectoryChangeStream::~DirectoryChangeStream() {
    if (!m_continuation) return;
    m_continuation->detach();
    unsubscribe(m_key, m_id);
}

bool DirectoryChangeStream::isFinished() const {
    return m_continuation->isFinished();
}

void DirectoryChangeStream::deliver() {
    if (m_continuation->takePending()) Q_EMIT changed();
}

void DirectoryChangeStream::finish() {
    if (m_finished) return;
    m_finished = true;
    Q_EMIT finished();
}

std::unique_ptr<DirectoryChangeStream> DirectoryMonitor::watch(const QString& path) {
    return watchEntry(path, {});
}

std::unique_ptr<DirectoryChangeStream> DirectoryMonitor::watchEntry(const QString& path, const QString& name) {
    // A name with a slash names no entry: the folder's every entry is heard then.
    const QString entry = name.contains(u'/') ? QString() : name;
    std::unique_ptr<DirectoryChangeStream> stream(new DirectoryChangeStream());
    stream->m_continuation = std::make_shared<Continuation>(stream.get());
    // A name holds no slash, so no entry key is another's.
    stream->m_key = entry.isEmpty() ? QStringLiteral("kq:") + path : QStringLiteral("kqe:") + path + u'/' + entry;
    stream->m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const StartOperation start = [path,
                                  entry](std::function<void()> eventAction) -> std::optional<std::function<void()>> {
        int handle = -1;
        runOnMainThreadAndWait([&] {
            auto group = std::make_shared<std::function<void()>>(std::move(eventAction));
            handle = InotifyEngine::instance().add(
                path, {}, std::move(group), entry.isEmpty() ? Hears::nodeAndEntries : Hears::nodeAndEntry, entry);
        });
        if (handle < 0) return std::nullopt;
        return [handle] { runOnMainThread([handle] { InotifyEngine::instance().remove(handle); }); };
    };
    std::shared_ptr<Continuation> continuation = stream->m_continuation;
    const QString key = stream->m_key;
    const QString id = stream->m_id;
    return subscribe(std::move(stream), continuation, key, id, start);
}

std::unique_ptr<DirectoryChangeStream> DirectoryMonitor::watchFileSystemEvents(const QString& path,
                                                                               double latencySeconds) {
    std::unique_ptr<DirectoryChangeStream> stream(new DirectoryChangeStream());
    stream->m_continuation = std::make_shared<Continuation>(stream.get());
    stream->m_key = QStringLiteral("fse:") + latencyText(latencySeconds) + QLatin1Char(':') + path;
    stream->m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const StartOperation start =
        [path, latencySeconds](std::function<void()> eventAction) -> std::optional<std::function<void()>> {
        TreeWatch* tree = nullptr;
        runOnMainThreadAndWait([&] {
            auto watch = std::make_unique<TreeWatch>(path, latencySeconds, std::move(eventAction));
            if (watch->start()) tree = watch.release();
        });
        if (!tree) return std::nullopt;
        return [tree] { runOnMainThread([tree] { delete tree; }); };
    };
    std::shared_ptr<Continuation> continuation = stream->m_continuation;
    const QString key = stream->m_key;
    const QString id = stream->m_id;
    return subscribe(std::move(stream), continuation, key, id, start);
}

QStringList DirectoryMonitor::registrationKeys() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    QStringList keys;
    for (const auto& [key, watcher] : r.watchers)
        keys << key;
    keys.sort();
    return keys;
}

QString DirectoryMonitor::nearestReadableAncestor(const QString& path) {
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (current != QStringLiteral("/") && !current.isEmpty()) {
        current = QFileInfo(current).absolutePath();
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(native.constData(), R_OK) == 0)
            return current;
    }
    return {};
}

int DirectoryMonitor::kernelWatchCount() {
    int count = 0;
    runOnMainThreadAndWait([&] { count = InotifyEngine::instance().kernelWatchCount(); });
    return count;
}

} // namespace quayline
