#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QIODevice;

namespace quayline {

// The largest side of an image thumbnail for a requested size: rounded up, at least 16 pixels.
int thumbnailMaxPixelSize(double requestedSize);

// A thumbnail of the first image of a source, decoded from the full image with its orientation applied,
// its longer side at most thumbnailMaxPixelSize(maxPixelSize) (never enlarged); none when the source is
// not a readable image.
std::optional<QImage> imageThumbnail(QIODevice* source, double maxPixelSize);
std::optional<QImage> imageThumbnail(const QString& filePath, double maxPixelSize);

// The desktop's own thumbnail of a file (the freedesktop thumbnail cache under $XDG_CACHE_HOME/thumbnails, named
// by the MD5 of the file's URI), from the smallest size that covers `maxPixels`, else the largest there is; only
// one whose Thumb::URI and Thumb::MTime still match the file counts. Fitted into maxPixels (never enlarged).
std::optional<QImage> cachedThumbnail(const QString& filePath, int maxPixels);

} // namespace quayline
