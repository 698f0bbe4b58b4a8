#pragma once

#include "model/FileTrayPinnedFolder.h"
#include "panels/shelf/FileTrayFolderScanner.h"
#include "panels/shelf/FileTrayPinnedFolderContentKey.h"

#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// The listings of the pinned folders, one scanner per listing request, shared by the shelves of every dock on
// every display. The store owns its scanners; a view that shows one holds it too, so a scanner released here
// lives on, unwatched, until its last view lets go. One instance, owned by the service container and reached
// through shared(). Main thread.
class FileTrayPinnedFolderContentStore {
public:
    static constexpr int defaultDisplayLimit = 12;
    // The shelf lists the folders pinned first, this many of them.
    static constexpr int prewarmedFolderCount = 3;

    // The lister is handed to every scanner (none: the platform's file system).
    explicit FileTrayPinnedFolderContentStore(platform::Platform& platform, FileTrayFolderScanner::Lister lister = {});
    ~FileTrayPinnedFolderContentStore();
    FileTrayPinnedFolderContentStore(const FileTrayPinnedFolderContentStore&) = delete;
    FileTrayPinnedFolderContentStore& operator=(const FileTrayPinnedFolderContentStore&) = delete;

    static FileTrayPinnedFolderContentStore* shared();
    static void setShared(FileTrayPinnedFolderContentStore* store);

    // The scanner of the key; a new one lists and watches `folderURL` at once.
    std::shared_ptr<FileTrayFolderScanner> scanner(const FileTrayPinnedFolderContentKey& key, const QUrl& folderURL);
    // Never makes one.
    std::shared_ptr<FileTrayFolderScanner> cachedScanner(const FileTrayPinnedFolderContentKey& key) const;

    // A scanner for each folder of the list that is available, with its sort settings, and none for any other
    // request.
    void prewarm(const std::vector<FileTrayPinnedFolder>& folders, std::optional<int> displayLimit = std::nullopt);
    // prewarm of the first pinned folders in the settings, as a new tray state and the opening shelf ask.
    void prewarmPinnedFolders();
    // Stops and drops every scanner whose key is not in `keep`.
    void releaseScanners(const std::set<FileTrayPinnedFolderContentKey>& keep);

    std::size_t scannerCount() const { return m_scanners.size(); }

private:
    platform::Platform& m_platform;
    FileTrayFolderScanner::Lister m_lister;
    std::map<FileTrayPinnedFolderContentKey, std::shared_ptr<FileTrayFolderScanner>> m_scanners;
};

} // namespace quayline
