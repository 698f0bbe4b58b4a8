#pragma once

#include "dock/cells/TrashActionsPanelSource.h"

#include <QWidget>

#include <vector>

namespace quayline {

class DrawerActionRow;
class PanelCoordinator;

// The Trash tile's panel: "Open Trash", and "Empty Trash" while the Trash holds anything. It asks nothing itself:
// emptying runs the owner's action (which may confirm), and the panel closes either way.
class TrashActionsPanel : public QWidget {
    Q_OBJECT
public:
    using Inputs = TrashActionsPanelSource;

    explicit TrashActionsPanel(Inputs inputs, QWidget* parent = nullptr);

    // Registers the panel's content with the host under TrashActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host);

    const Inputs& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

private:
    Inputs m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
