#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The thickness of the `frostedMaterial` style, thinnest first.
enum class DockBackgroundMaterial { ultraThin, thin, regular, thick, ultraThick };

//: Dock background material
QUAYLINE_OPTION_ENUMERATION(DockBackgroundMaterial, rawValue,
                            {DockBackgroundMaterial::ultraThin, "ultraThin", "Ultra Thin"},
                            {DockBackgroundMaterial::thin, "thin", "Thin"},
                            {DockBackgroundMaterial::regular, "regular", "Regular"},
                            {DockBackgroundMaterial::thick, "thick", "Thick"},
                            {DockBackgroundMaterial::ultraThick, "ultraThick", "Ultra Thick"});

} // namespace quayline
