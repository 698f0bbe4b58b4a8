#include "dock/bar/DockItemsFromDroppedURLs.h"

#include "model/DockItemFromURL.h"

#include <QMimeData>
#include <QUrl>

namespace quayline {

std::vector<DockItem> dockItemsFromDroppedURLs(const platform::DesktopEntries& entries, const QMimeData& mimeData) {
    if (!mimeData.hasUrls()) return {};
    std::vector<DockItem> items;
    for (const QUrl& url : mimeData.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            items.push_back(dockItemFromURL(entries, url));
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
