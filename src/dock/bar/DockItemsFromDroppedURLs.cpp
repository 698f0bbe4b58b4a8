/*
 * Reads the addresses out of a drag and turns them into dock items. localFilePathOfURL decides
 * what counts as a file on this machine, and both the plain file reader and the item builder go
 * through it. droppedURLs gathers the addresses, with the drag's text as fallback, and
 * dockItemsFromDroppedURLs maps them to items, all or none. The last two functions describe items
 * and drags for the log.
 */
#include "dock/bar/DockItemsFromDroppedURLs.h"

#include "core/DebugLogger.h"
#include "model/DockItemFromURL.h"
#include "model/WidgetStackConfig.h"
#include "model/WidgetStackKeys.h"
#include "settings/store/SettingsStore.h"
#include "platform/FileViewer.h"

#include <QMimeData>
#include <QSet>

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
    // An empty or relative path is refused here, so callers can hand the result straight to
    // QUrl::fromLocalFile.
    if (!path.startsWith(u'/')) return std::nullopt;
    return path;
}

// Unlike droppedURLs, this keeps repeated files and does not fall back to the drag's text.
QList<QUrl> draggedFileURLs(const QMimeData& mimeData) {
    QList<QUrl> files;
    if (!mimeData.hasUrls()) return files;
    for (const QUrl& url : mimeData.urls())
        if (const std::optional<QString> path = localFilePathOfURL(url)) files.append(QUrl::fromLocalFile(*path));
    return files;
}

QList<QUrl> droppedURLs(const QMimeData& mimeData) {
    QList<QUrl> urls = mimeData.hasUrls() ? mimeData.urls() : QList<QUrl>();
    if (urls.isEmpty() && mimeData.hasText()) {
        // A bare word such as "readme" parses as a valid relative address, so the scheme check
        // below is what keeps ordinary text out.
        const QUrl parsed(mimeData.text().trimmed(), QUrl::StrictMode);
        if (parsed.isValid() && !parsed.scheme().isEmpty()) urls.append(parsed);
    }
    QSet<QString> seen;
    QList<QUrl> unique;
    for (const QUrl& url : std::as_const(urls))
        if (!seen.contains(url.toString(QUrl::FullyEncoded))) {
            seen.insert(url.toString(QUrl::FullyEncoded));
            unique.append(url);
        }
    return unique;
}

std::vector<DockItem> dockItemsFromDroppedURLs(const platform::DesktopEntries& entries, const QMimeData& mimeData) {
    std::vector<DockItem> items;
    for (const QUrl& url : droppedURLs(mimeData)) {
        if (const std::optional<QString> path = localFilePathOfURL(url)) {
            items.push_back(dockItemFromURL(entries, QUrl::fromLocalFile(*path)));
            continue;
        }
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https")) {
            items.push_back(DockItem::url(url.toString(QUrl::FullyEncoded), url.host()));
            continue;
        }
        // One refused address discards the items already built: two local files and a mail address
        // give an empty list. A file address of another machine ends here too, as its scheme is
        // neither http nor https.
        return {};
    }
    return items;
}

QString dockItemLogName(const DockItem& item) {
    if (item.kind != DockItem::Kind::widgetStackReference) return item.displayName();
    for (const WidgetStackConfig& stack : SettingsStore::read(SettingsKeys::widgetStackLibrary()))
        if (stack.id == item.itemId) return stack.displayTitle();
    if (const std::optional<WidgetStackConfig> stack = WidgetStackConfig::defaultStack(item.itemId))
        return stack->displayTitle();
    return item.displayName();
}

QString dropDebugDescription(const platform::DesktopEntries& entries, const QMimeData& mimeData,
                             bool profileEditingActive) {
    const QStringList formats = mimeData.formats();
    QStringList urls;
    for (const QUrl& url : droppedURLs(mimeData))
        urls << url.toString(QUrl::FullyEncoded);
    QStringList names;
    if (profileEditingActive)
        for (const DockItem& item : dockItemsFromDroppedURLs(entries, mimeData))
            names << dockItemLogName(item);
    // All four values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a "%20" in an encoded address could be taken for a marker.
    return QStringLiteral("editMode=%1 types=[%2] urls=[%3] items=[%4]")
        .arg(DebugLogger::flag(profileEditingActive),
             formats.isEmpty() ? QStringLiteral("none") : formats.join(u','), urls.join(u','), names.join(u','));
}

} // namespace quayline
