#pragma once

#include "dock/cells/FolderAccessState.h"
#include "dock/cells/FolderScan.h"
#include "model/DockItem.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QString>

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

// What a pinned folder cell knows of its folder: the entries of the last successful scan and whether the last
// scan could list it, kept current by scans on the folder scan queue and a watch of the folder. Events start one
// rescan 0.3 s after the first of a burst; events while a rescan waits are dropped, as it lists after them, and
// events while a scan runs start one more rescan once its result is applied. While the folder
// cannot be listed the nearest readable folder above it is watched too, so that a folder that comes back or
// becomes readable is scanned again; a folder made anew at its path gets a fresh watch. Each watch begins after the
// listing that found what to watch, so the folder is listed once more at once, which sees what changed in between.
// Results of a scan that was started for an earlier path are dropped. Main thread.
class PinnedFolderWatch : public QObject {
    Q_OBJECT
public:
    using Scanner = std::function<FolderScanResult(const QString& path)>;
    static constexpr std::chrono::milliseconds rescanDelay{300};

    // Without a scanner, scanFolder over the platform's desktop entries.
    explicit PinnedFolderWatch(platform::Platform& platform, Scanner scanner = {});
    ~PinnedFolderWatch() override;

    // Scans the folder at `path` and watches it; a path already watched changes nothing, another one starts
    // afresh (a first scan, then the watch and a rescan). An empty path stops.
    void watch(const QString& path);
    void stop();
    const QString& path() const { return m_path; }

    // None until a scan has listed the folder; an inaccessible result keeps the last entries.
    const std::optional<std::vector<DockItem>>& folderContents() const { return m_folderContents; }
    FolderAccessState folderAccessState() const { return m_folderAccessState; }

    // A rescan waits or runs (the pending-rescan holder is set).
    bool isRescanPending() const { return m_rescanPending; }
    bool isScanning() const { return m_scanning; }
    // Scans started since the watch began, the first included.
    int scanCount() const { return m_scanCount; }
    // The folder above that is watched while the folder cannot be listed; empty otherwise.
    const QString& watchAnchor() const { return m_anchorPath; }
    bool watchesFolder() const;

Q_SIGNALS:
    void folderContentsChanged();
    void folderAccessStateChanged();
    // After every applied scan, changed or not.
    void scanApplied();

private:
    void refresh();
    void apply(quint64 generation, FolderScanResult result);
    // Whether a watch began that can hear changes.
    bool followFolder(const FolderScanResult& result);
    void folderChanged();
    void scheduleRescan();
    void cancelRescan();

    platform::Platform& m_platform;
    Scanner m_scanner;
    QString m_path;
    quint64 m_generation = 0;
    std::optional<std::vector<DockItem>> m_folderContents;
    FolderAccessState m_folderAccessState = FolderAccessState::accessible;
    bool m_scanning = false;
    bool m_rescanPending = false;
    bool m_changedDuringScan = false; // an event came while a listing ran, which may have missed it
    std::optional<platform::Scheduler::Token> m_rescanWork;
    int m_scanCount = 0;
    std::unique_ptr<DirectoryChangeStream> m_folderStream;
    std::optional<FolderNode> m_watchedNode;
    std::unique_ptr<DirectoryChangeStream> m_anchorStream;
    QString m_anchorPath;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
