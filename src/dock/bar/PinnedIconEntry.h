#pragma once

#include "model/DockIconModel.h"

#include <QString>

namespace quayline {

// One resolved pinned cell as the bar enumerates it, with its place in the whole resolved pinned list
// (zone boundaries and anchors counted), so the index survives the split into zones.
struct PinnedIconEntry {
    DockIconModel icon;
    int index = 0;

    QString id() const { return icon.id(); }
    bool operator==(const PinnedIconEntry&) const = default;
};

} // namespace quayline
