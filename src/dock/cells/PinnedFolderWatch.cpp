#include "dock/cells/PinnedFolderWatch.h"

#include "core/DirectoryMonitor.h"
#include "dock/cells/FolderScanQueue.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <utility>

namespace quayline {

PinnedFolderWatch::PinnedFolderWatch(platform::Platform& platform, Scanner scanner)
    : m_platform(platform)
    , m_scanner(std::move(scanner)) {
    if (!m_scanner) {
        // The scan may outlive the platform: it reads entry files through an index of its own.
        const QStringList folders = platform.desktopEntries().applicationFolders();
        const QStringList locales = platform.desktopEntries().localeNames();
        m_scanner = [folders, locales](const QString& path) {
            const platform::DesktopEntries entries(folders, locales);
            return scanFolder(entries, path);
        };
    }
}

PinnedFolderWatch::~PinnedFolderWatch() {
    cancelRescan();
}

bool PinnedFolderWatch::watchesFolder() const {
    return m_folderStream && !m_folderStream->isFinished();
}

void PinnedFolderWatch::watch(const QString& path) {
    if (path == m_path && (m_scanning || m_scanCount > 0)) return;
    stop();
    m_path = path;
    if (m_path.isEmpty()) return;
    m_scanCount = 0;
    m_rescanPending = true; // the first scan holds events off like a rescan does
    refresh();
}

void PinnedFolderWatch::stop() {
    ++m_generation; // a scan still running is dropped when it ends
    cancelRescan();
    m_scanning = false;
    m_rescanPending = false;
    m_changedDuringScan = false;
    m_folderStream.reset();
    m_watchedNode.reset();
    m_anchorStream.reset();
    m_anchorPath.clear();
    m_path.clear();
}

void PinnedFolderWatch::cancelRescan() {
    if (m_rescanWork) m_platform.scheduler().cancel(*m_rescanWork);
    m_rescanWork.reset();
}

void PinnedFolderWatch::refresh() {
    m_scanning = true;
    ++m_scanCount;
    const quint64 generation = m_generation;
    const std::weak_ptr<bool> alive = m_alive;
    FolderScanQueue::shared().request(m_path, m_scanner, [this, alive, generation](FolderScanResult result) {
        if (alive.lock()) apply(generation, std::move(result));
    });
}

void PinnedFolderWatch::apply(quint64 generation, FolderScanResult result) {
    if (generation != m_generation) return; // the cell has moved on
    m_scanning = false;
    m_rescanPending = false;
    const bool changedDuringScan = std::exchange(m_changedDuringScan, false);
    const bool contentsChanged = result.state == FolderAccessState::accessible && m_folderContents != result.items;
    if (contentsChanged) m_folderContents = result.items;
    const bool stateChanged = result.state != m_folderAccessState;
    m_folderAccessState = result.state;
    const bool watchBegan = followFolder(result);
    const std::weak_ptr<bool> alive = m_alive;
    if (contentsChanged) Q_EMIT folderContentsChanged();
    if (alive.expired()) return;
    if (stateChanged) Q_EMIT folderAccessStateChanged();
    if (alive.expired()) return;
    Q_EMIT scanApplied();
    if (alive.expired() || m_rescanPending || m_path.isEmpty()) return;
    if (watchBegan) {
        // A watch hears only what changes after it began, and this listing was taken before: listing once more at
        // once sees what changed in between.
        m_rescanPending = true;
        refresh();
    } else if (changedDuringScan) {
        // The listing may have read the folder before that change.
        scheduleRescan();
    }
}

bool PinnedFolderWatch::followFolder(const FolderScanResult& result) {
    const bool accessible = result.state == FolderAccessState::accessible;
    bool watchBegan = false;
    if (accessible && (!watchesFolder() || m_watchedNode != result.node)) {
        m_folderStream = DirectoryMonitor::watch(m_path);
        m_watchedNode = result.node;
        connect(m_folderStream.get(), &DirectoryChangeStream::changed, this, &PinnedFolderWatch::folderChanged);
        watchBegan = !m_folderStream->isFinished();
    } else if (!accessible && m_watchedNode != result.node) {
        // Gone, or another node now: the old watch hears nothing more.
        m_folderStream.reset();
        m_watchedNode.reset();
    }
    const QString anchor = accessible ? QString() : result.watchAnchor;
    if (anchor != m_anchorPath) {
        m_anchorPath = anchor;
        m_anchorStream.reset();
        if (!anchor.isEmpty()) {
            m_anchorStream = DirectoryMonitor::watch(anchor);
            connect(m_anchorStream.get(), &DirectoryChangeStream::changed, this, &PinnedFolderWatch::folderChanged);
            watchBegan = watchBegan || !m_anchorStream->isFinished();
        }
    }
    return watchBegan;
}

void PinnedFolderWatch::folderChanged() {
    if (m_path.isEmpty()) return;
    if (m_scanning) {
        m_changedDuringScan = true;
        return;
    }
    if (m_rescanPending) return; // the waiting rescan lists after this change
    scheduleRescan();
}

void PinnedFolderWatch::scheduleRescan() {
    m_rescanPending = true;
    const std::weak_ptr<bool> alive = m_alive;
    m_rescanWork = m_platform.scheduler().scheduleAfter(rescanDelay, [this, alive] {
        if (!alive.lock()) return;
        m_rescanWork.reset();
        refresh();
    });
}

} // namespace quayline
