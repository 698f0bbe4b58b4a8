#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The scroll direction of the window switcher's panel.
enum class PreviewPanelScrollDirection { vertical, horizontal };

//: Preview panel scroll direction
QUAYLINE_OPTION_ENUMERATION(PreviewPanelScrollDirection, rawValue,
                            {PreviewPanelScrollDirection::vertical, "vertical", "Vertical"},
                            {PreviewPanelScrollDirection::horizontal, "horizontal", "Horizontal"});

} // namespace quayline
