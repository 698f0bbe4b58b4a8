#pragma once

#include <QColor>
#include <QPalette>

namespace quayline {

// The accent colour of the dock's own drawings, at opacity 1: the desktop's accent (the palette's
// highlight). The user's customAccentColor takes its place once that setting's colour record exists.
QColor dockAccentColor(const QPalette& palette);

} // namespace quayline
