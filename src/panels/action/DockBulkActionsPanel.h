#pragma once

#include "dock/cells/DockBulkActionsPanelSource.h"

#include <QWidget>

namespace quayline {

class PanelCoordinator;

// The panel for several selected dock apps at once. Only its source so far; its rows come with the action
// panels.
class DockBulkActionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit DockBulkActionsPanel(DockBulkActionsPanelSource source, QWidget* parent = nullptr);
    const DockBulkActionsPanelSource& inputs() const { return m_inputs; }

    // Registers the panel's content with the host under DockBulkActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host);

private:
    DockBulkActionsPanelSource m_inputs;
};

} // namespace quayline
