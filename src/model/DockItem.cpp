#include "model/DockItem.h"

#include "core/ProcessUtilities.h"

namespace quayline {

DockItem DockItem::app(QString bundleIdentifier, QString name, std::optional<QString> customIconPath,
                       std::optional<QString> applicationPath) {
    DockItem item;
    item.kind = Kind::app;
    item.bundleIdentifier = std::move(bundleIdentifier);
    item.name = std::move(name);
    item.customIconPath = std::move(customIconPath);
    item.applicationPath = std::move(applicationPath);
    return item;
}

DockItem DockItem::folder(QString path, QString name) {
    DockItem item;
    item.kind = Kind::folder;
    item.path = std::move(path);
    item.name = std::move(name);
    return item;
}

DockItem DockItem::file(QString path, QString name) {
    DockItem item = folder(std::move(path), std::move(name));
    item.kind = Kind::file;
    return item;
}

DockItem DockItem::url(QString urlString, QString name) {
    DockItem item;
    item.kind = Kind::url;
    item.urlString = std::move(urlString);
    item.name = std::move(name);
    return item;
}

DockItem DockItem::appGroup(QString id, QString name, std::vector<DockItem> items) {
    DockItem item;
    item.kind = Kind::appGroup;
    item.itemId = std::move(id);
    item.name = std::move(name);
    item.items = std::move(items);
    return item;
}

DockItem DockItem::separator(QString id) {
    DockItem item;
    item.kind = Kind::separator;
    item.itemId = std::move(id);
    return item;
}

QString DockItem::id() const {
    switch (kind) {
    case Kind::app:
        if (!bundleIdentifier.isEmpty()) return QStringLiteral("app:") + bundleIdentifier;
        if (applicationPath) return QStringLiteral("app:") + *applicationPath;
        return QStringLiteral("app:") + name;
    case Kind::folder:
        return QStringLiteral("folder:") + path;
    case Kind::file:
        return QStringLiteral("file:") + path;
    case Kind::url:
        return QStringLiteral("url:") + urlString;
    case Kind::appGroup:
        return QStringLiteral("appGroup:") + itemId;
    case Kind::separator:
        return QStringLiteral("separator:") + itemId;
    }
    return {};
}

std::optional<QString> DockItem::appKey() const {
    if (kind != Kind::app) return std::nullopt;
    if (!bundleIdentifier.isEmpty()) return bundleIdentifier;
    return trimmingWhitespaceAndFormatScalars(name);
}

} // namespace quayline
