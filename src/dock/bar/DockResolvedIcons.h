#pragma once

#include "dock/bar/HandoffActivity.h"
#include "dock/bar/SharedPinnedCells.h"
#include "model/DockAppState.h"
#include "model/DockIconModel.h"
#include "model/OrphanedWindowState.h"
#include "model/WidgetStackConfig.h"

#include <QList>

#include <optional>
#include <vector>

namespace quayline {

// The five cell lists of one bar, as its last resolution left them. They start empty.
struct DockResolvedIcons {
    // One cell per pinned item, zone boundaries and anchors included; an app can stand as one cell per window.
    SharedPinnedCells resolvedPinnedIcons;
    // The running apps that no pinned cell stands for, in the chosen running-app order.
    QList<DockAppState> resolvedUnpinnedIcons;
    // Minimized windows of apps without an icon on this bar.
    QList<OrphanedWindowState> resolvedOrphanWindows;
    std::optional<HandoffActivity> resolvedHandoff;
    // The "default-trash" stack, resolved whether or not the bar shows it.
    std::optional<WidgetStackConfig> resolvedDockEndTrash;

    bool operator==(const DockResolvedIcons&) const = default;
};

} // namespace quayline
