#pragma once

#include "model/DockItem.h"

#include <QUrl>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// What a dock item points at: an app's desktop entry, a folder's or file's path, or a link. None when
// the app is not installed, its entry is gone, or the link does not parse.
std::optional<QUrl> dockItemURL(platform::Platform& platform, const DockItem& item);

// Opens the item; a failure is not reported, except that the file viewer's item with no application to open folders
// says so and where to choose one. An app is launched by the workspace. A link to a local file is opened like
// a file item, with the default application for its content type: a desktop entry or script behind a link is never run.
void openDockItem(platform::Platform& platform, const DockItem& item);

} // namespace quayline
