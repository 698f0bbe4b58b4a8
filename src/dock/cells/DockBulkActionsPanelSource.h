#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quayline {

class DockSelectionState;
class PanelCoordinator;

// What the panel for several selected dock apps is made from; the panel registers with the panel host under
// `panelKind`.
struct DockBulkActionsPanelSource {
    static constexpr const char* panelKind = "dockBulkActions";

    PanelSpacingMetrics spacingMetrics;
    std::vector<DockAppState> selectedApps;
    DockSelectionState* selectionState = nullptr;
    QString profileId;
    DockConfiguration dockConfig;
    std::function<void()> onDismiss;

    // What a right click on the item `itemId` opens in place of the item's own panel while the selection holds
    // that item among others; none otherwise.
    static std::optional<DockBulkActionsPanelSource> forSelectedItem(DockSelectionState* selection,
                                                                     const QString& itemId, const QString& profileId,
                                                                     const DockConfiguration& dockConfig,
                                                                     const std::function<void()>& onDismiss);
    // The panel built by the host from this source; null without a host or a registered panel.
    QWidget* makePanel(PanelCoordinator* host) const;
};

} // namespace quayline
