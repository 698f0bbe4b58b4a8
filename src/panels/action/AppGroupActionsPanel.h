#pragma once

#include "dock/cells/AppGroupActionsPanelSource.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;
class PanelCoordinator;

// What an app group offers on a right click: show its contents, open every member, ungroup it back into the
// dock, or remove it. Ungrouping and removal ask first while confirmDockItemRemoval is on; opening two or more
// members always asks. Every action that completes closes the panel.
class AppGroupActionsPanel : public QWidget {
    Q_OBJECT
public:
    using Inputs = AppGroupActionsPanelSource;
    using AlertRunner = AppGroupActionsPanelSource::AlertRunner;
    static constexpr double showContentsDelay = 0.2; // seconds after the panel closed
    static constexpr int firstButtonResponse = 1000;

    AppGroupActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    // Registers the panel's content with the host under AppGroupActionsPanelSource::panelKind.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform);

    // How alerts are shown where a panel is given no runner: the application installs its modal helper;
    // without one the alert runs its own loop.
    static void setAlertRunner(AlertRunner runner);
    static AlertRunner alertRunner();

    // Where a member opens from: its entry's path, the link, the folder or file; none when it cannot open.
    static std::optional<QString> launchURL(const platform::Platform& platform, const DockItem& member);
    static std::vector<DockItem> launchableItems(const platform::Platform& platform,
                                                 const std::vector<DockItem>& items);

    const Inputs& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

    void showContents();
    void openAll();
    void ungroup();
    void removeGroup();

private:
    // Answers with the first button (firstButtonResponse) or anything else.
    int runAlert(const QString& message, const QString& informative, const QString& confirm, const QString& cancel);
    bool confirmBulkLaunch(int count);
    // Asks first while confirmDockItemRemoval is on (`message` formatted with the group's name); true to go on.
    bool confirmRemoval(const char* message, const QString& informative, const QString& confirm);
    void open(const DockItem& member);

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DockItem> m_launchable;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
