#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Which physical key of the modifier counts.
enum class ModifierKeySide { both, leftOnly, rightOnly };

//: Modifier key side
QUAYLINE_OPTION_ENUMERATION(ModifierKeySide, rawValue, {ModifierKeySide::both, "both", "Both Sides"},
                            {ModifierKeySide::leftOnly, "leftOnly", "Left Only"},
                            {ModifierKeySide::rightOnly, "rightOnly", "Right Only"});

} // namespace quayline
