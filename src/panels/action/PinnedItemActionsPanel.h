#pragma once

#include "dock/cells/PinnedItemActionsPanelSource.h"

#include <QWidget>

#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;
class PanelCoordinator;

// The actions panel of a pinned folder, file or link: open it, show a folder's contents, reveal it, copy its path,
// the file or the link, and remove it from the dock (asking first while confirmDockItemRemoval is on). Other kinds
// of item get an empty panel.
class PinnedItemActionsPanel : public QWidget {
    Q_OBJECT
public:
    using Inputs = PinnedItemActionsPanelSource;
    static constexpr double showContentsDelay = 0.2; // seconds after the panel closed

    PinnedItemActionsPanel(platform::Platform& platform, PinnedItemActionsPanelSource source,
                           QWidget* parent = nullptr);
    const PinnedItemActionsPanelSource& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

    // Registers the panel's content with the host under PinnedItemActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform);

private:
    QList<QWidget*> folderRows();
    QList<QWidget*> fileRows();
    QList<QWidget*> linkRows();
    DrawerActionRow* added(DrawerActionRow* row);
    void dismiss() const;
    void open() const;
    void showContents() const;
    void remove() const;

    platform::Platform& m_platform;
    PinnedItemActionsPanelSource m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
