#pragma once

#include "dock/cells/NativeDockMenuSectionView.h"
#include "kit/PanelSpacingMetrics.h"
#include "panels/previews/DesktopSpace.h"
#include "platform/RunningApp.h"
#include "services/window/NativeDockMenuLayout.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class ChildPanelRow;

// The app action panel's "Move Windows to Desktop" row: a child panel with one row per desktop, and the app's
// native desktop-assignment section when there is one. Shows nothing when it has neither.
class AppMoveToDesktopRow : public QWidget {
    Q_OBJECT
public:
    using Perform = NativeDockMenuSectionView::Perform;

    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        std::optional<platform::RunningApp> runningApp;
        bool canMoveWindows = false;
        std::optional<NativeDockMenuLayout::Section> assignTo;
        int childPanelDepth = 0;
        Perform perform;
        std::function<void()> onDismiss;
        // Loaded once by the panel that makes the row (DesktopSpace::loadAll).
        QList<DesktopSpace> desktops;
    };

    AppMoveToDesktopRow(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    // The desktops to offer: none without an app, when moving is not allowed, or with fewer than two.
    QList<DesktopSpace> availableDesktops() const;
    QString rowTitle() const;
    // Null when the row shows nothing.
    ChildPanelRow* childPanelRow() const { return m_row; }

    // Moves the app's windows that are neither minimized nor full screen to the desktop, one after the other on
    // the main thread after this returns, and closes the panel at once.
    static void moveWindows(platform::Platform& platform, const std::optional<platform::RunningApp>& app,
                            const DesktopSpace& desktop, const std::function<void()>& onDismiss);

private:
    platform::Platform& m_platform;
    Inputs m_inputs;
    ChildPanelRow* m_row = nullptr;
};

} // namespace quayline
