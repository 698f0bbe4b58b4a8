#pragma once

#include "dock/cells/FolderAccessState.h"
#include "model/DockItem.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class DesktopEntries;
}

namespace quayline {

// Which file-system node a path named when it was scanned: a folder deleted and made again at the same path is
// another node, and a watch of the old one hears nothing more.
struct FolderNode {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderNode&) const = default;
};

// One listing of a pinned folder. Besides its three outcomes it carries what the watch needs to follow the
// folder: the node that was listed, and, while the folder cannot be listed, the nearest readable folder above it
// (whose events tell that the folder came back or became readable).
struct FolderScanResult {
    FolderAccessState state = FolderAccessState::missing;
    std::vector<DockItem> items; // accessible: the entries, newest first
    std::optional<FolderNode> node;
    QString watchAnchor;
};

// Lists the direct entries of the folder at `path`, skipping hidden ones (dot names, names in the folder's
// `.hidden`) and links, which are not followed: EACCES or EPERM give permissionDenied,
// any other failure (the path is missing or names a file) missing. Entries are sorted by modification date, newest
// first; equal dates keep the listing's order. Touches no shared state; any thread (never the main thread: a
// stalled mount stalls it).
FolderScanResult scanFolder(const platform::DesktopEntries& entries, const QString& path);

// One entry of a listing: its dock item and modification time in nanoseconds since the epoch (the most distant
// past when it cannot be read; such an entry also counts as no directory).
std::pair<DockItem, std::int64_t> folderEntry(const platform::DesktopEntries& entries, const QUrl& url,
                                              std::optional<bool> isDirectory, std::optional<std::int64_t> modified);

} // namespace quayline
