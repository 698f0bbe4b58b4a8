#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// How the drawer's pinned apps are drawn.
enum class ControlPanelPinnedStyle { grid, list };

QUAYLINE_OPTION_ENUMERATION(ControlPanelPinnedStyle, rawValue, {ControlPanelPinnedStyle::grid, "grid"},
                            {ControlPanelPinnedStyle::list, "list"});

} // namespace quayline
