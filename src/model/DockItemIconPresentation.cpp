#include "model/DockItemIconPresentation.h"

#include "model/CustomIconManager.h"
#include "model/DockItemIconImage.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <QHash>

#include <algorithm>

namespace quayline {
namespace {

// Pictures by their source, so that rebuilding a cell hands out the same picture object and
// unchanged cells compare equal. Main thread.
QHash<QString, SharedIconImage>& imageCache() {
    static QHash<QString, SharedIconImage> cache;
    return cache;
}

template <class Make> SharedIconImage cachedImage(const QString& key, Make make) {
    auto& cache = imageCache();
    if (const auto found = cache.constFind(key); found != cache.cend()) return *found;
    auto image = std::make_shared<const IconImage>(make());
    cache.insert(key, image);
    return image;
}

// Custom icon files change under the same path: their size and time are part of the key.
QString customIconKey(const QString& path) {
    const std::optional<IconFileMetadata> metadata = CustomIconManager::fileMetadata(path);
    return QStringLiteral("custom:%1:%2:%3")
        .arg(path)
        .arg(metadata && metadata->modificationDate ? metadata->modificationDate->toMSecsSinceEpoch() : -1)
        .arg(metadata && metadata->fileSize ? qint64(*metadata->fileSize) : -1);
}

QString appImageKey(const DockItem& source) {
    return QStringLiteral("app:%1:%2").arg(source.bundleIdentifier, source.applicationPath.value_or(QString()));
}

double clampedScale(const std::map<QString, double>& scales, const QString& path) {
    const auto found = scales.find(path);
    if (found == scales.end()) return 1;
    return std::clamp(found->second, 0.5, 1.5);
}

std::optional<IconImage> themed(const QString& name) {
    return ThemeIcon::find({name});
}

// A named symbol from the icon theme; the generic application icon when the theme has none.
IconImage themeSymbol(const QString& name) {
    return themed(name).value_or(ThemeIcon::generic(GenericIcon::application));
}

IconImage emptyImage() {
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    return {pixels, QSizeF(0, 0)};
}

DockItemIconPresentation withMetrics(DockItemIconPresentation presentation, double inset, double base) {
    presentation.customIconInsetPadding = inset;
    presentation.customIconBaseSize = base;
    return presentation;
}

DockItemIconPresentation symbol(const char* name) {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::symbol;
    presentation.symbolName = QLatin1String(name);
    return presentation;
}

std::optional<DockItemIconPresentation> customIcon(const std::optional<QString>& path,
                                                   const std::map<QString, double>& scales) {
    if (!path || path->isEmpty()) return std::nullopt;
    const std::optional<IconImage> image = CustomIconManager::image(*path);
    if (!image) return std::nullopt;
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::image;
    presentation.image = cachedImage(customIconKey(*path), [&] { return *image; });
    presentation.customIconPath = *path;
    presentation.customIconScale = clampedScale(scales, *path);
    presentation.hasConfiguredCustomIcon = true;
    return presentation;
}

} // namespace

DockItemIconPresentation DockItemIconPresentation::forApp(const platform::Platform& platform,
                                                          const std::optional<platform::RunningApp>& app,
                                                          const std::optional<DockItem>& item,
                                                          const std::map<QString, double>& customIconScales,
                                                          double customIconInsetPadding, double customIconBaseSize) {
    const QString bundleIdentifier =
        item && !item->bundleIdentifier.isEmpty() ? item->bundleIdentifier : (app ? app->bundleIdentifier : QString());
    const std::optional<QString> configured =
        CustomIconManager::resolvedIconPath(bundleIdentifier, item ? item->customIconPath : std::nullopt);
    if (auto custom = customIcon(configured, customIconScales))
        return withMetrics(*custom, customIconInsetPadding, customIconBaseSize);
    if (!app && !item)
        return withMetrics(symbol("application-x-executable"), customIconInsetPadding, customIconBaseSize);

    DockItemIconPresentation presentation;
    presentation.content = Content::image;
    // The application's own icon: the running app's when it runs, else the pinned entry's.
    const DockItem source =
        item ? *item
             : DockItem::app(app->bundleIdentifier, app->name, std::nullopt,
                             app->bundlePath.isEmpty() ? std::nullopt : std::optional<QString>(app->bundlePath));
    QString key = appImageKey(source);
    if (app && !app->iconName.isEmpty()) key += QLatin1String(":") + app->iconName;
    presentation.image = cachedImage(key, [&] {
        if (app)
            if (auto image = themed(app->iconName)) return *image;
        return iconImage(platform, source.withCustomIconPath(std::nullopt));
    });
    return withMetrics(presentation, customIconInsetPadding, customIconBaseSize);
}

DockItemIconPresentation DockItemIconPresentation::forItem(const platform::Platform& platform, const DockItem& item,
                                                           const std::map<QString, double>& customIconScales,
                                                           double customIconInsetPadding, double customIconBaseSize) {
    using Kind = DockItem::Kind;
    DockItemIconPresentation presentation;
    switch (item.kind) {
    case Kind::zoneBoundary:
        presentation = symbol(item.edge == DockZoneEdge::leading ? "go-first" : "go-last");
        break;
    case Kind::runningAppsAnchor:
        presentation = symbol("view-app-grid");
        break;
    case Kind::handoffAnchor:
        presentation = symbol("send-to");
        break;
    case Kind::widgetStackReference:
        presentation = symbol("view-grid");
        break;
    case Kind::separator:
        presentation.content = Content::separator;
        break;
    case Kind::spacer:
        presentation.content = Content::spacer;
        break;
    default:
        if (auto custom = customIcon(item.customIconPath, customIconScales)) {
            presentation = *custom;
        } else {
            presentation.content = Content::image;
            presentation.image =
                cachedImage(QStringLiteral("item:") + item.id(), [&] { return iconImage(platform, item); });
        }
        break;
    }
    return withMetrics(presentation, customIconInsetPadding, customIconBaseSize);
}

SharedIconImage DockItemIconPresentation::makeImage(const DockItemIconPresentation& presentation) {
    switch (presentation.content) {
    case Content::image:
        if (presentation.image) return presentation.image;
        return cachedImage(QStringLiteral("symbol:"), [] { return themeSymbol(QString()); });
    case Content::symbol:
        return cachedImage(QStringLiteral("symbol:") + presentation.symbolName,
                           [&] { return themeSymbol(presentation.symbolName); });
    case Content::separator:
    case Content::spacer:
        return cachedImage(QStringLiteral("empty:"), [] { return emptyImage(); });
    }
    return nullptr;
}

SharedIconImage DockItemIconPresentation::pinnedAppImage(const platform::Platform& platform, const DockItem& item) {
    return cachedImage(appImageKey(item), [&] { return iconImage(platform, item.withCustomIconPath(std::nullopt)); });
}

void DockItemIconPresentation::clearImageCache() {
    imageCache().clear();
}

} // namespace quayline
