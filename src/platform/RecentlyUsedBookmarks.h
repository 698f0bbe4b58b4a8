#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform {

// One entry of the desktop's list of recently used files (the XBEL file that GTK programs keep).
struct RecentlyUsedBookmark {
    QString uri;
    QString mimeType;
    std::optional<qint64> modifiedMSecsSinceEpoch;
    std::optional<qint64> visitedMSecsSinceEpoch;

    bool operator==(const RecentlyUsedBookmark&) const = default;
};

// The entries of the list at `path`, in its order; nothing when the file is missing, no regular file, larger than
// `sizeLimit` bytes or no readable list. Reads the file: call it off the main thread. Any thread.
std::optional<std::vector<RecentlyUsedBookmark>> readRecentlyUsedBookmarks(const QString& path,
                                                                           qint64 sizeLimit = 32 * 1024 * 1024);

} // namespace platform
