#pragma once

#include "model/DockItem.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"

#include <memory>
#include <vector>

// What the dock bar benchmarks start from: one main display `width` points wide on the simulated desktop, and a
// profile manager whose active profile pins `items` apps.
inline std::unique_ptr<quayline::DockProfileManager> benchProfileWithApps(platform::sim::SimDesktop& desktop, int items,
                                                                          double width) {
    desktop.addDisplay({.name = "Built-in", .frame = {0, 0, width, 1440}, .isMain = true, .displayID = 1});
    auto profiles = std::make_unique<quayline::DockProfileManager>(desktop.platform());
    std::vector<quayline::DockItem> pinned;
    for (int i = 0; i < items; ++i)
        pinned.push_back(
            quayline::DockItem::app(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    profiles->replacePinnedItems(profiles->activeProfileId(), pinned);
    return profiles;
}
