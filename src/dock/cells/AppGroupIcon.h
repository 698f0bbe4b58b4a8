#pragma once

#include "dock/DockSettings.h"
#include "dock/DockSlideSpring.h"
#include "dock/cells/DockItemCell.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "dock/cells/WindowStateSnapshot.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/AppearanceAdaptiveIconView.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/AppGroupRuntime.h"
#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Displays.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform {
class Platform;
}

namespace paneforge {
class Paneforge;
}

namespace quayline {

class DockKeyboardNavCoordinator;
class DockExpansionController;
class AppGroupBadgeReader;
class DockNavController;
class DockSelectionState;
class KeyboardInputRouter;
class PanelCoordinator;
class QuaylineService;
class RightClickPanelModifier;

// The group's picture without a custom icon: its first four members in a 2 × 2 grid, empty slots clear.
struct AppGroupMiniIcon {
    std::vector<SharedIconImage> images; // display order; only the first four are drawn
    double size = 48;                    // the nominal icon size

    struct Geometry {
        double inset = 0;
        QRectF slots[4];
    };
    static Geometry geometry(const QRectF& offered, double size);
    // The first four members' pictures as the dock draws them, for an icon of `size`.
    static AppGroupMiniIcon forMembers(const platform::Platform& platform, const std::vector<DockItem>& members,
                                       const DockItemIconMetrics& metrics, double size);
    void paint(QPainter& painter, const QRectF& offered) const;
};

// The cell of a pinned app group: the group's picture with its state and the summed badge of its members, and
// the way into the group. A click or a long press toggles the fan-out of its members, a right click opens its
// actions. Resting on it opens nothing: it only shows the hover look and keeps an open fan-out alive.
class AppGroupIcon final : public DockItemCell {
public:
    struct Inputs {
        DockItem item;
        std::vector<DockItem> items; // stored order
        DockItemIconPresentation icon;
        AppGroupRuntime runtime;
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        double adornmentTextSize = 0;
        std::optional<int> keyboardIndex;
        DockNavController* navController = nullptr;
        std::optional<int> pinnedIndex;
        std::function<void()> onRemove;
        DockExpansionController* expansionController = nullptr;
        QuaylineService* quaylineService = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        // The setting as the bar resolved it; the group's own icon never acts on it (see hoverToActivate()).
        bool hoverToActivate = false;
        DockSelectionState* dockSelectionState = nullptr;
        QString profileId;
        SharedDockConfiguration dockConfig;
        bool isPendingGroupDrop = false;
        // Followed while a drag runs, so that the pending-drop overlay needs no rebuild of the bar.
        DockKeyboardNavCoordinator* reorderCoordinator = nullptr;
        // The settings the cell and its panels read (indicators, delays, badges, fan-out).
        std::shared_ptr<const DockSettings> settings;
        DockIcon::Environment environment;
        std::optional<platform::DisplayInfo> panelScreen;
        // Where the frontmost app, running members and windows are read; the shared facade when null.
        paneforge::Paneforge* paneforge = nullptr;
        // Opens a member that is not an app (and a member app, when set); the workspace launches apps otherwise.
        std::function<void(const DockItem&)> openItem;
        // The key input hub of the members' action panels; the navigation controller's when there is one.
        KeyboardInputRouter* keyboardInputRouter = nullptr;
    };

    AppGroupIcon(platform::Platform& platform, Inputs inputs);
    ~AppGroupIcon() override;

    // The group's item id, "-" and the pinned index (the item id again without one): the icon's id, its frame
    // key, the fan-out's panel id and the anchor of its actions panel.
    static QString cellIdentifier(const DockItem& item, std::optional<int> pinnedIndex);
    QString cellIdentifier() const { return cellIdentifier(m_inputs.item, m_inputs.pinnedIndex); }

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    void remove() const;
    DockIcon* icon() const override { return m_icon; }
    bool isPendingGroupDrop() const;
    // The members as the group shows them (open members first).
    std::vector<DockItem> displayedMembers() const;
    DockIcon::Kind iconState() const;
    const GroupBadgeSnapshot& badgeSnapshot() const { return m_badge; }
    bool hasFocusedMember() const { return m_hasFocusedMember; }
    bool isHovered() const { return m_isHovered; }

    // What a click and a long press do; public for the bar's keyboard and for tests.
    void handleClick(Qt::KeyboardModifiers modifiers);
    void toggleFanOut();
    void showFanOut();
    RightClickPanelModifier* rightClick() const { return m_rightClick; }
    // The right-click content: the bulk panel for a selection of several items that includes the group, else
    // the group's actions.
    QWidget* actionsPanelContent(std::function<void()> dismiss);

    // The highlight while a dragged item would join the group: its corner radius and the plus badge's
    // diameter and its offset out of the top-trailing corner.
    struct PendingDropGeometry {
        double cornerRadius = 0;
        double badgeDiameter = 0;
        double badgeOffset = 0;
    };
    static PendingDropGeometry pendingDropGeometry(double iconSize, double cornerRadiusExtra);
    // `shown` runs from 0 (gone) to 1: the highlight fades in and grows from 0.92.
    static void paintPendingDrop(QPainter& painter, const QRectF& area, double iconSize, double cornerRadiusExtra,
                                 const QColor& accent, double shown = 1);
    // How far the highlight is shown now, 0 to 1.
    double pendingDropShown() const;

private:
    class PointerWatch;

    DockIcon::Inputs iconInputs();
    void refreshIcon();
    void follow(DockKeyboardNavCoordinator* coordinator);
    void pendingDropChanged();
    double now() const;
    void watchSources();
    void readBadge();
    void readFocusedMember();
    paneforge::Paneforge* facade() const;
    PanelCoordinator* panels() const;
    const DockSettings& settings() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<AppearanceAdaptiveIconView> m_picture;
    DockIcon* m_icon = nullptr;
    RightClickPanelModifier* m_rightClick = nullptr; // owned by the icon
    PointerWatch* m_pointerWatch = nullptr;          // owned by the icon
    AppGroupMiniIcon m_miniIcon;
    GroupBadgeSnapshot m_badge;
    std::unique_ptr<AppGroupBadgeReader> m_badgeReader;
    bool m_building = false; // the badge reader writes while the cell is set up, without refreshing the icon
    bool m_hasFocusedMember = false;
    bool m_isHovered = false;
    Qt::KeyboardModifiers m_pressModifiers = Qt::NoModifier;
    QPointer<DockKeyboardNavCoordinator> m_followed;
    QMetaObject::Connection m_pendingConnection;
    QPointer<paneforge::Paneforge> m_watchedFacade;
    QPointer<DockSelectionState> m_watchedSelection;
    DockSlideSpring m_pendingDrop{0};
    DockFrameTicker m_ticker;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    QObject m_connections; // last: its connections go before the rest of the cell
};

} // namespace quayline
