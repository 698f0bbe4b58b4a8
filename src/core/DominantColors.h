#pragma once

#include <QColor>
#include <QImage>
#include <QList>

namespace quayline {

// A small palette of an icon: its saturated hues, strongest first, padded with variations of the strongest
// one, or greys around the icon's mean lightness when it has no usable colour. At most `maximumCount`
// opaque colours; none for a null image or a count below 1. The image is reduced to 12 × 12 pixels first,
// so the cost does not depend on its size.
QList<QColor> dominantColors(const QImage& image, int maximumCount);

} // namespace quayline
