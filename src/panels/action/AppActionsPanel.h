#pragma once

#include "dock/cells/AppActionsPanelSource.h"

#include <QWidget>

#include <vector>

namespace quayline {

class DrawerActionRow;
class PanelCoordinator;

// The action panel of one app, opened from its dock icon. So far it holds one row for each action that the cell
// adds (a group member's "Remove from Group"); a row runs its action and closes the panel. The app's own rows come
// with the action panels.
class AppActionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit AppActionsPanel(AppActionsPanelSource source, QWidget* parent = nullptr);
    const AppActionsPanelSource& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

    // Registers the panel's content with the host under AppActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host);

private:
    AppActionsPanelSource m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
