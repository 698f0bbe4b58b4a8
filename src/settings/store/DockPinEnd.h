#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The end of the dock that stays anchored while anchoring is on.
enum class DockPinEnd { header, footer };

//: Dock pin end
QUAYLINE_OPTION_ENUMERATION(DockPinEnd, rawValue, {DockPinEnd::header, "header", "Header (Leading)"},
                            {DockPinEnd::footer, "footer", "Footer (Trailing)"});

} // namespace quayline
