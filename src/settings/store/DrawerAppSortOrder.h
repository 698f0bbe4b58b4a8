#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The order of the apps in the control-panel drawer.
enum class DrawerAppSortOrder { manual, alphabetical };

QUAYLINE_OPTION_ENUMERATION(DrawerAppSortOrder, rawValue, {DrawerAppSortOrder::manual, "manual"},
                            {DrawerAppSortOrder::alphabetical, "alphabetical"});

} // namespace quayline
