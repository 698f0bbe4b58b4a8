#pragma once

#include <QImage>
#include <QSizeF>

namespace quayline {

// A picture and the size it is drawn at, in device-independent points. The pixels may be more or
// fewer than the points, and in another aspect ratio: views draw the pixels into the point size.
struct IconImage {
    QImage pixels;
    QSizeF size;

    bool isNull() const { return pixels.isNull(); }
};

} // namespace quayline
