#include "tunewell/SettingsAppearance.h"

#include <algorithm>
#include <cmath>

namespace tunewell {

bool isDarkAppearance(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor primaryColor(const QPalette& palette, qreal opacity) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(opacity));
    return colour;
}

QFont settingsFont(const QFont& base, double points, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(points))));
    font.setWeight(weight);
    return font;
}

} // namespace tunewell
