#pragma once

#include <QFont>

namespace quayline {

enum class DockAdornmentFontWeight { regular, medium, semibold, bold };

// The interface font of the dock's small texts (labels, badges, the name pill) at a fixed size, clamped to
// 9...18 points. Fonts are cached per size (to half a point) and weight.
QFont adornmentFont(DockAdornmentFontWeight weight, double size);

} // namespace quayline
