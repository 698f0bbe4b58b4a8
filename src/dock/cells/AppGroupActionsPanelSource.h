#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "model/DockItem.h"

#include <QString>

#include <functional>
#include <vector>

class QMessageBox;

namespace quayline {

// What the actions panel of an app group is made from. The group cell fills it; the panel, above the dock,
// registers with the panel host under `panelKind` and builds its view from it.
struct AppGroupActionsPanelSource {
    static constexpr const char* panelKind = "appGroupActions";
    using AlertRunner = std::function<int(QMessageBox&)>;

    PanelSpacingMetrics spacingMetrics;
    DockItem item;
    std::vector<DockItem> groupItems; // stored order
    QString profileId;
    std::function<void()> onRemove; // empty: no removal row
    std::function<void()> onDismiss;
    std::function<void()> onShowContents;
    // Opens a folder, file or link member (and an app member, when set); apps are launched by the workspace
    // otherwise.
    std::function<void(const DockItem&)> openItem;
    // Runs a confirmation modally (its answer is the button pressed); the panel's shared runner when empty.
    AlertRunner runAlert;
};

} // namespace quayline
