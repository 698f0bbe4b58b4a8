#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// What `cycleWindows` does instead when the frontmost app has only one window.
enum class SingleWindowFallback { doNothing, minimize, hide };

//: Single window fallback option
QUAYLINE_OPTION_ENUMERATION(SingleWindowFallback, rawValue,
                            {SingleWindowFallback::doNothing, "doNothing", "Do Nothing"},
                            {SingleWindowFallback::minimize, "minimize", "Minimize Window"},
                            {SingleWindowFallback::hide, "hide", "Hide Application"});

} // namespace quayline
