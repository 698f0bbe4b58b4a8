#pragma once

#include "model/FileItem.h"
#include "panels/folder/FolderContentEntry.h"
#include "panels/folder/FolderListing.h"
#include "panels/folder/FolderSortDirection.h"
#include "platform/Scheduler.h"
#include "settings/store/FolderSortOrder.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DirectoryChangeStream;

// The first files of one pinned folder as tray items, listed on a thread of its own with the folder's sort and a
// limit, and listed again 0.3 s after the last of a burst of changes to the folder's own entries. At most one
// listing runs at a time: requests during one collapse into one more listing after it. An item listed before
// keeps its id, date added and size, and a listing that names the same files in the same order leaves `files`
// untouched. Made by the pinned-folder content store; main thread.
class FileTrayFolderScanner : public QObject {
    Q_OBJECT
public:
    // The folder's entries in listing order; called off the main thread.
    using Lister = std::function<std::vector<FolderContentEntry>(const QUrl& folder)>;
    static constexpr std::chrono::milliseconds rescanDelay{300};

    // Without a lister, the folder listing over the platform's file system.
    FileTrayFolderScanner(platform::Platform& platform, QUrl folderURL, FolderSortOrder sortOrder,
                          FolderSortDirection sortDirection, std::optional<int> displayLimit, Lister lister = {});
    ~FileTrayFolderScanner() override;

    // Observable; no setter: only a listing changes it.
    Q_PROPERTY(QList<FileItem> files READ files NOTIFY filesChanged)
    const QList<FileItem>& files() const { return m_files; }

    const QUrl& folderURL() const { return m_folderURL; }
    FolderSortOrder sortOrder() const { return m_sortOrder; }
    FolderSortDirection sortDirection() const { return m_sortDirection; }
    const std::optional<int>& displayLimit() const { return m_displayLimit; }

    // Lists the folder afresh, or, while a listing runs, once more after it.
    void scan();
    // Watches the folder's node once; a folder that cannot be watched is listed only when asked.
    void startMonitoring();
    // One listing rescanDelay from now, replacing one that waits.
    void scheduleRescan();
    // Ends the watch and a waiting rescan for good. A listing that runs still finishes and is applied.
    void stopMonitoring();

    bool isScanning() const { return m_isScanning; }
    bool needsRescan() const { return m_needsRescan; }
    bool isRescanPending() const { return m_rescanDebounce.has_value(); }
    bool isMonitoring() const { return m_monitorSource != nullptr; }
    // Listings started so far, and rescans asked for (each change the watch heard, among others).
    int scanCount() const { return m_scanCount; }
    int rescanRequestCount() const { return m_rescanRequestCount; }

Q_SIGNALS:
    void filesChanged();
    // After every applied listing, changed or not.
    void scanApplied();

private:
    void applyScanResults(QList<FileItem> files);
    void cancelRescan();

    platform::Platform& m_platform;
    const QUrl m_folderURL;
    const FolderSortOrder m_sortOrder;
    const FolderSortDirection m_sortDirection;
    const std::optional<int> m_displayLimit;
    Lister m_lister;
    QList<FileItem> m_files;
    std::unique_ptr<DirectoryChangeStream> m_monitorSource;
    std::optional<platform::Scheduler::Token> m_rescanDebounce;
    FolderListingTask<QList<FileItem>> m_listing;
    bool m_isScanning = false;
    bool m_needsRescan = false;
    bool m_monitoringEnded = false;
    int m_scanCount = 0;
    int m_rescanRequestCount = 0;
};

} // namespace quayline
