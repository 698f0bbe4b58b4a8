#pragma once

#include "platform/Appearance.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace quayline {

// The text styles of widget faces and panels, in points (logical pixels), from the largest.
enum class WidgetTextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    footnote,
    caption,
    caption2
};

// The foreground levels text and glyphs are drawn in: the palette's text colour, and it faded.
enum class WidgetForeground { primary, secondary, tertiary, quaternary };

// `base` (the family) at the style's size and the weight.
QFont widgetFont(WidgetTextStyle style, QFont::Weight weight = QFont::Normal, const QFont& base = QFont());
double widgetTextSize(WidgetTextStyle style);
QColor widgetForeground(const QPalette& palette, WidgetForeground level);
// The colour scheme a palette draws in: dark when its window is darker than its text (the settings kit's rule).
platform::ColorScheme colorSchemeOf(const QPalette& palette);

} // namespace quayline
