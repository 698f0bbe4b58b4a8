/*
 * Makes file tray items, picking icon names by whether the URL is a link, a directory or anything
 * else and loading the icon at one fixed size.
 */
#include "model/FileItem.h"

#include "model/ThemeIcon.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace quayline {

namespace {

IconImage themeIcon(const QStringList& names) {
    IconImage image = ThemeIcon::find(names).value_or(ThemeIcon::generic(GenericIcon::fileManager));
    // Set for found and fallback icons alike, so that all items draw at the same size.
    image.size = QSizeF(ThemeIcon::side, ThemeIcon::side);
    return image;
}

} // namespace

FileItem FileItem::make(const QUuid& id, const QUrl& url, const QDateTime& dateAdded) {
    FileItem item{id, url, dateAdded};
    if (!platform::FileViewer::isLocalFileURL(url)) {
        item.icon = themeIcon({QStringLiteral("text-html"), QStringLiteral("internet-web-browser")});
        return item;
    }
    const QFileInfo info(url.toLocalFile());
    if (info.isDir()) {
        item.icon = themeIcon({QStringLiteral("folder"), QStringLiteral("inode-directory")});
        return item;
    }
    // Directories and missing files keep size 0; a missing file still gets an icon from its name.
    if (info.isFile()) item.sizeInBytes = info.size();
    // By name: the content of a file on a slow mount is not read on the main thread.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info.filePath(), QMimeDatabase::MatchExtension);
    item.icon = themeIcon({type.iconName(), type.genericIconName()});
    return item;
}

} // namespace quayline
