#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <algorithm>

namespace quayline {

// A picture and the size it is drawn at, in device-independent points. The pixels may be more or
// fewer than the points, and in another aspect ratio: views draw the pixels into the point size.
struct IconImage {
    QImage pixels;
    QSizeF size;
    // The scalable picture the pixels were rendered from (an icon theme's), when there is one: views that
    // draw larger than the pixels render it again at their size.
    QIcon source{};
    // Sizes of the source below this many pixels are not drawn: small hand-drawn sizes of an application
    // icon look different from its large ones, so a small dock icon scales a large size down instead.
    int smallestSourceSide = 0;

    bool isNull() const { return pixels.isNull(); }
    // The pixel sides of the source that views may draw from, smallest first.
    QList<int> representationSides() const {
        QList<int> sides;
        for (const QSize& size : source.availableSizes())
            if (size.width() >= smallestSourceSide && !sides.contains(size.width())) sides << size.width();
        std::sort(sides.begin(), sides.end());
        return sides;
    }
};

} // namespace quayline
