#pragma once

#include "dock/PanelSpacingMetrics.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class DockSelectionState;

// The panel for several selected dock apps at once. Only its inputs so far; its rows come with the action
// panels.
class DockBulkActionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        std::vector<DockAppState> selectedApps;
        DockSelectionState* selectionState = nullptr;
        QString profileId;
        DockConfiguration dockConfig;
        std::function<void()> onDismiss;
    };

    explicit DockBulkActionsPanel(Inputs inputs, QWidget* parent = nullptr);
    // What a right click on the item `itemId` opens in place of the item's own panel while the selection holds
    // that item among others; null otherwise.
    static DockBulkActionsPanel* forSelectedItem(DockSelectionState* selection, const QString& itemId,
                                                 const QString& profileId, const DockConfiguration& dockConfig,
                                                 const std::function<void()>& onDismiss);
    const Inputs& inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};

} // namespace quayline
