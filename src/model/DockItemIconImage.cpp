#include "model/DockItemIconImage.h"

#include "core/AppRuntimeIdentity.h"
#include "model/CustomIconManager.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>

namespace quayline {

namespace {

constexpr int renderedSide = 128;

IconImage emptyImage() {
    // A transparent pixel rather than a null image: callers may rely on a picture being there.
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    return {pixels, QSizeF(0, 0)};
}

// Stands in where the icon theme has nothing (or cannot be used without a GUI application).
IconImage genericImage() {
    QImage pixels(renderedSide, renderedSide, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(QColor(0x8e, 0x8e, 0x93));
    return {pixels, QSizeF(renderedSide, renderedSide)};
}

std::optional<IconImage> themeImage(const QStringList& names) {
    // Icon themes render through QPixmap, which needs a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) continue;
        const QImage pixels = icon.pixmap(renderedSide, renderedSide).toImage();
        if (!pixels.isNull()) return IconImage{pixels, pixels.deviceIndependentSize(), icon};
    }
    return std::nullopt;
}

std::optional<IconImage> imageFile(const QString& path) {
    QImageReader reader(path);
    const QImage pixels = reader.read();
    if (pixels.isNull()) return std::nullopt;
    return IconImage{pixels, pixels.deviceIndependentSize()};
}

// The icon the desktop shows for a file: an application entry's own icon, else its content type's.
IconImage fileIcon(const platform::Platform& platform, const QString& path) {
    if (path.endsWith(QLatin1String(".desktop")))
        if (const auto entry = platform.desktopEntries().read(path); entry && !entry->icon.isEmpty()) {
            if (QFileInfo(entry->icon).isAbsolute()) {
                if (auto image = imageFile(entry->icon)) return *image;
            } else if (auto image = themeImage({entry->icon})) {
                return *image;
            }
        }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return themeImage({type.iconName(), type.genericIconName()}).value_or(genericImage());
}

IconImage contentTypeIcon(const QStringList& names) {
    return themeImage(names).value_or(genericImage());
}

IconImage applicationTypeIcon() {
    return contentTypeIcon({QStringLiteral("application-x-executable"), QStringLiteral("application-x-desktop")});
}

IconImage atNominalSize(IconImage image) {
    image.size = QSizeF(CustomIconManager::nominalPointSize, CustomIconManager::nominalPointSize);
    return image;
}

IconImage appImage(const platform::Platform& platform, const DockItem& item) {
    if (!item.bundleIdentifier.isEmpty())
        if (auto custom = CustomIconManager::imageForApp(item.bundleIdentifier, std::nullopt)) return *custom;
    if (item.applicationPath &&
        AppRuntimeIdentity::bundleMatches(platform, *item.applicationPath, item.bundleIdentifier))
        return fileIcon(platform, *item.applicationPath);
    if (!item.bundleIdentifier.isEmpty())
        if (auto url = AppRuntimeIdentity::applicationURL(platform, item.bundleIdentifier, item.applicationPath))
            return fileIcon(platform, *url);
    if (item.applicationPath && QFileInfo::exists(*item.applicationPath))
        return fileIcon(platform, *item.applicationPath);
    return applicationTypeIcon();
}

} // namespace

IconImage iconImage(const platform::Platform& platform, const DockItem& item) {
    using Kind = DockItem::Kind;
    switch (item.kind) {
    case Kind::separator:
    case Kind::spacer:
    case Kind::widgetStackReference:
    case Kind::zoneBoundary:
    case Kind::runningAppsAnchor:
    case Kind::handoffAnchor:
        return emptyImage();
    default:
        break;
    }
    if (item.customIconPath)
        if (auto custom = CustomIconManager::image(*item.customIconPath)) return *custom;

    switch (item.kind) {
    case Kind::app:
        return appImage(platform, item);
    case Kind::folder:
        if (QFileInfo::exists(item.path)) return atNominalSize(fileIcon(platform, item.path));
        return atNominalSize(contentTypeIcon({QStringLiteral("folder"), QStringLiteral("inode-directory")}));
    case Kind::file:
        return atNominalSize(fileIcon(platform, item.path));
    case Kind::url: {
        // Symbol names are icon theme names here; "globe" stands for any link.
        QStringList names;
        if (item.iconName) names << *item.iconName;
        names << QStringLiteral("globe") << QStringLiteral("applications-internet") << QStringLiteral("text-html");
        return atNominalSize(contentTypeIcon(names));
    }
    case Kind::appGroup:
        return atNominalSize(contentTypeIcon({QStringLiteral("view-grid"), QStringLiteral("view-app-grid"),
                                              QStringLiteral("application-x-executable")}));
    default:
        return emptyImage();
    }
}

} // namespace quayline
