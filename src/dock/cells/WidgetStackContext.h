#pragma once

#include "model/WidgetInstance.h"

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The widget a stack tile shows: its visible instances and the one of them that is active. Built afresh from a
// requested index on every layout of the tile, never kept.
struct WidgetStackContext {
    std::vector<WidgetInstance> instances;
    int activeIndex = 0; // clamped into the instances; 0 when there are none
    std::optional<WidgetInstance> activeInstance;
    std::optional<QString> activeWidgetId;

    // An index past either end lands on the nearest instance; no instances give no active one.
    static WidgetStackContext make(std::vector<WidgetInstance> instances, int requestedIndex);

    bool operator==(const WidgetStackContext&) const = default;
};

} // namespace quayline
