#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// When the window switcher shows its previews.
enum class WindowSwitcherPreviewTiming { fastTap, immediate };

//: Window switcher preview timing
QUAYLINE_OPTION_ENUMERATION(WindowSwitcherPreviewTiming, rawValue,
                            {WindowSwitcherPreviewTiming::fastTap, "fastTap", "Fast Tap"},
                            {WindowSwitcherPreviewTiming::immediate, "immediate", "Immediate"});

} // namespace quayline
