#pragma once

#include "dock/cells/AppActionsPanelSource.h"

#include <QWidget>

#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class AppMoveToDesktopRow;
class DrawerActionRow;
class PanelCoordinator;

// The action panel of one app, opened from its dock icon. So far it holds one row for each action that the cell
// adds (a group member's "Remove from Group"), which runs its action and closes the panel, and a running app's
// "Move Windows to Desktop". The app's other rows come with the action panels.
class AppActionsPanel : public QWidget {
    Q_OBJECT
public:
    AppActionsPanel(platform::Platform& platform, AppActionsPanelSource source, QWidget* parent = nullptr);
    const AppActionsPanelSource& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    // Null for an app that is not running.
    AppMoveToDesktopRow* moveToDesktopRow() const { return m_moveToDesktopRow; }

    // Registers the panel's content with the host under AppActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform);

private:
    AppActionsPanelSource m_inputs;
    std::vector<DrawerActionRow*> m_rows;
    AppMoveToDesktopRow* m_moveToDesktopRow = nullptr;
};

} // namespace quayline
