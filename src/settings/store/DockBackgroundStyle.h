#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How a background is drawn.
enum class DockBackgroundStyle { liquidGlass, frostedMaterial, solidColor, clear };

//: Dock background style
QUAYLINE_OPTION_ENUMERATION(DockBackgroundStyle, rawValue,
                            {DockBackgroundStyle::liquidGlass, "liquidGlass", "Liquid Glass"},
                            {DockBackgroundStyle::frostedMaterial, "frostedMaterial", "Frosted"},
                            {DockBackgroundStyle::solidColor, "solidColor", "Solid"},
                            {DockBackgroundStyle::clear, "clear", "Clear"});

} // namespace quayline
