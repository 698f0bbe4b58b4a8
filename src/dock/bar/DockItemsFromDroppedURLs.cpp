#include "dock/bar/DockItemsFromDroppedURLs.h"

#include "model/DockItemFromURL.h"
#include "platform/FileViewer.h"

#include <QMimeData>

namespace quayline {

QStringList dockAcceptedDropTypes() {
    // A file address and an address travel alike, as a URI list.
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/x-moz-url"), QStringLiteral("image/*"),
            QStringLiteral("application/octet-stream")};
}

std::optional<QString> localFilePathOfURL(const QUrl& url) {
    if (!url.isValid() || !platform::FileViewer::isLocalFileURL(url)) return std::nullopt;
    // The path alone: a host left in would make "//host/…" of it.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/')) return std::nullopt;
    return path;
}

QList<QUrl> draggedFileURLs(const QMimeData& mimeData) {
    QList<QUrl> files;
    if (!mimeData.hasUrls()) return files;
    for (const QUrl& url : mimeData.urls())
        if (const std::optional<QString> path = localFilePathOfURL(url)) files.append(QUrl::fromLocalFile(*path));
    return files;
}

std::vector<DockItem> dockItemsFromDroppedURLs(const platform::DesktopEntries& entries, const QMimeData& mimeData) {
    if (!mimeData.hasUrls()) return {};
    std::vector<DockItem> items;
    for (const QUrl& url : mimeData.urls()) {
        if (const std::optional<QString> path = localFilePathOfURL(url)) {
            items.push_back(dockItemFromURL(entries, QUrl::fromLocalFile(*path)));
            continue;
        }
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https")) {
            items.push_back(DockItem::url(url.toString(QUrl::FullyEncoded), url.host()));
            continue;
        }
        return {};
    }
    return items;
}

} // namespace quayline
