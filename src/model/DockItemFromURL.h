#pragma once

#include "model/DockItem.h"

#include <QUrl>

#include <optional>

namespace platform {
class DesktopEntries;
}

namespace quayline {

// The dock item for a file-system object brought to the dock: an application's desktop entry (a
// name ending exactly in ".desktop") becomes an app item, a directory a folder item and anything else
// a file item. Never fails and does not check that the object exists: an unreadable entry gives an
// app item with an empty bundle identifier named after its file. `isDirectory`, when given, is
// trusted instead of asking the file system. Any thread.
DockItem dockItemFromURL(const platform::DesktopEntries& entries, const QUrl& url,
                         std::optional<bool> isDirectory = std::nullopt);

} // namespace quayline
