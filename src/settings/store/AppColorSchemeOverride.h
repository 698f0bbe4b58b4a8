#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The appearance of the whole application; `system` follows the desktop.
enum class AppColorSchemeOverride { system, light, dark };

QUAYLINE_OPTION_ENUMERATION(AppColorSchemeOverride, rawValue, {AppColorSchemeOverride::system, "system"},
                            {AppColorSchemeOverride::light, "light"}, {AppColorSchemeOverride::dark, "dark"});

} // namespace quayline
