#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The system Dock's screen edge; the raw values are those of its own "orientation" preference.
enum class NativeDockPosition { bottom, left, right };

//: Native dock position
QUAYLINE_OPTION_ENUMERATION(NativeDockPosition, rawValue, {NativeDockPosition::bottom, "bottom", "Bottom"},
                            {NativeDockPosition::left, "left", "Left"}, {NativeDockPosition::right, "right", "Right"});

} // namespace quayline
