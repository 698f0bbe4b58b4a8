/*
 * Turns a dock item into the URL it points at, then opens that URL by the route its kind needs.
 * openDockItem asks dockItemURL first and stops when nothing comes back, so its later branches may
 * dereference the URL freely. Apps become a launch request for the workspace, folders go to the
 * file manager the user chose, and links and files go to the default application.
 */
#include "app/DockItemOpening.h"

#include "app/FileManager.h"
#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace quayline {

namespace {

bool isFileViewerItem(const DockItem& item) {
    return item.kind == DockItem::Kind::app &&
           item.bundleIdentifier == platform::FileViewer::fileViewerBundleIdentifier();
}

} // namespace

std::optional<QUrl> dockItemURL(platform::Platform& platform, const DockItem& item) {
    using Kind = DockItem::Kind;
    switch (item.kind) {
    case Kind::app:
        // The stored path wins only while what lies there still matches the identifier. Otherwise
        // the lookup below searches by identifier.
        if (item.applicationPath &&
            AppRuntimeIdentity::bundleMatches(platform, *item.applicationPath, item.bundleIdentifier))
            return QUrl::fromLocalFile(*item.applicationPath);
        if (!item.bundleIdentifier.isEmpty()) {
            const auto found =
                AppRuntimeIdentity::applicationURL(platform, item.bundleIdentifier, item.applicationPath);
            if (!found) return std::nullopt;
            return QUrl::fromLocalFile(*found);
        }
        // Reached only when the identifier is empty, so the path's existence is the one check
        // left.
        if (item.applicationPath && QFileInfo::exists(*item.applicationPath))
            return QUrl::fromLocalFile(*item.applicationPath);
        return std::nullopt;
    case Kind::folder:
    case Kind::file:
        return QUrl::fromLocalFile(item.path);
    case Kind::url: {
        const QUrl url(item.urlString, QUrl::StrictMode);
        // Text without a scheme, such as "notes/today", still parses as a valid relative URL, so
        // validity alone would let it through.
        if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
        return url;
    }
    default:
        return std::nullopt;
    }
}

void openDockItem(platform::Platform& platform, const DockItem& item) {
    const std::optional<QUrl> url = dockItemURL(platform, item);
    if (!url) {
        if (isFileViewerItem(item)) tellNoFileManager();
        return;
    }
    auto& viewer = platform.fileViewer();
    switch (item.kind) {
    case DockItem::Kind::app: {
        // The workspace starts it (or brings the running copy forward), announced and followed like every launch.
        platform::LaunchRequest request;
        request.bundlePath = url->toLocalFile();
        // Copied because the launch result may arrive after the caller's item is gone.
        const QString id = item.id();
        platform.workspace().launchApplication(request, [id](const platform::LaunchResult& result) {
            if (!result.succeeded())
                DebugLogger::log(QStringLiteral("[Dock] launch failed"), id + u' ' + result.errorMessage);
        });
        return;
    }
    case DockItem::Kind::folder:
        openInFileManager(platform, *url);
        return;
    case DockItem::Kind::url:
        // A local file behind a link goes to its content type's handler like any file, never started
        // as an application.
        if (url->isLocalFile()) {
            // Rebuilding the URL from the bare path drops any query or fragment and anchors a
            // relative path to the working directory.
            viewer.openWithDefaultApplication(QUrl::fromLocalFile(QFileInfo(url->toLocalFile()).absoluteFilePath()),
                                              {});
            return;
        }
        viewer.openWithDefaultApplication(*url, {});
        return;
    default:
        viewer.openWithDefaultApplication(*url, {});
        return;
    }
}

} // namespace quayline
