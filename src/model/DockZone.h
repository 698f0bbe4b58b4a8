#pragma once

#include "settings/store/OptionEnumeration.h"

namespace quayline {

// The edge carried by a zone boundary item.
enum class DockZoneEdge { leading, trailing };

QUAYLINE_OPTION_ENUMERATION(DockZoneEdge, json, {DockZoneEdge::leading, "leading"},
                            {DockZoneEdge::trailing, "trailing"});

// The zone of a pinned list an item belongs to; worked out from the list, never stored.
enum class DockZonePlacement { leading, center, trailing };

//: Dock item zone
QUAYLINE_OPTION_ENUMERATION(DockZonePlacement, json, {DockZonePlacement::leading, "leading", "Leading Edge"},
                            {DockZonePlacement::center, "center", "Center"},
                            {DockZonePlacement::trailing, "trailing", "Trailing Edge"});

} // namespace quayline
