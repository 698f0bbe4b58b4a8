#include "platform/RecentlyUsedBookmarks.h"

#include "platform/RegularFile.h"

#include <glib.h>

namespace platform {

namespace {

std::optional<qint64> msecsOf(GDateTime* date) {
    if (!date) return std::nullopt;
    return qint64(g_date_time_to_unix(date)) * 1000 + g_date_time_get_microsecond(date) / 1000;
}

} // namespace

std::optional<std::vector<RecentlyUsedBookmark>> readRecentlyUsedBookmarks(const QString& path, qint64 sizeLimit) {
    // Through the regular-file reader: a FIFO or a device put in its place is never opened for reading.
    const std::optional<QByteArray> data = readRegularFile(path, sizeLimit);
    if (!data) return std::nullopt;
    GBookmarkFile* file = g_bookmark_file_new();
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_data(file, data->constData(), gsize(data->size()), &error)) {
        g_clear_error(&error);
        g_bookmark_file_free(file);
        return std::nullopt;
    }
    std::vector<RecentlyUsedBookmark> bookmarks;
    gsize count = 0;
    gchar** uris = g_bookmark_file_get_uris(file, &count);
    bookmarks.reserve(count);
    for (gsize i = 0; i < count; ++i) {
        RecentlyUsedBookmark bookmark;
        bookmark.uri = QString::fromUtf8(uris[i]);
        if (gchar* type = g_bookmark_file_get_mime_type(file, uris[i], nullptr)) {
            bookmark.mimeType = QString::fromUtf8(type);
            g_free(type);
        }
        bookmark.modifiedMSecsSinceEpoch = msecsOf(g_bookmark_file_get_modified_date_time(file, uris[i], nullptr));
        bookmark.visitedMSecsSinceEpoch = msecsOf(g_bookmark_file_get_visited_date_time(file, uris[i], nullptr));
        bookmarks.push_back(std::move(bookmark));
    }
    g_strfreev(uris);
    g_bookmark_file_free(file);
    return bookmarks;
}

} // namespace platform
