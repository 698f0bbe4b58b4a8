/*
 * Measures the text once and scales the font by the ratio of widths: 120 into 90 gives 0.75, or
 * minimumScale if larger.
 */
#include "kit/FittedFont.h"

#include "core/ScaledFont.h"

#include <QFontMetricsF>

#include <algorithm>

namespace quayline {

QFont fittedFont(QFont font, const QString& text, double width, double minimumScale) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0) return font;
    return scaledFont(font, std::max(minimumScale, width / natural));
}

} // namespace quayline
