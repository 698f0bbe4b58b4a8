#pragma once

#include "model/DockIconModel.h"

#include <QString>

namespace quayline {

// One resolved pinned cell as the bar enumerates it, with its place in the whole resolved pinned list
// (zone boundaries and anchors counted), so the index survives the split into zones. It points into that list
// (thousands of entries must not copy thousands of cells): the list outlives it.
struct PinnedIconEntry {
    const DockIconModel* model = nullptr;
    int index = 0;

    const DockIconModel& icon() const { return *model; }
    QString id() const { return model->id(); }
    bool operator==(const PinnedIconEntry& other) const { return index == other.index && *model == *other.model; }
};

} // namespace quayline
