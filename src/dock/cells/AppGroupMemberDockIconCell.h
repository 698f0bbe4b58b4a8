#pragma once

#include "dock/bar/DockNode.h"
#include "dock/cells/AppCellInputs.h"
#include "dock/cells/AppIconActionsPanelPresentation.h"
#include "dock/cells/AppStateReaders.h"
#include "dock/cells/OptimisticLaunchGate.h"
#include "dock/icon/DockIcon.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "platform/Scheduler.h"
#include "settings/store/DockPosition.h"
#include "settings/store/IconGestureAction.h"
#include "settings/store/RunningAppIndicatorStyle.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {
class AppWindowState;
class Paneforge;
} // namespace paneforge

namespace quayline {

class AppActionsRightClick;
class AppIconActionsPanelModifier;
class DockHoverStatusState;
class IconGestureActions;
class KeyboardInputRouter;
class MagnificationCoordinator;
class PanelCoordinator;
class QuaylineService;

// One member app inside a group's fan-out: a compact dock icon with its state, window count and badge. A click
// runs the fan-out's action (showing launching at once while the app is not yet running), a middle click the
// configured gesture, a right click the app's actions with "Remove from Group". Hovering publishes the member's
// name to the group's title and warms the app's menus.
class AppGroupMemberDockIconCell final : public DockNode {
public:
    static constexpr double longPressDelay = 0.45;        // seconds
    static constexpr double hoverIntentEntryDelay = 0.16; // seconds, with a hover-intent coordinator

    struct Inputs : AppCellInputs {
        DockItem item;
        QString groupID;
        double cellWidth = 40;
        double cellHeight = 40;
        RunningAppIndicatorStyle indicatorStyle = RunningAppIndicatorStyle::dot;
        double iconInsetPadding = 0;
        bool enhancedRunningIndicators = false;
        bool showSingleWindowDot = false;
        bool focusedAppHandleBar = false;
        double cardBackgroundOpacity = 1;
        DockHoverStatusState* hoverState = nullptr;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        IconGestureAction middleClickAction = IconGestureAction::none;
        bool showsTooltip = true;
        bool allowsRemoveFromGroupAction = true;
        std::optional<AppIconActionsPanelPresentation> actionsPanelPresentation;
        std::function<void()> onAction;
        std::function<void()> onRemoveFromGroup;
        // The panel host of the actions panel; the shared one when null.
        PanelCoordinator* panels = nullptr;
    };

    AppGroupMemberDockIconCell(platform::Platform& platform, Inputs inputs);
    ~AppGroupMemberDockIconCell() override;

    // "group-member-", the group's id, "-" and the app state's id.
    static QString cellIdentifier(const QString& groupID, const QString& stateID);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    DockIcon* icon() const { return m_icon; }
    DockIcon::Kind iconState() const;
    const WindowStateSnapshot& windowSnapshot() const { return m_windowSnapshot; }
    bool isOptimisticallyLaunching() const { return m_optimisticLaunch->isLaunching(); }
    bool isHovered() const { return m_isHovered; }
    // The actions panel, when there is a keyboard input router.
    AppIconActionsPanelModifier* actionsPanel() const;

    void handleTap();

private:
    DockIcon::Inputs iconInputs();
    void refresh();
    // Points the readers at the current app and facade.
    void syncReaders();
    void activateHover();
    void deactivateHover();
    void placeIcon();
    paneforge::Paneforge* facade() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
    AppActionsRightClick* m_rightClick = nullptr; // owned by the icon
    std::unique_ptr<IconGestureActions> m_gestureActions;
    bool m_isFocused = false;
    bool m_isLaunching = false;
    bool m_isHovered = false;
    bool m_building = false;
    WindowStateSnapshot m_windowSnapshot;
    std::unique_ptr<OptimisticLaunchGate> m_optimisticLaunch;
    std::unique_ptr<AppStateReaders> m_readers;
    QObject m_connections; // last: its connections go before the rest of the cell
};

} // namespace quayline
