/*
 * Turns a pinned folder into a comparable key, with the path cleaned so that /a/./b and /a/b
 * match.
 */
#include "panels/shelf/FileTrayPinnedFolderContentKey.h"

#include "model/FileTrayPinnedFolder.h"

#include <QDir>

namespace quayline {

FileTrayPinnedFolderContentKey FileTrayPinnedFolderContentKey::forFolder(const FileTrayPinnedFolder& folder,
                                                                         int displayLimit) {
    // A URL that is not a local file gives an empty path.
    const QString location = folder.resolvedURL().toLocalFile();
    const FolderSort sort = FolderSort::forFolder(location);
    return {folder.id, QDir::cleanPath(location), sort.order, sort.direction, displayLimit};
}

} // namespace quayline
