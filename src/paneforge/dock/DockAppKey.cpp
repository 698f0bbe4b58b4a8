#include "paneforge/dock/DockAppKey.h"

#include "paneforge/AXUIElement.h"
#include "paneforge/dock/DockProcess.h"

#include <QDir>

namespace paneforge {

std::optional<QString> DockAppKey::trimmedValue(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<DockAppKey> DockAppKey::bundleIdentifierKey(const QString& identifier) {
    const auto value = trimmedValue(identifier);
    if (!value) return std::nullopt;
    return DockAppKey{Kind::bundleIdentifier, *value};
}

std::optional<QString> DockAppKey::bundlePathValue(const QUrl& url) {
    if (!url.isValid()) return std::nullopt;
    const QString path = url.isLocalFile() || url.scheme().isEmpty() ? url.toLocalFile() : url.path();
    const QString fallback = path.isEmpty() ? url.path() : path;
    if (fallback.isEmpty()) return std::nullopt;
    return trimmedValue(QDir::cleanPath(fallback));
}

QList<DockAppKey> DockAppKey::keysForApplication(const platform::RunningApp& app) {
    QList<DockAppKey> keys;
    if (const auto identifier = trimmedValue(app.bundleIdentifier)) keys.append({Kind::bundleIdentifier, *identifier});
    if (!app.bundlePath.isEmpty())
        if (const auto path = bundlePathValue(QUrl::fromLocalFile(app.bundlePath)))
            keys.append({Kind::bundlePath, *path});
    if (const auto name = trimmedValue(app.name)) keys.append({Kind::localizedName, *name});
    return keys;
}

QList<DockAppKey> DockAppKey::keysForDockItem(const platform::Platform& platform, const AXUIElement& item) {
    QList<DockAppKey> keys;
    std::optional<QUrl> url;
    try {
        url = item.urlAttribute(QStringLiteral("AXURL"));
    } catch (const AccessibilityError&) {
        url.reset();
    }
    if (url) {
        if (const auto identifier = DockProcess::bundleIdentifierAt(platform, *url))
            if (const auto key = bundleIdentifierKey(*identifier)) keys.append(*key);
        if (const auto path = bundlePathValue(*url)) keys.append({Kind::bundlePath, *path});
    }
    std::optional<QString> title;
    try {
        title = item.stringAttribute(QStringLiteral("AXTitle"));
    } catch (const AccessibilityError&) {
        title.reset();
    }
    if (const auto name = trimmedValue(title)) keys.append({Kind::localizedName, *name});
    return keys;
}

QSet<QString> DockAppKey::bundleIdentifierValues(const QList<DockAppKey>& keys) {
    QSet<QString> values;
    for (const DockAppKey& key : keys)
        if (key.kind == Kind::bundleIdentifier) values.insert(key.value);
    return values;
}

} // namespace paneforge
