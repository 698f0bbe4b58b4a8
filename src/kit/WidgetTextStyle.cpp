#include "kit/WidgetTextStyle.h"

#include "tunewell/SettingsAppearance.h"

namespace quayline {

double widgetTextSize(WidgetTextStyle style) {
    switch (style) {
    case WidgetTextStyle::largeTitle:
        return 26;
    case WidgetTextStyle::title:
        return 22;
    case WidgetTextStyle::title2:
        return 17;
    case WidgetTextStyle::title3:
        return 15;
    case WidgetTextStyle::headline:
    case WidgetTextStyle::body:
        return 13;
    case WidgetTextStyle::callout:
        return 12;
    case WidgetTextStyle::subheadline:
        return 11;
    case WidgetTextStyle::footnote:
    case WidgetTextStyle::caption:
    case WidgetTextStyle::caption2:
        return 10;
    }
    return 13;
}

QFont widgetFont(WidgetTextStyle style, QFont::Weight weight, const QFont& base) {
    QFont font = base;
    font.setPixelSize(int(widgetTextSize(style)));
    font.setWeight(weight);
    return font;
}

QColor widgetForeground(const QPalette& palette, WidgetForeground level) {
    QColor colour = palette.color(QPalette::WindowText);
    if (level == WidgetForeground::secondary) colour.setAlphaF(colour.alphaF() * 0.55f);
    if (level == WidgetForeground::tertiary) colour.setAlphaF(colour.alphaF() * 0.3f);
    if (level == WidgetForeground::quaternary) colour.setAlphaF(colour.alphaF() * 0.15f);
    return colour;
}

platform::ColorScheme colorSchemeOf(const QPalette& palette) {
    return tunewell::isDarkAppearance(palette) ? platform::ColorScheme::dark : platform::ColorScheme::light;
}

} // namespace quayline
