#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// Files that other programs put in place (the pictures and entries desktop entries name, thumbnails, lists in
// folders the user shares) are read only when they are regular files: opening a FIFO waits for a writer that may
// never come, and a device reads without end. Each is opened without blocking and looked at through the descriptor
// before anything reads it, so a file swapped in between cannot slip past. Any thread.

// The open file, read-only, when `path` names a regular file (links followed); none otherwise.
std::unique_ptr<QFile> openRegularFile(const QString& path);

// All of the file's bytes, when it is a regular file of at most `limit` bytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);

// The picture in a regular file, decoded at no more than `longestSide` pixels on its longer side (the size it is
// drawn at) and never enlarged; null when the file is none, holds no picture, or would take more memory to decode
// than the image reader's allocation limit allows. `longestSide` <= 0 keeps the picture's own size.
QImage readPictureFile(const QString& path, int longestSide);

} // namespace platform
