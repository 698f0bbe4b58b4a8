#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Where a shortcut that selects one dock profile activates it: on the dock of the screen under the pointer or on
// every display.
enum class DirectProfileShortcutTarget { screenUnderMouse, allDisplays };

//: Direct profile shortcut target
QUAYLINE_OPTION_ENUMERATION(DirectProfileShortcutTarget, rawValue,
                            {DirectProfileShortcutTarget::screenUnderMouse, "screenUnderMouse", "Screen Under Mouse"},
                            {DirectProfileShortcutTarget::allDisplays, "allDisplays", "All Displays"});

} // namespace quayline
