#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Files that other programs put in place (the pictures and entries desktop entries name, thumbnails, lists in
// folders the user shares) are read only when they are regular files: opening a FIFO waits for a writer that may
// never come, and a device reads without end. Each is opened without blocking and looked at through the descriptor
// before anything reads it, so a file swapped in between cannot slip past. Any thread.

// Pictures of more pixels than this are never decoded, whatever their file's size: a small file can declare
// billions, and decoding costs time in proportion. As many as the image reader's default allocation limit holds at
// four bytes a pixel.
constexpr qint64 largestPicturePixels = qint64(64) << 20;
// Whether a picture of this size may be decoded: false above largestPicturePixels.
inline bool isDecodablePictureSize(QSize size) {
    return qint64(size.width()) * qint64(size.height()) <= largestPicturePixels;
}

// The open file, read-only, when `path` names a regular file (links followed); none otherwise.
std::unique_ptr<QFile> openRegularFile(const QString& path);

// All of the file's bytes, when it is a regular file of at most `limit` bytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);

// The picture in a regular file, decoded at no more than `longestSide` pixels on its longer side (the size it is
// drawn at) and never enlarged; null when the file is none, holds no picture, or would take more memory to decode
// than the image reader's allocation limit allows. `longestSide` <= 0 keeps the picture's own size.
QImage readPictureFile(const QString& path, int longestSide);

// The same picture handed to `done`, for work on the shared thread pool: a picture whose decoding is large
// waits in line for one of the two decoding turns without holding the calling thread. `done` runs once, on the
// calling thread when the picture is small or unreadable, else on a pool thread when its turn has decoded it.
void readPictureFile(const QString& path, int longestSide, std::function<void(QImage)> done);

// Large decodes under way and waiting for a turn, for tests.
int largePictureDecodesRunning();
int largePictureDecodesWaiting();

} // namespace platform
