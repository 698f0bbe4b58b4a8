/*
 * Decides what a dock cell shows, a symbol, a picture or nothing, and hands out shared picture
 * objects for it. forApp and forItem try a configured custom icon first where the kind can have
 * one, then fall back to the application's or item's own icon; makeImage turns the finished
 * presentation into a picture. Pictures go through one process-wide cache under prefixed string
 * keys, so the same key gives the same object until the cache is emptied. The cache has no lock
 * and belongs to the main thread; cachedImage builds an uncached picture when it is called
 * elsewhere.
 */
#include "model/DockItemIconPresentation.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "model/CustomIconManager.h"
#include "model/DockIconModel.h"
#include "model/DockItemIconImage.h"
#include "model/PinnedItemRepresentation.h"
#include "model/ThemeIcon.h"
#include "model/WidgetStackConfig.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace quayline {
namespace {

// Without an application (plain unit tests) there is only the one thread.
bool onMainThread() {
    return !QCoreApplication::instance() || platform::onMainThread();
}

// Pictures by their source, so that rebuilding a cell hands out the same picture object and
// unchanged cells compare equal. Main thread; emptied whole once it is full, so that apps that come
// and go cannot grow it without bound.
QHash<QString, SharedIconImage>& imageCache() {
    static QHash<QString, SharedIconImage> cache;
    return cache;
}

// `make` runs only on a miss or off the main thread, so costly drawing belongs inside it. The key
// has to name everything the picture depends on, because a hit returns the earlier picture without
// asking `make` again.
template <class Make> SharedIconImage cachedImage(const QString& key, Make make) {
    if (!onMainThread()) {
        static bool logged = false;
        if (!logged) DebugLogger::log(QStringLiteral("[DockItemIconPresentation] built off the main thread"), key);
        logged = true;
        return std::make_shared<const IconImage>(make());
    }
    auto& cache = imageCache();
    if (const auto found = cache.constFind(key); found != cache.cend()) return *found;
    // Checked before the insert: with a limit of 512, a miss that finds 512 entries empties the
    // cache and then adds one. Pictures already handed out live on through their shared pointers,
    // but the next request for the same key gives a new object.
    if (cache.size() > DockItemIconPresentation::appIconCacheLimit - 1) cache.clear();
    auto image = std::make_shared<const IconImage>(make());
    cache.insert(key, image);
    return image;
}

// Custom icon files change under the same path: their size and time are part of the key.
QString customIconKey(const QString& path) {
    // A time or size that cannot be read becomes -1, so a file at /a.png without metadata still
    // has the stable key "custom:/a.png:-1:-1".
    const std::optional<IconFileMetadata> metadata = CustomIconManager::fileMetadata(path);
    return QStringLiteral("custom:%1:%2:%3")
        .arg(path)
        .arg(metadata && metadata->modificationDate ? metadata->modificationDate->toMSecsSinceEpoch() : -1)
        .arg(metadata && metadata->fileSize ? qint64(*metadata->fileSize) : -1);
}

// Used by both forApp and pinnedAppImage, which is what makes them share one object. Bundle
// identifier "org.a" without an application path gives "app:org.a:".
QString appImageKey(const DockItem& source) {
    return QStringLiteral("app:%1:%2").arg(source.bundleIdentifier, source.applicationPath.value_or(QString()));
}

// A path without an entry counts as 1. Stored values are limited on use, not in the map: 3.0 is
// returned as 1.5 and 0.1 as 0.5.
double clampedScale(const std::map<QString, double>& scales, const QString& path) {
    const auto found = scales.find(path);
    if (found == scales.end()) return 1;
    return std::clamp(found->second, 0.5, 1.5);
}

// One transparent pixel instead of a null QImage, so that the picture of a divider or gap is still
// a valid image.
IconImage emptyImage() {
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    return {pixels, QSizeF(0, 0)};
}

// Applied as the last step, because the branches in forItem replace the whole presentation and
// would wipe metrics set earlier.
DockItemIconPresentation withMetrics(DockItemIconPresentation presentation, double inset, double base) {
    presentation.customIconInsetPadding = inset;
    presentation.customIconBaseSize = base;
    return presentation;
}

DockItemIconPresentation symbol(const QString& name) {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::symbol;
    presentation.symbolName = name;
    return presentation;
}

DockItemIconPresentation imageContent(SharedIconImage image) {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::image;
    presentation.image = std::move(image);
    return presentation;
}

// Gives none both when no path is configured and when the file does not load; the callers then go
// on to the regular icon in either case.
std::optional<DockItemIconPresentation> customIcon(const std::optional<QString>& path,
                                                   const std::map<QString, double>& scales) {
    if (!path || path->isEmpty()) return std::nullopt;
    // Asked for before the cache lookup, so that the answer of this call, not an older cached
    // picture, decides whether the custom icon is used.
    const std::optional<IconImage> image = CustomIconManager::image(*path);
    if (!image) return std::nullopt;
    DockItemIconPresentation presentation = imageContent(cachedImage(customIconKey(*path), [&] { return *image; }));
    presentation.customIconPath = *path;
    presentation.customIconScale = clampedScale(scales, *path);
    presentation.hasConfiguredCustomIcon = true;
    return presentation;
}

std::optional<QString> tableEntry(const QString& bundleIdentifier) {
    // Apps without a bundle identifier cannot be told apart by it, so they take no icon from the
    // table.
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    const std::map<QString, QString> table = CustomIconManager::appIconTable(); // copied under its lock
    const auto found = table.find(bundleIdentifier);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

bool isApplicationFile(const DockItem& item) {
    return item.kind == DockItem::Kind::file && item.path.endsWith(QLatin1String(".desktop"));
}

// The application's own icon: the pinned item's while it stands for the running instance, else the
// running application's, else the item's; the generic application icon with neither.
IconImage appIcon(const platform::Platform& platform, const std::optional<platform::RunningApp>& app,
                  const std::optional<DockItem>& item) {
    // The custom path is taken off first: appIcon must give the application's own icon even when a
    // custom file was configured but did not load.
    const auto itemIcon = [&] { return iconImage(platform, item->withCustomIconPath(std::nullopt)); };
    if (item && app && item->appKey() &&
        (AppRuntimeIdentity::sameKey(*item->appKey(), AppRuntimeIdentity::bundleKey(platform, *app)) ||
         AppRuntimeIdentity::isRepresented(platform, *item, app)))
        return DockItemIconPresentation::dropSmallRepresentations(itemIcon());
    if (app && !app->iconName.isEmpty())
        if (auto themed = ThemeIcon::find({app->iconName}))
            return DockItemIconPresentation::dropSmallRepresentations(*themed);
    // Without a pinned item a temporary one is made from the running app, so that both go through
    // the same iconImage lookup. An empty bundle path is passed as none, not as an empty path.
    if (!item) {
        if (app) {
            const DockItem constructed =
                DockItem::app(app->bundleIdentifier, app->name, std::nullopt,
                              app->bundlePath.isEmpty() ? std::nullopt : std::optional<QString>(app->bundlePath));
            return DockItemIconPresentation::dropSmallRepresentations(iconImage(platform, constructed));
        }
        return ThemeIcon::generic(GenericIcon::application);
    }
    return DockItemIconPresentation::dropSmallRepresentations(itemIcon());
}

} // namespace

std::optional<QString> resolvedCustomIconPath(const DockItem& item) {
    using Kind = DockItem::Kind;
    switch (item.kind) {
    case Kind::app:
        // The item's own path wins over the table, and an empty string also counts as set here.
        // customIcon later treats that empty path as no icon.
        if (item.customIconPath) return item.customIconPath;
        return tableEntry(item.bundleIdentifier);
    case Kind::folder:
    case Kind::file:
    case Kind::url:
    case Kind::appGroup:
        return item.customIconPath;
    default:
        return std::nullopt;
    }
}

double customIconScale(const DockItem& item, const std::map<QString, double>& customIconScales) {
    const std::optional<QString> path = resolvedCustomIconPath(item);
    return path ? clampedScale(customIconScales, *path) : 1.0;
}

DockItemIconPresentation DockItemIconPresentation::forApp(const platform::Platform& platform,
                                                          const std::optional<platform::RunningApp>& app,
                                                          const std::optional<DockItem>& item,
                                                          const std::map<QString, double>& customIconScales,
                                                          double customIconInsetPadding, double customIconBaseSize) {
    if (!onMainThread())
        DebugLogger::log(QStringLiteral("[DockItemIconPresentation] forApp off the main thread"),
                         item ? item->id() : (app ? app->bundleIdentifier : QString()));
    // The pinned item's identifier goes before the running app's; the app's is used when there is
    // no item or the item has an empty one.
    const QString bundleIdentifier =
        item && !item->bundleIdentifier.isEmpty() ? item->bundleIdentifier : (app ? app->bundleIdentifier : QString());
    const std::optional<QString> ownPath = item ? item->customIconPath : std::nullopt;
    const std::optional<QString> configured =
        bundleIdentifier.isEmpty() ? ownPath : CustomIconManager::resolvedIconPath(bundleIdentifier, ownPath);
    if (auto custom = customIcon(configured, customIconScales))
        return withMetrics(*custom, customIconInsetPadding, customIconBaseSize);

    // With neither an app nor an item there is nothing to build a key from, so the generic icon is
    // wrapped anew on each call and stays out of the cache.
    if (!app && !item)
        return withMetrics(imageContent(std::make_shared<const IconImage>(appIcon(platform, app, item))),
                           customIconInsetPadding, customIconBaseSize);
    const DockItem source =
        item ? *item
             : DockItem::app(app->bundleIdentifier, app->name, std::nullopt,
                             app->bundlePath.isEmpty() ? std::nullopt : std::optional<QString>(app->bundlePath));
    QString key = appImageKey(source);
    // appIcon may draw from this name, so it has to be part of the key. App "org.a" with icon name
    // "a-icon" uses "app:org.a::a-icon", while pinnedAppImage keeps using "app:org.a:".
    if (app && !app->iconName.isEmpty()) key += QLatin1String(":") + app->iconName;
    return withMetrics(imageContent(cachedImage(key, [&] { return appIcon(platform, app, item); })),
                       customIconInsetPadding, customIconBaseSize);
}

DockItemIconPresentation DockItemIconPresentation::forItem(const platform::Platform& platform, const DockItem& item,
                                                           const std::map<QString, double>& customIconScales,
                                                           double customIconInsetPadding, double customIconBaseSize,
                                                           const CallerCustomIconPath& customIconPath) {
    using Kind = DockItem::Kind;
    const std::optional<QString> path = customIconPath ? *customIconPath : resolvedCustomIconPath(item);
    DockItemIconPresentation presentation;
    switch (item.kind) {
    case Kind::runningAppsAnchor:
        presentation = symbol(QStringLiteral("macwindow.on.rectangle"));
        break;
    case Kind::handoffAnchor:
        presentation = symbol(QStringLiteral("rectangle.on.rectangle.angled"));
        break;
    case Kind::separator:
        presentation.content = Content::separator;
        break;
    case Kind::spacer:
        presentation.content = Content::spacer;
        break;
    case Kind::widgetStackReference:
        presentation = symbol(widgetStackConfig(item).iconSymbol());
        break;
    default:
        if (auto custom = customIcon(path, customIconScales)) {
            presentation = *custom;
        } else if (item.kind == Kind::url) {
            presentation = symbol(item.iconName.value_or(QStringLiteral("globe")));
            // The flag records that a path was set although its file gave no picture;
            // customIconPath stays none in that case. The own-icon branch below does the same.
            presentation.hasConfiguredCustomIcon = path.has_value();
        } else {
            const bool dropsSmall = item.kind == Kind::app || isApplicationFile(item);
            // The key holds just the item's id, so a change of the icon behind the same id shows
            // up only after clearImageCache.
            presentation = imageContent(cachedImage(QStringLiteral("item:") + item.id(), [&] {
                const IconImage image = iconImage(platform, item.withCustomIconPath(std::nullopt));
                return dropsSmall ? dropSmallRepresentations(image) : image;
            }));
            presentation.hasConfiguredCustomIcon = path.has_value();
        }
        break;
    }
    return withMetrics(presentation, customIconInsetPadding, customIconBaseSize);
}

SharedIconImage DockItemIconPresentation::makeImage(const DockItemIconPresentation& presentation) {
    switch (presentation.content) {
    case Content::image:
        if (presentation.image) return presentation.image;
        // Image content without a picture is drawn as the symbol with an empty name, under the
        // same key that a nameless symbol presentation gets.
        return cachedImage(QStringLiteral("symbol:"), [] { return ThemeIcon::symbol(QString()); });
    case Content::symbol:
        return cachedImage(QStringLiteral("symbol:") + presentation.symbolName,
                           [&] { return ThemeIcon::symbol(presentation.symbolName); });
    case Content::separator:
    case Content::spacer:
        return cachedImage(QStringLiteral("empty:"), [] { return emptyImage(); });
    }
    return nullptr;
}

// Goes through appIcon without a running app, so the item alone decides the picture. The result is
// never null; takeCardTints relies on that and reads its pixels at once.
SharedIconImage DockItemIconPresentation::pinnedAppImage(const platform::Platform& platform, const DockItem& item) {
    return cachedImage(appImageKey(item), [&] { return appIcon(platform, std::nullopt, item); });
}

// Sides 32, 48 and 256 give a copy whose smallest source side is 65, which leaves 256 to draw
// from. Sides 32 and 48 alone come back unchanged, because nothing would be left.
IconImage DockItemIconPresentation::dropSmallRepresentations(const IconImage& image) {
    constexpr int smallSide = 64;
    bool large = false;
    bool small = false;
    for (const int side : image.representationSides()) {
        large = large || side > smallSide;
        small = small || side <= smallSide;
    }
    if (!large || !small) return image;
    IconImage copy = image;
    copy.smallestSourceSide = smallSide + 1;
    return copy;
}

// With side 48, inset 8 and base 64 the padding is 8 × 48 ÷ 64 = 6. Inset 40 would give 30 and is
// held at 0.3 × 48 = 14.4. A negative inset counts as 0, and a base below 1 counts as 1, which
// also rules out a division by zero.
double DockItemIconPresentation::customIconPadding(double side, double insetPadding, double baseSize) {
    return std::min(0.3 * side, std::max(0.0, insetPadding) * side / std::max(1.0, baseSize));
}

// Presentations that still hold a picture keep it. Those built afterwards get new objects, so a
// comparison by identity sees them as changed.
void DockItemIconPresentation::clearImageCache() {
    imageCache().clear();
}

int DockItemIconPresentation::imageCacheCount() {
    return int(imageCache().size());
}

} // namespace quayline
