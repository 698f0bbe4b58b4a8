#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// Which trackpad feedback dock interactions play, from none to the most: each level plays what the one before it
// plays and more.
enum class HapticIntensity { off, light, moderate, medium, full };

//: Haptic intensity option
QUAYLINE_OPTION_ENUMERATION(HapticIntensity, rawValue, {HapticIntensity::off, "off", "Off"},
                            {HapticIntensity::light, "light", "Soft"},
                            {HapticIntensity::moderate, "moderate", "Moderate"},
                            {HapticIntensity::medium, "medium", "Medium"}, {HapticIntensity::full, "full", "Strong"});

} // namespace quayline
