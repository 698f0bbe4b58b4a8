/*
 * Sorts a URL into an app, folder or file item by its suffix first and the directory flag second.
 */
#include "model/DockItemFromURL.h"

#include "platform/DesktopEntries.h"

#include <QFileInfo>

namespace quayline {

DockItem dockItemFromURL(const platform::DesktopEntries& entries, const QUrl& url, std::optional<bool> isDirectory) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    QString namedPath = path;
    // Without this "/home/docs/" would have an empty file name instead of "docs"; the size check
    // keeps the root "/" intact.
    while (namedPath.size() > 1 && namedPath.endsWith(u'/'))
        namedPath.chop(1); // a folder address may end in "/"
    const QFileInfo info(namedPath);
    // Compared as written: "Tool.DESKTOP" is a file like any other.
    if (info.suffix() == QLatin1String("desktop")) {
        const std::optional<platform::DesktopEntry> entry = info.isFile() ? entries.read(path) : std::nullopt;
        const QString bundleIdentifier = entry ? entry->id : QString();
        // An entry without a name falls back to the file name less its last suffix:
        // "org.tool.desktop" gives "org.tool".
        const QString name = entry && entry->name ? *entry->name : info.completeBaseName();
        return DockItem::app(bundleIdentifier, name, std::nullopt, path);
    }
    const bool directory = isDirectory.value_or(info.isDir());
    const QString name = info.fileName();
    return directory ? DockItem::folder(path, name) : DockItem::file(path, name);
}

} // namespace quayline
