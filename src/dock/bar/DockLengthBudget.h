#pragma once

#include "model/DockIconModel.h"
#include "model/WidgetStackConfig.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quayline {

struct DockSettings;

// What one dock bar shows, counted in icon-sized units and in fixed points, so that the bar can pick the
// largest icon size at which everything fits the row its window grants. Rebuilt on every use.
struct DockLengthBudget {
    std::int64_t iconCount = 0;
    std::int64_t spacerCount = 0;
    std::int64_t separatorCount = 0;
    std::int64_t widgetStackCount = 0;
    std::int64_t widgetSlotCount = 0;
    bool hasSettingsControl = false;
    bool hasProfileButton = false;
    bool compactProfileButton = false;
    bool profileButtonHasCustomIcon = false;
    double spacing = 0;
    double accessoryGap = 0;
    double rowPadding = 0;

    // What the budget is counted from: the bar's resolved lists and the flags it derives from them.
    struct Contents {
        const std::vector<DockIconModel>* pinned = nullptr;
        std::size_t unpinnedCount = 0;
        std::size_t orphanWindowCount = 0;
        bool runningAppsVisible = false;
        std::optional<WidgetStackConfig> dockEndTrashStack; // already filtered by the bar's rule
        bool hasHandoff = false;
        bool hasLeadingWidgets = false;
        bool hasTrailingWidgets = false;
        bool profileButtonHasCustomIcon = false;
        bool vertical = false; // left or right dock
    };
    static DockLengthBudget make(const DockSettings& settings, const Contents& contents);

    double iconUnits() const;
    double fixedExtent() const;

    // The fitted icon size: whole points, never above `iconSize` and never below 1.
    static double effectiveIconSize(const DockSettings& settings, const DockLengthBudget& budget,
                                    double availableRowLength);

    bool operator==(const DockLengthBudget&) const = default;
};

} // namespace quayline
