#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The shape of the dock: `floating` is a bar centred on its screen edge; `taskbar` spans the whole edge.
enum class DockStyle { floating, taskbar };

QUAYLINE_OPTION_ENUMERATION(DockStyle, rawValue, {DockStyle::floating, "floating"}, {DockStyle::taskbar, "taskbar"});

} // namespace quayline
