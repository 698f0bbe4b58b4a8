#pragma once

#include "model/DockItem.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/FolderViewStyle.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// What a pinned folder's contents panel is made from. The folder cell fills it when it opens the folder; the
// accordion registers with the panel host under `accordionPanelKind`, the list and grid panel under `panelKind`.
struct FolderPanelSource {
    static constexpr const char* panelKind = "folderPanel";
    static constexpr const char* accordionPanelKind = "folderAccordion";

    static const char* kindFor(FolderViewStyle style) {
        return style == FolderViewStyle::accordion ? accordionPanelKind : panelKind;
    }

    FolderViewStyle style = FolderViewStyle::list;
    // None when the pinned item is neither a folder nor a file.
    std::optional<QString> folderPath;
    // The folder's entries as the cell last listed them; empty while it has none.
    std::vector<DockItem> items;
    DockPosition dockPosition = DockPosition::bottom;
    double longPressDelay = 0.5;
    std::optional<platform::DisplayInfo> panelScreen;
    // Opens an entry as the dock opens its items; nothing opens without it.
    std::function<void(const DockItem&)> openItem;
    // Hides the panel, animated.
    std::function<void()> onDismiss;
};

} // namespace quayline
