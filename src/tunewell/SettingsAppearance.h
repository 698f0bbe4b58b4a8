#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace tunewell {

// Dark when the palette's window is darker than its text: the application's colour scheme reaches every
// widget through its palette.
bool isDarkAppearance(const QPalette& palette);
// The primary foreground colour (the palette's text, which follows the appearance) at `opacity`.
QColor primaryColor(const QPalette& palette, qreal opacity = 1);
// The system font at `points` (a point is a logical pixel) in `weight`.
QFont settingsFont(const QFont& base, double points, QFont::Weight weight);

} // namespace tunewell
