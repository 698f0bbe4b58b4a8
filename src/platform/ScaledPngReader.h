#pragma once

#include <QImage>
#include <QSize>

#include <optional>

class QIODevice;

namespace platform {

// Reads a PNG row by row into a picture of `size` pixels, each the average of the source pixels it covers, so that
// however large the file is, only a row of it and the result are ever held (a 4000 × 4000 picture of 16-bit
// channels would take 122 MiB whole). None when the stream is not a PNG this reader takes (an interlaced one needs
// the whole picture at once; one smaller than `size` is not enlarged): the caller decodes it another way. A null image
// for a PNG that is damaged or holds more than 64 Mi pixels. Any thread.
std::optional<QImage> readScaledPng(QIODevice& device, QSize size);

} // namespace platform
