#pragma once

#include "dock/cells/FolderAccessState.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/DockItem.h"

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// What the actions panel of a pinned folder, file or link is made from. The pinned item cell fills it; the panel
// registers with the panel host under `panelKind`.
struct PinnedItemActionsPanelSource {
    static constexpr const char* panelKind = "pinnedItemActions";

    PanelSpacingMetrics spacingMetrics;
    DockItem item;
    std::optional<std::vector<DockItem>> folderContents;
    FolderAccessState folderAccessState = FolderAccessState::accessible;
    std::function<void()> onShowFolderContents; // empty: none
    std::function<void()> onRemove;             // empty: none
    std::function<void()> onDismiss;
    // Opens the item as a click on its icon does (the configured file manager for a folder).
    std::function<void(const DockItem&)> openItem;
};

} // namespace quayline
