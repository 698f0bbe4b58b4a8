#pragma once

#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "settings/store/DockPosition.h"
#include "settings/store/IconGestureAction.h"
#include "settings/store/RunningAppIndicatorStyle.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Platform;
struct RunningApp;
} // namespace platform

namespace paneforge {
class Paneforge;
}

namespace quayline {

class AppGroupHoverTitle;
class PanelLayout;
class AppGroupMemberDockIconCell;
class DockHoverStatusState;
class DockNode;
class KeyboardInputRouter;
class PanelCoordinator;
class QuaylineService;

// The fan-out's member grid: cells of 40 points 8 apart, up to 8 columns, 6 rows shown, inset by 4.
struct AppGroupFanOutGridMetrics : AdaptiveDockItemGridMetrics {
    AppGroupFanOutGridMetrics()
        : AdaptiveDockItemGridMetrics{40, 40, 8, 8, 6, 4} {}
};

// The panel content of an app group opened from its dock icon: a title naming the group and the member under
// the pointer (or the frontmost member app), over a grid of the members. App members are full member cells;
// folders, files and links are plain cells. Opening a member closes the panel; removing one closes it at once
// and rewrites the stored group.
class AppGroupFanOutView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        DockItem groupItem;
        std::vector<DockItem> items; // display order
        DockItemIconMetrics iconMetrics;
        double adornmentTextSize = 12;
        double iconSpacing = 8;
        QString profileId;
        SharedDockConfiguration dockConfig;
        QuaylineService* quaylineService = nullptr;
        KeyboardInputRouter* keyboardInputRouter = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        RunningAppIndicatorStyle indicatorStyle = RunningAppIndicatorStyle::dot;
        double iconInsetPadding = 0;
        bool enhancedRunningIndicators = false;
        bool showSingleWindowDot = false;
        bool focusedAppHandleBar = false;
        double cardBackgroundOpacity = 1;
        IconGestureAction middleClickAction = IconGestureAction::none;
        std::function<void()> onDismiss;
        // Where running members and the frontmost app are read; the shared facade when null.
        paneforge::Paneforge* paneforge = nullptr;
        // Opens a member that is no app (apps are launched or activated through the workspace).
        std::function<void(const DockItem&)> openItem;
        // The panel host; the shared one when null.
        PanelCoordinator* panels = nullptr;
    };

    AppGroupFanOutView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~AppGroupFanOutView() override;

    // Read from fanOutIconSize and the dock's icon spacing at each call.
    static AppGroupFanOutGridMetrics gridMetrics(double iconSpacing);
    // The title-to-grid spacing: the icon spacing kept within 6 … 8.
    static double stackSpacing(double iconSpacing);
    // The panel's width and widest width for `count` members.
    static std::pair<double, double> panelWidths(const AppGroupFanOutGridMetrics& metrics, int count);

    const Inputs& inputs() const { return m_inputs; }
    // A new member list from the group cell while the panel is open; the same list changes nothing.
    void setItems(std::vector<DockItem> items);
    const std::vector<DockItem>& shownItems() const { return m_visibleItems; }

    DockHoverStatusState& hoverState() const { return *m_hoverState; }
    AppGroupHoverTitle* title() const { return m_title; }
    // The first shown app member whose running app is the active one.
    std::optional<DockItem> focusedMember() const;
    // The cell of a member, by its item id; null when none.
    DockNode* cellForMember(const QString& itemID) const;
    AppGroupMemberDockIconCell* memberCell(const QString& itemID) const;
    // The grid of the member cells, which scrolls past its shown rows.
    AdaptiveDockItemGrid* memberGrid() const;
    // A member's cell in this view's coordinates; empty when none.
    QRectF memberRect(const QString& itemID) const;
    // The running app of a member: the lowest pid of the tracked apps with its key.
    std::optional<platform::RunningApp> runningApplication(const DockItem& member) const;
    DockAppState memberState(const DockItem& member) const;

    void openMember(const DockItem& member);
    void removeFromGroup(const DockItem& member);

private:
    class Grid;

    void rebuild();
    paneforge::Paneforge* facade() const;
    PanelCoordinator* panels() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DockItem> m_visibleItems;
    DockHoverStatusState* m_hoverState = nullptr; // a child; outlives the cells, which clear it when they go
    AppGroupHoverTitle* m_title = nullptr;
    Grid* m_grid = nullptr;
    PanelLayout* m_layout = nullptr;
};

} // namespace quayline
