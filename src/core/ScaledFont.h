#pragma once

#include <QFont>

namespace quayline {

// `base` at `factor` times its size, kept in the unit it was set in: a font sized in pixels has no point size
// (Qt reports -1), so scaling its point size would ask for a negative one. Never smaller than one point or
// pixel, whatever the factor (zero, negative or not a number included).
QFont scaledFont(const QFont& base, double factor);

// `base` at `pixels` pixels, at least one; for sizes computed from a rectangle that may be empty.
QFont fontAtPixels(const QFont& base, double pixels);

} // namespace quayline
