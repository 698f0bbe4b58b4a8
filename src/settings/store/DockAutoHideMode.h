#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// When an auto-hiding dock hides.
enum class DockAutoHideMode { always, windowOverlap };

//: Auto-hide mode
QUAYLINE_OPTION_ENUMERATION(DockAutoHideMode, json, {DockAutoHideMode::always, "always", "Always"},
                            {DockAutoHideMode::windowOverlap, "windowOverlap", "When Windows Overlap"});

// One sentence explaining the case, shown under the picker.
inline QString detail(DockAutoHideMode mode) {
    //: Auto-hide mode detail
    switch (mode) {
    case DockAutoHideMode::always:
        return translatedText("Hide the dock whenever it's not in use.");
    case DockAutoHideMode::windowOverlap:
        return translatedText("Keep the dock visible and hide it only while a window overlaps the dock area.");
    }
    return {};
}

} // namespace quayline
