#pragma once

#include <QString>

#include <functional>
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

// Hands each entry of the list at `path` to `each` in its order as it reads the file a piece at a time, so that
// only the entry being read is held; false when the file is missing, no regular file, larger than `sizeLimit` bytes
// or no readable list (what was handed over before the fault was found then counts for nothing). Reads the file:
// call it off the main thread. Any thread.
bool readRecentlyUsedBookmarks(const QString& path, const std::function<void(RecentlyUsedBookmark&&)>& each,
                               qint64 sizeLimit = 32 * 1024 * 1024);
// All the entries at once, the same way.
std::optional<std::vector<RecentlyUsedBookmark>> readRecentlyUsedBookmarks(const QString& path,
                                                                           qint64 sizeLimit = 32 * 1024 * 1024);

} // namespace platform
