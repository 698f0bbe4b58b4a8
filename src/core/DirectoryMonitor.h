#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace quayline {

namespace directory_monitor_detail {
struct Continuation;
}

// The change events of one subscription to a DirectoryMonitor watch. An element carries nothing: it
// only says that something changed, and the consumer re-reads what it shows. Destroying the stream
// ends the subscription; the last one of a watch ends the watch.
class DirectoryChangeStream : public QObject {
    Q_OBJECT
public:
    ~DirectoryChangeStream() override;

    // The watch could not be set up: no element will come.
    bool isFinished() const;

Q_SIGNALS:
    // Changes that arrive while one is still undelivered are folded into it: consumers re-read on
    // each element, so one pending element is all they need and the buffer stays bounded.
    void changed();
    // Emitted once, from the event loop, when the watch could not be set up.
    void finished();

private:
    friend class DirectoryMonitor;
    friend struct directory_monitor_detail::Continuation;
    DirectoryChangeStream();

    void deliver();
    void finish();

    std::shared_ptr<directory_monitor_detail::Continuation> m_continuation;
    QString m_key;
    QString m_id;
    bool m_finished = false;
};

// Turns file-system changes into streams of bare change events, sharing one kernel watch among all
// consumers of the same path and kind. A subscription hears only changes made after it began. Events arrive on
// the main thread; subscribing and ending a subscription may happen on any thread (off the main thread, it
// waits for the main thread).
class DirectoryMonitor {
public:
    DirectoryMonitor() = delete;

    // One file or folder as a node: changes to it (for a folder, entries added, removed or renamed),
    // its attributes, and its own deletion or renaming, after which the old node is still watched and
    // reports nothing more. Writing into a file of a folder is no change of the folder (changing the
    // file's attributes is). A path that cannot be watched gives a stream that finishes at once.
    static std::unique_ptr<DirectoryChangeStream> watch(const QString& path);
    // One entry of a folder, by name, whether it exists or not: as `watch` of the folder, but of its entries only
    // `name` is heard (made, removed, renamed to or from, its attributes), so that a wait for a missing path below
    // a busy folder hears nothing of the folder's other entries. An empty name hears them all, as `watch`.
    static std::unique_ptr<DirectoryChangeStream> watchEntry(const QString& folder, const QString& name);

    // A folder tree watched by its path: anything below it, and the path itself disappearing and
    // coming back. The first change after a quiet spell is delivered at once; further changes within
    // `latencySeconds` are gathered into the next element.
    static std::unique_ptr<DirectoryChangeStream> watchFileSystemEvents(const QString& path, double latencySeconds);

    // The nearest folder above `path` that exists and may be read: watched while `path` is missing or unreadable,
    // its events tell that `path` may be back. It looks at the file system, so it belongs off the main thread.
    static QString nearestReadableAncestor(const QString& path);

    // Diagnostics: the registration keys in use, and the kernel watches they hold.
    static QStringList registrationKeys();
    static int kernelWatchCount();
};

} // namespace quayline
