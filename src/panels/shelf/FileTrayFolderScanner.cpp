/*
 * Keeps a list of files in step with one folder. A change heard by the watch starts a short delay,
 * the delay ends in a scan, the scan lists and sorts in a background job, and the result comes
 * back to be compared with the current list and announced. Two flags keep the jobs from
 * overlapping: one marks a running job, the other remembers that a further scan was asked for
 * meanwhile.
 */
#include "panels/shelf/FileTrayFolderScanner.h"

#include "core/DirectoryMonitor.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QHash>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

// The sequence of files a listing names: a listing that names the same ones in the same order changes nothing.
bool sameURLs(const QList<FileItem>& a, const QList<FileItem>& b) {
    // Only addresses are compared, so a file that merely changed in size does not count as a
    // change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FileItem& x, const FileItem& y) { return x.originalURL == y.originalURL; });
}

} // namespace

FileTrayFolderScanner::FileTrayFolderScanner(platform::Platform& platform, QUrl folderURL, FolderSortOrder sortOrder,
                                             FolderSortDirection sortDirection, std::optional<int> displayLimit,
                                             Lister lister)
    : m_platform(platform)
    , m_folderURL(std::move(folderURL))
    , m_sortOrder(sortOrder)
    , m_sortDirection(sortDirection)
    , m_displayLimit(displayLimit)
    , m_lister(std::move(lister)) {
    if (!m_lister) {
        // The listing may outlive the platform: it keeps the file system alive itself.
        m_lister = [fileSystem = platform.sharedFileSystem()](const QUrl& folder) {
            return FolderListing::entries(*fileSystem, folder);
        };
    }
}

FileTrayFolderScanner::~FileTrayFolderScanner() {
    cancelRescan();
}

void FileTrayFolderScanner::scan() {
    if (m_isScanning) {
        m_needsRescan = true;
        return;
    }
    m_isScanning = true;
    ++m_scanCount;
    // The current items travel with the job, keyed by address, so that files seen before can be
    // given back unchanged.
    QHash<QUrl, FileItem> previous;
    for (const FileItem& item : m_files)
        previous.insert(item.originalURL, item);
    // Taken once, so all items new in this listing share the same time.
    const QDateTime scanTime = m_platform.clock().wallNow();
    m_listing = FolderListingTask<QList<FileItem>>::start(
        this,
        [lister = m_lister, folder = m_folderURL, order = m_sortOrder, direction = m_sortDirection,
         limit = m_displayLimit, previous = std::move(previous), scanTime] {
            std::vector<FolderContentEntry> entries = FolderListing::sortEntries(lister(folder), order, direction);
            // The cut comes after the sort, so the first files in the chosen order are the ones
            // kept: ten entries with a limit of 4 leave the first 4. A negative limit counts as 0,
            // and no limit keeps them all.
            if (limit && entries.size() > std::size_t(std::max(*limit, 0))) entries.resize(std::max(*limit, 0));
            QList<FileItem> files;
            files.reserve(qsizetype(entries.size()));
            for (const FolderContentEntry& entry : entries) {
                if (const auto found = previous.constFind(entry.url); found != previous.cend()) {
                    files.append(*found);
                    continue;
                }
                // Folders report no size of their own.
                files.append(FileItem{QUuid::createUuid(), entry.url, scanTime, entry.isDirectory ? 0 : entry.size});
            }
            return files;
        },
        [this](QList<FileItem> files) { applyScanResults(std::move(files)); });
}

void FileTrayFolderScanner::applyScanResults(QList<FileItem> files) {
    // Cleared before the signals, so a slot that calls scan() starts a listing at once instead of
    // only leaving a request.
    m_isScanning = false;
    const bool changed = !sameURLs(files, m_files);
    if (changed) m_files = std::move(files);
    // A slot may delete the scanner, so this is checked after each signal before a member is
    // touched again.
    const QPointer<FileTrayFolderScanner> alive(this);
    if (changed) Q_EMIT filesChanged();
    if (!alive) return;
    Q_EMIT scanApplied();
    if (!alive || !m_needsRescan) return;
    // Cleared before the scan, so a request made during the new listing is remembered afresh.
    m_needsRescan = false;
    scan();
}

void FileTrayFolderScanner::startMonitoring() {
    if (m_monitorSource || m_monitoringEnded) return;
    std::unique_ptr<DirectoryChangeStream> stream = DirectoryMonitor::watch(m_folderURL.toLocalFile());
    // A stream that has already finished is discarded, which leaves isMonitoring() false and lets
    // a later call try again.
    if (stream->isFinished()) return;
    connect(stream.get(), &DirectoryChangeStream::changed, this, &FileTrayFolderScanner::scheduleRescan);
    m_monitorSource = std::move(stream);
}

void FileTrayFolderScanner::scheduleRescan() {
    ++m_rescanRequestCount;
    // Each request restarts the delay: changes at 0, 100 and 200 ms lead to one scan, at 500 ms.
    cancelRescan();
    const QPointer<FileTrayFolderScanner> scanner(this);
    m_rescanDebounce = m_platform.scheduler().scheduleAfter(rescanDelay, [scanner] {
        if (!scanner) return;
        // The token has fired, so it is dropped before the scan and isRescanPending() no longer
        // reports it.
        scanner->m_rescanDebounce.reset();
        scanner->scan();
    });
}

void FileTrayFolderScanner::stopMonitoring() {
    // Never cleared again, so a later startMonitoring() does nothing; scan() can still be called.
    m_monitoringEnded = true;
    cancelRescan();
    m_monitorSource.reset();
}

void FileTrayFolderScanner::cancelRescan() {
    if (m_rescanDebounce) m_platform.scheduler().cancel(*m_rescanDebounce);
    m_rescanDebounce.reset();
}

} // namespace quayline
