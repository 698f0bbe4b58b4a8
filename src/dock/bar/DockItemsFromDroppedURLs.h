#pragma once

#include "model/DockItem.h"

#include <vector>

class QMimeData;

namespace platform {
class DesktopEntries;
}

namespace quayline {

// The dock items a drag from another application carries: an app for a desktop entry, a folder or a file for
// other local files, a link for a web address. Empty when the drag carries no address or any one of them
// cannot be brought to the dock (only local files and http/https links can).
std::vector<DockItem> dockItemsFromDroppedURLs(const platform::DesktopEntries& entries, const QMimeData& mimeData);

} // namespace quayline
