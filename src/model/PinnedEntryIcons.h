#pragma once

#include "model/IconImage.h"

#include <QString>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The icons that pinned desktop entry files name, read on the thread pool: a file on a mount that stalls must not
// stop the dock. Until the first read of a file is in, its item draws the entry type's icon. Each file read is
// watched; when a read finds that a file names another icon (the first read included), every dock icon resolves
// again: the shared item pictures are dropped and the custom icon version goes up, once for all reads of one turn.
// Main thread.
class PinnedEntryIcons {
public:
    PinnedEntryIcons() = delete;

    // The icon the entry file at `path` names: a picture file or a theme name drawn from the icon theme. None while
    // its first read runs, when it names none that can be drawn, and off the main thread.
    static std::optional<IconImage> image(const platform::Platform& platform, const QString& path);
    // Whether the file's read is in (tests).
    static bool isRead(const QString& path);
    // Forgets every file and its watch (tests).
    static void clear();
};

} // namespace quayline
