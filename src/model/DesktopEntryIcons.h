#pragma once

#include "model/IconImage.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// What desktop entry files say for the dock's icons (a pinned entry file, the entry of an app item): the id and the
// icon each names, read on the thread pool, since a file on a mount that stalls must not stop the dock. Until the
// first read of a file is in, its item draws a placeholder (the entry type's icon, the generic application icon).
// Each file read is watched, and while it is missing the nearest readable folder above it, so that a file made anew
// is read again; the watches stay through a re-read, and a change heard while a read runs reads the file once more.
// When a read finds that a file says something else (a first read, that it is an entry, that it is gone), every
// dock icon resolves again: the shared item pictures are dropped, the app card tints are taken again and the
// custom icon version goes up, once for all reads of one turn. Main thread.
class DesktopEntryIcons {
public:
    DesktopEntryIcons() = delete;

    // The icon the entry file at `path` names: a picture file or a theme name drawn from the icon theme. None while
    // its first read runs, when it names none that can be drawn, and off the main thread.
    static std::optional<IconImage> image(const platform::Platform& platform, const QString& path);
    // The desktop-file id of the entry at `path` (from the application folder that holds it, else its file name).
    // None while its first read runs, when the file is no entry, and off the main thread.
    static std::optional<QString> id(const platform::Platform& platform, const QString& path);
    // Whether the last read found a file at `path` (an entry or not): false while its first read runs and off the
    // main thread. The file system is looked at by the read only.
    static bool exists(const platform::Platform& platform, const QString& path);
    // Whether the file's read is in, and whether any read is under way (tests).
    static bool isRead(const QString& path);
    static bool isReading();
    // A step every read takes on its thread before it looks at the file, such as waiting (tests: a mount that
    // stalls); none by default.
    static void setReadGate(std::function<void(const QString& path)> gate);
    // Forgets every file and its watch (tests).
    static void clear();
};

} // namespace quayline
