#pragma once

#include "settings/store/DockPosition.h"
#include "settings/store/OptionEnumeration.h"

#include <optional>

namespace quayline {

// A display's edge choice: the global edge (no entry of its own) or an edge of its own.
enum class DisplayDockPositionSelection { global, bottom, left, right };

QUAYLINE_OPTION_ENUMERATION(DisplayDockPositionSelection, rawValue,
                            //: Per-display dock position global fallback option
                            {DisplayDockPositionSelection::global, "global", "Use Global"},
                            //: Dock position
                            {DisplayDockPositionSelection::bottom, "bottom", "Bottom"},
                            {DisplayDockPositionSelection::left, "left", "Left"},
                            {DisplayDockPositionSelection::right, "right", "Right"});

// A stored entry as the picker shows it: top reads as bottom; no entry is global.
constexpr DisplayDockPositionSelection displayDockPositionSelection(std::optional<DockPosition> entry) {
    if (!entry) return DisplayDockPositionSelection::global;
    switch (*entry) {
    case DockPosition::left:
        return DisplayDockPositionSelection::left;
    case DockPosition::right:
        return DisplayDockPositionSelection::right;
    case DockPosition::bottom:
    case DockPosition::top:
        break;
    }
    return DisplayDockPositionSelection::bottom;
}

// The entry a choice stores; none for global, which removes the entry.
constexpr std::optional<DockPosition> storedDockPosition(DisplayDockPositionSelection selection) {
    switch (selection) {
    case DisplayDockPositionSelection::global:
        return std::nullopt;
    case DisplayDockPositionSelection::bottom:
        return DockPosition::bottom;
    case DisplayDockPositionSelection::left:
        return DockPosition::left;
    case DisplayDockPositionSelection::right:
        return DockPosition::right;
    }
    return std::nullopt;
}

} // namespace quayline
