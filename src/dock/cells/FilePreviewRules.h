#pragma once

#include "model/DockItem.h"

#include <QUrl>

namespace platform {
class FileSystem;
}

namespace quayline {

// A folder item, or a file item whose path holds a directory (links followed): such cells never preview.
bool isFolderLike(const DockItem& item);

// Whether a file gets a hover preview: its content type (from its name) is an image, PDF, movie, audio,
// presentation, spreadsheet, text or word-processing document. False when the type cannot be read. Reads the file
// system: not on the main thread for a folder that may stall.
bool isPreviewableFile(const platform::FileSystem& fileSystem, const QUrl& url);

} // namespace quayline
