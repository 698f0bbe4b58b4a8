#pragma once

#include "panels/folder/FileManagerHooks.h"
#include "platform/FileViewer.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The application that reveals files and opens folders and the Trash, as `preferredFileManager`
// chooses it. Nothing stands for the desktop's own file viewer ("Files"), which is driven through
// its standard requests rather than opened as an application. Worked out afresh at every call.
// Everything here runs on the main thread and returns at once.
std::optional<platform::InstalledApplication> customFileManagerURL(platform::Platform& platform);

// The desktop's file viewer's name ("Files"), or the chosen application's name.
QString fileManagerDisplayName(platform::Platform& platform);
// The title of every reveal menu item and button: "Show in " and that name, such as "Show in Files".
QString fileManagerRevealTitle(platform::Platform& platform);

// Shows the item in the file manager: selected in the file viewer, or its folder (the URL itself
// when its path ends with "/", else its parent) opened in the chosen application.
void revealInFileManager(platform::Platform& platform, const QUrl& url);
// Opens the folder in the file manager.
void openInFileManager(platform::Platform& platform, const QUrl& folder);
// Opens the Trash: with `openUnifiedTrash` and no chosen application, the Trash of every volume.
void openTrash(platform::Platform& platform);
// The user's Trash folder when it exists.
std::optional<QUrl> trashFolderURL(platform::Platform& platform);

// Says that nothing here opens folders and where to choose a file manager (an alert that offers the settings).
// Every path that shows something in the file manager ends here when nothing could.
void tellNoFileManager();

// The file manager as the folder panels reach it.
FileManagerHooks fileManagerHooks(platform::Platform& platform);

// Opens the URLs with the application, bringing it forward; `fallback` runs on the main thread,
// later, when that fails.
void openWithApplication(platform::Platform& platform, const QList<QUrl>& urls,
                         const platform::InstalledApplication& application, std::function<void()> fallback);
// Opens the Trash folder in the desktop's file viewer, else with the desktop's default application
// for it, else the Trash of every volume.
void openTrashInFinder(platform::Platform& platform, const QUrl& trashFolder);

} // namespace quayline
