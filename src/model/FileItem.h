#pragma once

#include "platform/FileViewer.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

namespace quayline {

// One item of the file tray: a file (a file URL) or a web link (any other URL). The tray keeps the items it
// persists; their stored form and icon come with the shelf.
struct FileItem {
    QUuid id;
    QUrl originalURL;
    QDateTime dateAdded;
    qint64 sizeInBytes = 0;

    bool isFile() const { return platform::FileViewer::isLocalFileURL(originalURL); }

    bool operator==(const FileItem&) const = default;
};

} // namespace quayline
