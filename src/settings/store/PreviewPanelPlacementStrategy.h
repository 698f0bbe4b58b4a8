#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// On which screen the window switcher's panel opens.
enum class PreviewPanelPlacementStrategy { screenWithMouse, screenWithLastActiveWindow, pinnedToScreen };

//: Preview panel placement
QUAYLINE_OPTION_ENUMERATION(PreviewPanelPlacementStrategy, rawValue,
                            {PreviewPanelPlacementStrategy::screenWithMouse, "screenWithMouse", "Screen With Mouse"},
                            {PreviewPanelPlacementStrategy::screenWithLastActiveWindow, "screenWithLastActiveWindow",
                             "Screen With Last Active Window"},
                            {PreviewPanelPlacementStrategy::pinnedToScreen, "pinnedToScreen", "Pinned Screen"});

} // namespace quayline
