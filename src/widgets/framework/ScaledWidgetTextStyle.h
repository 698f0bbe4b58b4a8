#pragma once

#include "kit/WidgetTextStyle.h"

namespace quayline {

// The text style a widget uses in a slot: `style` grown with the slot, never shrunk. `length` is the slot's width
// or shorter side (or a multiple of it) in points; 42 points keeps the style as it is. The answer is the style of
// the scaling table nearest the grown size; of two as near, the smaller.
WidgetTextStyle scaledWidgetTextStyle(WidgetTextStyle style, double length);

} // namespace quayline
