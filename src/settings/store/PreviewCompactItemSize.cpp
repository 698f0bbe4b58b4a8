/*
 * Derives fonts and row heights for the compact list from the application font. rowHeight gets its
 * styles from compactTextStyles and measures each through lineHeight, which uses the same
 * preferredFont that callers can use. Every step starts from the current application font, with
 * nothing cached.
 */
#include "settings/store/PreviewCompactItemSize.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Sizes relative to `body`: 11, 12, 16, 17, 17 and 20 points where `body` is 17.
double relativeSize(PreviewCompactTextStyle style) {
    switch (style) {
    case PreviewCompactTextStyle::caption2:
        return 11.0 / 17.0;
    case PreviewCompactTextStyle::caption1:
        return 12.0 / 17.0;
    case PreviewCompactTextStyle::callout:
        return 16.0 / 17.0;
    case PreviewCompactTextStyle::body:
    case PreviewCompactTextStyle::headline:
        return 1.0;
    case PreviewCompactTextStyle::title3:
        return 20.0 / 17.0;
    }
    return 1.0;
}

double lineHeight(PreviewCompactTextStyle style) {
    const QFontMetricsF metrics(preferredFont(style));
    // Qt's descent is positive: this is ascender − descender + leading with a negative descender.
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

} // namespace

QFont preferredFont(PreviewCompactTextStyle style) {
    QFont font = QGuiApplication::font();
    const double scale = relativeSize(style);
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead,
    // rounded and kept at 1 or more.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    if (style == PreviewCompactTextStyle::headline) font.setWeight(QFont::DemiBold);
    return font;
}

double rowHeight(bool hasSubtitle, PreviewCompactTextSize textSize, PreviewCompactItemSize itemSize, double iconSize) {
    const auto styles = compactTextStyles(textSize, itemSize);
    double textHeight = lineHeight(styles.title);
    if (hasSubtitle) textHeight += lineHeight(styles.subtitle) + 1;
    // With line heights of 20 and 15, the text takes 36; at medium size a 32-point icon gives 36 +
    // 16 = 52, a 48-point icon 64.
    return std::max(iconSize, textHeight) + rowPadding(itemSize);
}

} // namespace quayline
