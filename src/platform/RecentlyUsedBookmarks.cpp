/*
 * Streams an XBEL list through an XML reader and hands over its bookmarks one by one, each with
 * its address, times and first MIME type. The collecting overload runs on the callback one and
 * drops what it gathered when that reports failure.
 */
#include "platform/RecentlyUsedBookmarks.h"

#include "platform/RegularFile.h"

#include <QXmlStreamReader>

#include <glib.h>

namespace platform {

namespace {

// The XBEL time stamp as GLib writes and reads it (ISO 8601, with a zone).
std::optional<qint64> msecsOf(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    // With no default zone given, a stamp that names none yields null and so counts as no time.
    GDateTime* date = g_date_time_new_from_iso8601(text.toUtf8().constData(), nullptr);
    if (!date) return std::nullopt;
    // Whole seconds and the microseconds within the second are joined: 5 s and 234567 µs give 5000
    // + 234 = 5234.
    const qint64 msecs = qint64(g_date_time_to_unix(date)) * 1000 + g_date_time_get_microsecond(date) / 1000;
    g_date_time_unref(date);
    return msecs;
}

const QString mimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

} // namespace

bool readRecentlyUsedBookmarks(const QString& path, const std::function<void(RecentlyUsedBookmark&&)>& each,
                               qint64 sizeLimit) {
    // Through the regular-file reader: a FIFO or a device put in its place is never opened for reading.
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file || file->size() > sizeLimit) return false;
    QXmlStreamReader xml(file.get());
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("xbel")) return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("bookmark")) {
            xml.skipCurrentElement();
            continue;
        }
        // Taken before the loop below moves the reader on to the entry's children.
        const QXmlStreamAttributes attributes = xml.attributes();
        RecentlyUsedBookmark bookmark;
        bookmark.uri = attributes.value(QLatin1String("href")).toString();
        bookmark.modifiedMSecsSinceEpoch = msecsOf(attributes.value(QLatin1String("modified")));
        bookmark.visitedMSecsSinceEpoch = msecsOf(attributes.value(QLatin1String("visited")));
        // The first MIME type in the entry's metadata, however deep.
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // Depth starts at 1 for the bookmark itself: a child raises it to 2, its end
                // brings it back to 1, and the bookmark's own end makes it 0 and stops the loop.
                ++depth;
                if (bookmark.mimeType.isEmpty() && xml.name() == QLatin1String("mime-type") &&
                    xml.namespaceUri() == mimeNamespace)
                    bookmark.mimeType = xml.attributes().value(QLatin1String("type")).toString();
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
            }
        }
        // A parse error also ends the loop above, so an entry cut off midway is dropped here, not
        // handed over half read.
        if (xml.hasError()) return false;
        if (!bookmark.uri.isEmpty()) each(std::move(bookmark));
    }
    // The outer loop stops alike at the root's end and at an error; only this tells them apart.
    return !xml.hasError();
}

std::optional<std::vector<RecentlyUsedBookmark>> readRecentlyUsedBookmarks(const QString& path, qint64 sizeLimit) {
    std::vector<RecentlyUsedBookmark> bookmarks;
    if (!readRecentlyUsedBookmarks(
            path, [&](RecentlyUsedBookmark&& bookmark) { bookmarks.push_back(std::move(bookmark)); }, sizeLimit))
        return std::nullopt;
    return bookmarks;
}

} // namespace platform
