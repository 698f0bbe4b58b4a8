#include "kit/FittedFont.h"

#include <QFontMetricsF>

#include <algorithm>

namespace quayline {

QFont fittedFont(QFont font, const QString& text, double width, double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0) return font;
    const double scale = std::max(minimumScale, width / natural);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    return font;
}

} // namespace quayline
