#pragma once

#include <QColor>
#include <QPalette>

namespace quayline {

// The accent colour of the dock's own drawings, at opacity 1: the user's customAccentColor when set, else the
// desktop's accent (the palette's highlight).
QColor dockAccentColor(const QPalette& palette);

} // namespace quayline
