#pragma once

#include "panels/folder/FolderSortDirection.h"
#include "settings/store/FolderSortOrder.h"

#include <QString>

#include <tuple>

namespace quayline {

struct FileTrayPinnedFolder;

// One listing request of a pinned folder: docks that ask for the same folder, sort and limit share one scanner,
// and any change of these gives a new one.
struct FileTrayPinnedFolderContentKey {
    QString folderID;
    QString path; // the resolved location, cleaned of "." and ".." components
    FolderSortOrder sortOrder = FolderSortOrder::dateModified;
    FolderSortDirection sortDirection = FolderSortDirection::descending;
    int displayLimit = 12;

    // The key of a pinned folder with its sort from the per-folder settings, looked up by the resolved path as
    // it stands (the folder panels use the same entries).
    static FileTrayPinnedFolderContentKey forFolder(const FileTrayPinnedFolder& folder, int displayLimit);

    bool operator==(const FileTrayPinnedFolderContentKey&) const = default;
    bool operator<(const FileTrayPinnedFolderContentKey& other) const {
        return std::tie(folderID, path, sortOrder, sortDirection, displayLimit) <
               std::tie(other.folderID, other.path, other.sortOrder, other.sortDirection, other.displayLimit);
    }
};

} // namespace quayline
