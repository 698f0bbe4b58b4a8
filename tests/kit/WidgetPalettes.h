#pragma once

#include "support/AppearancePalettes.h"

#include <QImage>
#include <QPalette>

namespace quayline::test {

// The application's light or dark palette, as the widget kit's tests name the schemes.
inline QPalette widgetPalette(bool dark) {
    return appearancePalette(dark ? Appearance::dark : Appearance::light);
}

inline const char* schemeName(bool dark) {
    return dark ? "dark" : "light";
}

// Pixels whose alpha is above `threshold` inside `rect`.
inline int inkIn(const QImage& image, const QRect& rect, int threshold = 40) {
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold) ++count;
    return count;
}

} // namespace quayline::test
