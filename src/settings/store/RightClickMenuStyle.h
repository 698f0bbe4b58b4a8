#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The look of the panels that right-clicks open; `native` is stored as "compact".
enum class RightClickMenuStyle { native, cards };

//: Right-click menu style option
QUAYLINE_OPTION_ENUMERATION(RightClickMenuStyle, rawValue, {RightClickMenuStyle::native, "compact", "Native"},
                            {RightClickMenuStyle::cards, "cards", "Cards"});

} // namespace quayline
