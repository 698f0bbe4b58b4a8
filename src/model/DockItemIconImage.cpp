#include "model/DockItemIconImage.h"

#include "core/AppRuntimeIdentity.h"
#include "model/CustomIconManager.h"
#include "model/DesktopEntryIcons.h"
#include "model/ThemeIcon.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"

#include <QMimeDatabase>

namespace quayline {

namespace {

IconImage emptyImage() {
    // A transparent pixel rather than a null image: callers may rely on a picture being there.
    QImage pixels(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    return {pixels, QSizeF(0, 0)};
}

IconImage contentTypeIcon(const QStringList& names) {
    return ThemeIcon::find(names).value_or(ThemeIcon::generic(GenericIcon::application));
}

// The icon the desktop shows for a file: an application entry's own icon, else its content type's as its
// name tells it. The file itself is not looked at here: a pinned file may sit on a mount that stalls, so an
// entry is read on the thread pool (its icon shows once that read is in), and whether a file exists is the
// folder scan's to find out, off this thread.
IconImage fileIcon(const platform::Platform& platform, const QString& path) {
    if (path.endsWith(QLatin1String(".desktop")))
        if (auto image = DesktopEntryIcons::image(platform, path)) return *image;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return contentTypeIcon({type.iconName(), type.genericIconName()});
}

IconImage folderIcon() {
    return contentTypeIcon({QStringLiteral("folder"), QStringLiteral("inode-directory")});
}

IconImage atNominalSize(IconImage image) {
    image.size = QSizeF(CustomIconManager::nominalPointSize, CustomIconManager::nominalPointSize);
    return image;
}

// The entry file of a pinned app, for its icon: its remembered one while that is still the app's,
// else the installed entry with its identifier, else whatever file it remembers while that exists.
// The remembered file is read on the thread pool like any entry the dock draws (its id, and whether it is there,
// are known once that read is in); the installed entry comes from the index.
std::optional<QString> applicationFile(const platform::Platform& platform, const DockItem& item) {
    const std::optional<QString>& stored = item.applicationPath;
    if (stored && !item.bundleIdentifier.isEmpty() && DesktopEntryIcons::id(platform, *stored) == item.bundleIdentifier)
        return stored;
    if (!item.bundleIdentifier.isEmpty())
        if (auto url = AppRuntimeIdentity::applicationURL(platform, item.bundleIdentifier, std::nullopt)) return url;
    if (stored && DesktopEntryIcons::exists(platform, *stored)) return stored;
    return std::nullopt;
}

// An app without an icon of its own draws the theme's generic one, as it does until its entry's read is in;
// the file viewer's item (whose entry is the folder handler's where none carries its identifier) the generic
// file manager.
IconImage appImage(const platform::Platform& platform, const DockItem& item) {
    if (!item.bundleIdentifier.isEmpty())
        if (auto custom = CustomIconManager::imageForApp(item.bundleIdentifier, std::nullopt)) return *custom;
    if (const std::optional<QString> file = applicationFile(platform, item)) {
        if (auto image = DesktopEntryIcons::image(platform, *file)) return *image;
        if (!file->endsWith(QLatin1String(".desktop"))) return fileIcon(platform, *file);
    }
    return ThemeIcon::generic(item.bundleIdentifier == platform::FileViewer::fileViewerBundleIdentifier()
                                  ? GenericIcon::fileManager
                                  : GenericIcon::application);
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
        return atNominalSize(folderIcon());
    case Kind::file:
        return atNominalSize(fileIcon(platform, item.path));
    // Drawn from their symbols as the dock draws them: never as an application.
    case Kind::url:
        return atNominalSize(ThemeIcon::symbol(item.iconName.value_or(QStringLiteral("globe"))));
    case Kind::appGroup:
        return atNominalSize(ThemeIcon::symbol(QStringLiteral("square.grid.2x2")));
    default:
        return emptyImage();
    }
}

} // namespace quayline
