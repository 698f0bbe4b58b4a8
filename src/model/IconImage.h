#pragma once

#include <QIcon>
#include <QImage>
#include <QSizeF>

namespace quayline {

// A picture and the size it is drawn at, in device-independent points. The pixels may be more or
// fewer than the points, and in another aspect ratio: views draw the pixels into the point size.
struct IconImage {
    QImage pixels;
    QSizeF size;
    // The scalable picture the pixels were rendered from (an icon theme's), when there is one: views that
    // draw larger than the pixels render it again at their size.
    QIcon source{};

    bool isNull() const { return pixels.isNull(); }
};

} // namespace quayline
