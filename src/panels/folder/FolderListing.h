#pragma once

#include "model/DockItem.h"
#include "panels/folder/FolderContentEntry.h"
#include "panels/folder/FolderSortDirection.h"
#include "settings/store/FolderSortOrder.h"

#include <QPointer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class DesktopEntries;
class FileSystem;
} // namespace platform

namespace quayline {

// Listing a folder's direct contents and sorting them, and sorting dock items, by a folder's sort order and
// direction. No state: every call reads the file system anew. The listing and the size and kind sorts read the
// file system and may block: call them on a worker (FolderListingTask), never on the main thread. Any thread.
// Sorts are stable and by one key only (folders are not put first); names and kinds by the localized standard
// comparison.
namespace FolderListing {

// The folder's entries in listing order: regular files, directories and packages; hidden entries, links, sockets
// and devices left out. Empty when the folder cannot be listed.
std::vector<FolderContentEntry> entries(const platform::FileSystem& fileSystem, const QUrl& folder);
std::vector<FolderContentEntry> sortEntries(std::vector<FolderContentEntry> entries, FolderSortOrder order,
                                            FolderSortDirection direction);
std::vector<QUrl> sortedURLs(const platform::FileSystem& fileSystem, const QUrl& folder, FolderSortOrder order,
                             FolderSortDirection direction);
// One dock item per sorted entry: a desktop entry becomes an app item, a directory a folder item, anything else a
// file item.
std::vector<DockItem> dockItems(const platform::FileSystem& fileSystem, const platform::DesktopEntries& desktopEntries,
                                const QUrl& folder, FolderSortOrder order, FolderSortDirection direction);
// By date the list keeps its order (dock items carry no date); by size and kind folder and file items are read
// afresh, once each, and the other kinds count as 0 and empty.
std::vector<DockItem> sortedDockItems(const platform::FileSystem& fileSystem, std::vector<DockItem> items,
                                      FolderSortOrder order, FolderSortDirection direction);
// Whether sortedDockItems reads the file system for that sort (and so belongs on a worker).
bool sortReadsFileSystem(FolderSortOrder order, FolderSortDirection direction);

} // namespace FolderListing

// Runs a listing or sort on a thread of its own (a mount that stopped answering holds only that thread) and hands
// the result to `apply` on the main thread, unless the task was cancelled or its receiver went away first.
// Dropping the task cancels it. Start and cancel on the main thread.
template <typename Result> class FolderListingTask {
public:
    FolderListingTask() = default;
    FolderListingTask(FolderListingTask&&) noexcept = default;
    FolderListingTask& operator=(FolderListingTask&& other) noexcept {
        cancel();
        m_cancelled = std::move(other.m_cancelled);
        return *this;
    }
    ~FolderListingTask() { cancel(); }

    static FolderListingTask start(QObject* receiver, std::function<Result()> work, std::function<void(Result)> apply) {
        FolderListingTask task;
        task.m_cancelled = std::make_shared<std::atomic<bool>>(false);
        startDetached(task.m_cancelled, receiver,
                      [work = std::move(work), apply = std::move(apply)](
                          const std::shared_ptr<std::atomic<bool>>& cancelled, const QPointer<QObject>& alive) {
                          auto result = std::make_shared<Result>(work());
                          if (*cancelled) return std::function<void()>();
                          return std::function<void()>([cancelled, alive, apply, result] {
                              if (!*cancelled && alive) apply(std::move(*result));
                          });
                      });
        return task;
    }

    void cancel() {
        if (m_cancelled) m_cancelled->store(true);
        m_cancelled.reset();
    }
    bool isRunning() const { return m_cancelled != nullptr; }

private:
    using Body =
        std::function<std::function<void()>(const std::shared_ptr<std::atomic<bool>>&, const QPointer<QObject>&)>;
    static void startDetached(std::shared_ptr<std::atomic<bool>> cancelled, QObject* receiver, Body body);

    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

// The work of every task: on a detached thread, its continuation posted to the main thread.
void startFolderListingThread(std::function<std::function<void()>()> work);

template <typename Result>
void FolderListingTask<Result>::startDetached(std::shared_ptr<std::atomic<bool>> cancelled, QObject* receiver,
                                              Body body) {
    QPointer<QObject> alive(receiver);
    startFolderListingThread(
        [cancelled = std::move(cancelled), alive, body = std::move(body)] { return body(cancelled, alive); });
}

} // namespace quayline
