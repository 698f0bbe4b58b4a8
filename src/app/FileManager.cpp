/*
 * Shows files, folders and the Trash in whichever file manager the settings select, falling back
 * step by step when one does not answer. The entry points first ask customFileManagerURL: an
 * application found there is tried first, and an empty result leads straight to the desktop's file
 * viewer or default application. Each failure callback starts the next step, and the last one
 * calls tellNoFileManager. The callbacks hold references to the platform or its file viewer, so
 * the platform must outlive any request still waiting for an answer.
 */
#include "app/FileManager.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/PanelAlert.h"
#include "platform/Platform.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/InteractionsSettingsPage.h"
#include "settingswindow/window/SettingsWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

namespace quayline {

namespace {

// The Trash of every volume, as the desktop's file managers show it.
const QUrl unifiedTrash(QStringLiteral("trash:///"));

QString text(const char* english) {
    return QCoreApplication::translate("Quayline", english);
}

// The last try of every path: the default application for the URL, and when there is none, the user is told.
void openWithDefaultOrTell(platform::FileViewer& viewer, const QUrl& url) {
    viewer.openWithDefaultApplication(url, [](bool opened) {
        if (!opened) tellNoFileManager();
    });
}

// The desktop's file viewer, and when none answers, the default application for the Trash URL.
void openUnifiedTrash(platform::Platform& platform) {
    platform::FileViewer& viewer = platform.fileViewer();
    viewer.showFoldersInFileViewer({unifiedTrash}, [&viewer](bool shown) {
        if (!shown) openWithDefaultOrTell(viewer, unifiedTrash);
    });
}

QUrl folderOf(const QUrl& url) {
    // The path "/data/notes.txt" gives "/data/", while "/data/photos/" comes back unchanged. A
    // folder written without the final slash counts as an item, so "/data/photos" also gives
    // "/data/".
    return url.path().endsWith(QLatin1Char('/')) ? url : url.adjusted(QUrl::RemoveFilename);
}

// Selects the item in the desktop's file viewer; where no file manager serves it, its folder is
// opened with the default application instead, so that the user sees it all the same.
void selectInFileViewer(platform::Platform& platform, const QUrl& url) {
    platform::FileViewer& viewer = platform.fileViewer();
    viewer.selectInFileViewer({url}, [&viewer, url](bool shown) {
        if (!shown) openWithDefaultOrTell(viewer, folderOf(url));
    });
}

} // namespace

void tellNoFileManager() {
    if (PanelAlert::confirm(text("No File Manager Set"),
                            text("No application on this computer opens folders. Install a file manager, or choose "
                                 "one under Open Folders With on the Interactions page of the settings."),
                            text("Open Settings"), text("OK")))
        openSettingsWindow(InteractionsSettingsPage::pageID, false);
}

// An empty result can mean that the desktop's viewer was chosen, that no folder handler exists, or
// that the custom identifier no longer resolves. Callers treat all three alike and go on with the
// desktop's own means, so an uninstalled custom application does not block opening.
std::optional<platform::InstalledApplication> customFileManagerURL(platform::Platform& platform) {
    platform::FileViewer& viewer = platform.fileViewer();
    switch (SettingsStore::read(SettingsKeys::preferredFileManager())) {
    case PreferredFileManager::systemDefault:
        return viewer.folderHandler();
    case PreferredFileManager::finder:
        return std::nullopt;
    case PreferredFileManager::custom:
        break;
    }
    return viewer.applicationWithIdentifier(SettingsStore::read(SettingsKeys::customFileManagerBundleId()));
}

QString fileManagerDisplayName(platform::Platform& platform) {
    if (const auto application = customFileManagerURL(platform)) {
        if (!application->displayName.isEmpty()) return application->displayName;
        // An application without a display name is called after its file, less the last suffix:
        // "org.sample.files.desktop" becomes "org.sample.files".
        return QFileInfo(application->path).completeBaseName();
    }
    return platform::FileViewer::fileViewerDisplayName();
}

QString fileManagerRevealTitle(platform::Platform& platform) {
    //: Menu item and button that reveal a file; %@ is the file manager's name, such as "Files"
    return SafeLocalizedFormat::format("Show in %@", fileManagerDisplayName(platform));
}

// The hooks work out name and title at each call, so a changed setting shows without building them
// again. They keep a reference to the platform, which must outlive them.
FileManagerHooks fileManagerHooks(platform::Platform& platform) {
    FileManagerHooks hooks;
    hooks.displayName = [&platform] { return fileManagerDisplayName(platform); };
    hooks.revealTitle = [&platform] { return fileManagerRevealTitle(platform); };
    hooks.reveal = [&platform](const QUrl& url) { revealInFileManager(platform, url); };
    hooks.openFolder = [&platform](const QUrl& folder) { openInFileManager(platform, folder); };
    return hooks;
}

void openWithApplication(platform::Platform& platform, const QList<QUrl>& urls,
                         const platform::InstalledApplication& application, std::function<void()> fallback) {
    platform.fileViewer().openWithApplication(urls, application, [fallback = std::move(fallback)](bool opened) {
        if (opened || !fallback) return;
        // Queued on the application object, so the fallback runs on the main thread whichever
        // thread reports the failure, and only after this callback has returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), fallback, Qt::QueuedConnection);
    });
}

void revealInFileManager(platform::Platform& platform, const QUrl& url) {
    const auto application = customFileManagerURL(platform);
    if (!application) return selectInFileViewer(platform, url);
    // A chosen application is only given the folder to open, so the item is not selected in it. If
    // that fails, the desktop's viewer tries to select the item itself.
    openWithApplication(platform, {folderOf(url)}, *application,
                        [&platform, url] { selectInFileViewer(platform, url); });
}

void openInFileManager(platform::Platform& platform, const QUrl& folder) {
    const auto application = customFileManagerURL(platform);
    if (!application) return openWithDefaultOrTell(platform.fileViewer(), folder);
    openWithApplication(platform, {folder}, *application,
                        [&platform, folder] { openWithDefaultOrTell(platform.fileViewer(), folder); });
}

std::optional<QUrl> trashFolderURL(platform::Platform& platform) {
    const QString trash = platform.fileLocations().trashDirectory();
    if (!QFileInfo(trash).isDir()) return std::nullopt;
    // The final slash marks the URL as a folder, the form that folderOf returns unchanged.
    return QUrl::fromLocalFile(trash + QLatin1Char('/'));
}

void openTrash(platform::Platform& platform) {
    const auto application = customFileManagerURL(platform);
    // The setting counts only when customFileManagerURL finds nothing. Under systemDefault an
    // existing folder handler is found too, and it is then given the user's Trash folder rather
    // than the unified Trash.
    if (SettingsStore::read(SettingsKeys::openUnifiedTrash()) && !application) return openUnifiedTrash(platform);
    const std::optional<QUrl> trash = trashFolderURL(platform);
    // Without a Trash folder there is no path to hand over, so the unified Trash is opened even
    // when an application is chosen.
    if (!trash) return openUnifiedTrash(platform);
    if (!application) return openTrashInFinder(platform, *trash);
    openWithApplication(platform, {*trash}, *application,
                        [&platform, trash = *trash] { openTrashInFinder(platform, trash); });
}

void openTrashInFinder(platform::Platform& platform, const QUrl& trashFolder) {
    platform::FileViewer& viewer = platform.fileViewer();
    // Three steps, each started only when the one before reports failure: the desktop's viewer,
    // the default application for the folder, then openUnifiedTrash. That last one has its own
    // fallbacks and ends by telling the user, so no message is needed here.
    viewer.showFoldersInFileViewer({trashFolder}, [&platform, &viewer, trashFolder](bool shown) {
        if (shown) return;
        viewer.openWithDefaultApplication(trashFolder, [&platform](bool opened) {
            if (!opened) openUnifiedTrash(platform);
        });
    });
}

} // namespace quayline
