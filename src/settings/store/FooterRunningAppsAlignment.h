#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How the items of a shelf page line up when they don't fill it (open apps and widgets pages).
enum class FooterRunningAppsAlignment { leading, center, trailing };

//: Open Apps alignment
QUAYLINE_OPTION_ENUMERATION(FooterRunningAppsAlignment, json,
                            {FooterRunningAppsAlignment::leading, "leading", "Leading"},
                            {FooterRunningAppsAlignment::center, "center", "Center"},
                            {FooterRunningAppsAlignment::trailing, "trailing", "Trailing"});

} // namespace quayline
