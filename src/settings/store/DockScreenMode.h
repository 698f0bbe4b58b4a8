#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// On which displays docks are shown.
enum class DockScreenMode { mainScreen, allScreens };

//: Dock screen mode option
QUAYLINE_OPTION_ENUMERATION(DockScreenMode, json, {DockScreenMode::mainScreen, "mainScreen", "Main Screen Only"},
                            {DockScreenMode::allScreens, "allScreens", "All Screens"});

} // namespace quayline
