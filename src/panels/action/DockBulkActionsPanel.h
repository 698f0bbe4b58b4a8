#pragma once

#include "dock/cells/DockBulkActionsPanelSource.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
class Platform;
struct RunningApp;
}

namespace quayline {

class DangerCapsuleButton;
class DockSelectionState;
class DrawerActionRow;
class IconGestureActions;
class PanelCoordinator;

// The panel for several selected dock icons at once: one app group made of the selected apps, and the hide,
// minimize, close, quit and force-quit actions over every selected app that runs. Each action clears the
// selection and closes the panel.
class DockBulkActionsPanel : public QWidget {
    Q_OBJECT
public:
    DockBulkActionsPanel(platform::Platform& platform, DockBulkActionsPanelSource source, QWidget* parent = nullptr);
    ~DockBulkActionsPanel() override;

    const DockBulkActionsPanelSource& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    QStringList rowTitles() const;
    DrawerActionRow* row(const QString& title) const;
    DangerCapsuleButton* forceButton() const { return m_forceButton; }

    // The running applications of the selected apps, in their order.
    std::vector<platform::RunningApp> selectedRunningApps() const;
    // How many different apps the selection holds, pinned and running ones together.
    int distinctAppCount() const;

    // Replaces the selected pinned apps and groups with one group of every selected app, built from the profile's
    // configuration as it is when the change applies; false when fewer than two apps were left to group.
    bool createAppGroup();
    void hideAll();
    void minimizeAll();
    void closeAllWindows();
    void quitAll();
    void forceQuitAll();

    // Registers the panel's content with the host under DockBulkActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform);

private:
    // The members that the selected running or unpinned apps add, one per app key.
    std::vector<DockItem> selectedAppItems() const;
    void finish() const;

    platform::Platform& m_platform;
    DockBulkActionsPanelSource m_inputs;
    QPointer<DockSelectionState> m_selection;
    std::unique_ptr<IconGestureActions> m_gestures;
    std::vector<DrawerActionRow*> m_rows;
    DangerCapsuleButton* m_forceButton = nullptr;
};

} // namespace quayline
