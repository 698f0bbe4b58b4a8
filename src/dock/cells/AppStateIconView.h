#pragma once

#include "dock/DockSettings.h"
#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "platform/Displays.h"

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

class DockExpansionController;
class DockNavController;
class DockScrollRouter;
class AppActionsRightClick;
class DockSelectionState;
class IconGestureActions;
class KeyboardInputRouter;
class QuaylineService;

// The cell of one app, pinned or running: its icon with card and running indicator.
class AppStateIconView final : public DockItemCell {
public:
    struct Inputs {
        DockAppState state;
        double iconSize = 48;
        double adornmentTextSize = 0;
        double cardRadius = 0;
        int keyboardIndex = 0;
        std::optional<int> pinnedIndex;
        DockNavController* navController = nullptr;
        QuaylineService* quaylineService = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        DockSelectionState* dockSelectionState = nullptr;
        bool hoverToActivate = false;
        bool showWindowTitleLabels = false;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        QString idScope;
        // The inputs that take the setting of the same name.
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot and frame key ("a-0"); the item's id when empty.
        QString slotID;
        DockIcon::Environment environment;
        // Where the windows, the launching apps and the frontmost app are read; the shared facade when null.
        paneforge::Paneforge* paneforge = nullptr;
        // Opens a pinned app that is not running; the workspace launches it by its entry when empty.
        std::function<void(const DockItem&)> openItem;
        // The right-click action panel: shown on the panel screen, for the profile with that configuration.
        std::optional<platform::DisplayInfo> panelScreen;
        QString profileId;
        DockConfiguration dockConfig;
        KeyboardInputRouter* keyboardInputRouter = nullptr;
    };

    AppStateIconView(platform::Platform& platform, Inputs inputs);
    ~AppStateIconView() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    bool isRunning() const { return m_inputs.state.runningApp.has_value(); }
    DockIcon* icon() const override { return m_icon; }

    // Starts a pinned app through the workspace: by its desktop-file id, else by the entry it was pinned from.
    static void launchPinnedApp(platform::Platform& platform, const DockItem& item);

private:
    DockIcon::Inputs iconInputs() const;
    paneforge::Paneforge* facade() const;
    // Follows the frontmost app, the launching apps and this app's windows, which change without a rebuild.
    void watchFacade();
    void refreshIcon();

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
    void syncActionsPanel(const DockIcon::Inputs& icon);

    std::unique_ptr<IconGestureActions> m_gestureActions;
    AppActionsRightClick* m_rightClick = nullptr; // owned by the icon
    QString m_rightClickKey;
    DockConfiguration m_rightClickConfig;
    QPointer<paneforge::Paneforge> m_watchedFacade;
    QPointer<paneforge::AppWindowState> m_watchedWindows;
    QObject m_connections; // last: its connections go before the rest of the cell
};

} // namespace quayline
