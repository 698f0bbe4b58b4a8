#pragma once

#include "dock/bar/DockNode.h"
#include "dock/cells/PagedDockControl.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DockIconHoverState.h"
#include "model/DockProfile.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/ProfileButtonMode.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class FileTrayState;
class QuaylineService;
class DockFrameRegistry;
class DockFrameStore;
class DockNavController;
class DockProfileManager;
class DockScrollRouter;
class PanelCoordinator;
class UpdateNotificationDot;

// The button first in a bar's leading section that shows the display's dock profile: the paged dock control
// over the enabled profiles, with the update dot at its top trailing corner. Scrolling over it and the
// keyboard's profile cycling (on the dock under the pointer) switch this display's profile, with
// wrap-around; a click opens or closes the control panel drawer (or runs the action the bar hands it).
class DockProfileButton : public DockNode {
public:
    struct Inputs {
        std::optional<DockProfile> activeProfile;
        DockExpansionController* expansionController = nullptr;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        double cardRadius = 0;
        double dockBackgroundRadius = 14;
        bool sizeBarsInsideDockContainer = false;
        QPointer<const DockFrameStore> dockFrameStore; // the bar's, which may go before the bar
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        bool compactProfileButton = true;
        ProfileButtonMode profileButtonMode = ProfileButtonMode::panel;
        bool showProfileButtonIndicator = false;
        double contentsScaleBoost = 1;
        QString iconId = QStringLiteral("profileButton");
        std::function<void()> onTap; // replaces the drawer toggle when set
        // The display's stable identifier and the manager of its profiles (the shared one when null).
        QString screenIdentifier;
        QPointer<DockProfileManager> profileManager;
        DockNavController* keyboardNavController = nullptr; // its profile cycling steps to the next profile
        DockScrollRouter* scrollRouter = nullptr;           // scrolling over the button pages through it
        std::optional<platform::DisplayInfo> panelScreen;
        DockFrameRegistry* frameRegistry = nullptr;
        PanelCoordinator* panels = nullptr; // the shared host when null
        // Handed to the drawer the button opens.
        QuaylineService* quaylineService = nullptr;
        FileTrayState* fileTrayState = nullptr;
        // The bar root's coordinates to the frame registry window's; identity when empty.
        std::function<QPointF(const QPointF&)> rootToWindow;
    };

    // Points of scrolling per profile.
    static constexpr double pixelsPerItem = 35;
    static constexpr double dotPadding = 2;

    DockProfileButton(platform::Platform& platform, Inputs inputs);
    ~DockProfileButton() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // Along the dock: 0.55 × the icon size when compact, the icon size otherwise; the icon size across.
    static QSizeF sizeFor(const Inputs& inputs);
    bool isHovered() const { return m_hoverState.isHovered(); }
    const DockIconHoverState& hoverState() const { return m_hoverState; }
    PagedDockControl& control() const { return *m_control; }
    UpdateNotificationDot& updateDot() const { return *m_dot; }

    // The enabled profiles in stored order, and where the profile the bar was built with stands among them (0
    // when it is not there).
    // The enabled profiles, valid until the next change of the profiles.
    std::vector<const DockProfile*> profileItems() const;
    int activeIndex() const;
    // Where the profile the display shows now (by the live mapping) stands among the enabled ones; 0 when absent.
    int currentProfileIndex() const;
    // Maps the display to the enabled profile at `index` (out of range, or the one it shows: nothing written).
    void commitProfile(int index);
    // The click: closes the drawer when it is open, else opens it anchored at the button.
    void togglePanel();
    bool isPanelOpen() const { return m_isPanelOpen; }
    // The drawer's open state, also for a drawer the dock opened from the shortcut.
    void setPanelOpen(bool open);
    // Registers the button's frame, which the drawer anchors to; the bar calls it after layout.
    void captureFrame();

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    DockProfileManager* manager() const;
    PanelCoordinator* panels() const;
    // Maps the display to the profile at `index`; true when that changed the mapping.
    bool writeProfile(int index);
    void openDrawer();
    void followCycling();
    void syncControl();
    PagedDockControl::Inputs controlInputs();
    void placeDot();

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIconHoverState m_hoverState;
    bool m_isPanelOpen = false;
    PagedDockControl* m_control = nullptr;
    UpdateNotificationDot* m_dot = nullptr;
    QObject m_connections;
    QMetaObject::Connection m_cycleConnection;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
