#pragma once

#include "model/IconImage.h"
#include "platform/FileViewer.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QUrl>
#include <QUuid>

namespace quayline {

// One item of the file tray: a file (a file URL) or a web link (any other URL). Two items are the same
// entry when they stand for the same URL, whatever their ids: the tray keeps one entry per URL.
struct FileItem {
    QUuid id;
    QUrl originalURL;
    QDateTime dateAdded;
    qint64 sizeInBytes = 0;
    // Read once when the item is made, at 128 × 128 points; views draw it rather than ask again.
    IconImage icon{};

    // The item for `url`, with its size (0 for a link, or when it cannot be read) and the desktop's icon
    // for the file, or the web-link icon.
    static FileItem make(const QUuid& id, const QUrl& url, const QDateTime& dateAdded);

    bool isFile() const { return platform::FileViewer::isLocalFileURL(originalURL); }

    bool operator==(const FileItem& other) const { return originalURL == other.originalURL; }
};

inline size_t qHash(const FileItem& item, size_t seed = 0) {
    return qHash(item.originalURL, seed);
}

} // namespace quayline
