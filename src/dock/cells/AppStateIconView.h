#pragma once

#include "dock/DockSettings.h"
#include "dock/cells/AppCellInputs.h"
#include "dock/cells/AppStateReaders.h"
#include "dock/cells/ClickActionFlight.h"
#include "dock/cells/DockItemCell.h"
#include "dock/cells/OptimisticLaunchGate.h"
#include "dock/cells/SharedDockConfiguration.h"
#include "dock/cells/WindowStateReader.h"
#include "dock/cells/WindowStateSnapshot.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/AppearanceAdaptiveIconView.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "platform/Displays.h"

#include <QObject>
#include <QPointer>

#include <chrono>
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

class AppIconHoverGestures;
class AppIconPreviewRequest;
class DockExpansionController;
class DockNavController;
class DockScrollRouter;
class AppActionsRightClick;
class DragToAppDimModifier;
class ClickModifierRecorder;
class DockSelectionState;
class IconGestureActions;
class KeyboardInputRouter;
class PanelCoordinator;
class QuaylineService;

// The cell of one app: a pinned app that is not running, a running app, or one window of an app shown on
// its own (window-bound). It keeps what its app shows current through its state readers (windows and badge,
// frontmost, launching), shows the launching state from the click that launches, and decides what a click
// does. Main thread.
class AppStateIconView final : public DockItemCell {
public:
    // A window-bound icon smaller than this shows no title chip.
    static constexpr double windowTitleChipMinimumIconSize = 40;

    struct Inputs : AppCellInputs {
        double cardRadius = 0;
        std::optional<int> keyboardIndex;
        std::optional<int> pinnedIndex;
        DockNavController* navController = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockScrollRouter* scrollRouter = nullptr;
        DockSelectionState* dockSelectionState = nullptr;
        bool hoverToActivate = false;
        bool showWindowTitleLabels = false;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        QString idScope;
        // The inputs that take the setting of the same name; the stored settings when empty.
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot ("a-0"); the icon id when empty.
        QString slotID;
        DockIcon::Environment environment;
        // The right-click action panel is shown on the panel screen.
        std::optional<platform::DisplayInfo> panelScreen;
    };

    // Where a cell's clicks are written to the debug log, with their details.
    static constexpr const char* logTag = "[AppTap]";
    // How long a restored stashed window waits before it is focused.
    static constexpr std::chrono::milliseconds stashedWindowFocusDelay{120};

    AppStateIconView(platform::Platform& platform, Inputs inputs);
    ~AppStateIconView() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    bool isRunning() const { return m_inputs.state.runningApp.has_value(); }
    DockIcon* icon() const override { return m_icon; }
    bool paintChangesPainter() const override { return false; } // draws nothing of its own
    bool drawsNothingOfItsOwn() const override { return true; }
    AppIconPreviewRequest& previewRequest() const { return *m_previewRequest; }
    AppIconHoverGestures& hoverGestures() const { return *m_hoverGestures; }
    IconGestureActions& gestureActions() const { return *m_gestureActions; }

    // The id the icon's frame, panels, hover deferral and glow tint go by: scope, state id, "-", and the
    // pinned index (the state id again when unpinned).
    QString iconID() const;
    // The id the icon registers its frame under, which its preview and actions panels take: the
    // magnification slot when the bar gave one, else the icon id.
    QString panelID() const;
    DockIcon::Kind iconState() const;
    // The bound window's title, else the app's name; "No Windows" after a fetch found none.
    QString label() const;
    qint64 windowCount() const;
    const WindowStateSnapshot& windowSnapshot() const { return m_windowSnapshot; }
    bool isFocused() const { return m_isFocused; }
    bool isLaunching() const { return m_isLaunching; }
    OptimisticLaunchGate& optimisticLaunch() const { return *m_optimisticLaunch; }
    bool clickActionInFlight() const { return m_clickFlights->isInFlight(); }

    // The click: multi-selection with Command (Super), else launch, reopen, focus, cycle or the click action.
    void handleTap(Qt::KeyboardModifiers modifiers);
    // Undoes what the cell registered and ends the launch gate; also run when the cell goes.
    void tearDown();

    // Seams for the hover, gesture and preview pieces of the cell.
    void setRequestPreviews(std::function<void()> request);
    void setOnHoverActivated(std::function<void()> prefetch);
    void setOnMiddleClick(std::function<void()> click);
    void setNoWindowsTooltip(bool noWindows);
    bool noWindowsTooltip() const { return m_noWindowsTooltip; }

    // Starts a pinned app through the workspace: by its desktop-file id, else by the entry it was pinned
    // from; `done` learns whether the launch was made. Every start of a dock item's app goes this way, so
    // that the launch is announced and followed.
    static void launchPinnedApp(platform::Platform& platform, const DockItem& item,
                                std::function<void(bool)> done = {});

private:
    DockIcon::Inputs iconInputs();
    paneforge::Paneforge* facade() const;
    PanelCoordinator* panels() const;
    const DockSettings& settings() const;
    bool isWindowBound() const { return m_inputs.state.windowID.has_value(); }
    // Points the readers at the current app and facade.
    void syncReaders();
    void refreshIcon();
    void syncActionsPanel(const DockIcon::Inputs& icon);
    // The bar's glow colour for this icon: the first card tint colour, none without one.
    void updateGlowTint();
    void removeGlowTint();
    void beginOptimisticLaunch();
    void openApp(const DockAppState& state);
    // Launches a pinned app that is not running; a launch that could not be made ends the launching look.
    std::function<void(const DockItem&)> launcher() const;
    void hideOwnPanel() const;
    void runClickActionTask(const platform::RunningApp& app, bool singleWindow);

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<AppearanceAdaptiveIconView> m_picture;
    // Where the glow tint was written, so that it is removed from there when the icon or its bar changes.
    QPointer<MagnificationCoordinator> m_glowTintCoordinator;
    QString m_glowTintID;
    DockIcon* m_icon = nullptr;

    std::unique_ptr<IconGestureActions> m_gestureActions;
    // Half opacity while a file drag from another application is over this app.
    std::unique_ptr<DragToAppDimModifier> m_dragToAppDim;
    std::unique_ptr<AppIconPreviewRequest> m_previewRequest;
    std::unique_ptr<AppIconHoverGestures> m_hoverGestures;
    AppActionsRightClick* m_rightClick = nullptr; // owned by the icon
    ClickModifierRecorder* m_modifiers = nullptr; // owned by the icon
    QString m_rightClickKey;
    SharedDockConfiguration m_rightClickConfig;

    WindowStateSnapshot m_windowSnapshot;
    bool m_isFocused = false;
    bool m_isLaunching = false;
    bool m_noWindowsTooltip = false;
    std::unique_ptr<OptimisticLaunchGate> m_optimisticLaunch;
    std::shared_ptr<ClickActionFlight> m_clickFlights;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0); // later work on this cell checks it
    std::function<void()> m_requestPreviews;
    std::function<void()> m_onHoverActivated;
    std::function<void()> m_onMiddleClick;
    bool m_refreshing = false;
    QMetaObject::Connection m_selectionConnection;

    std::unique_ptr<AppStateReaders> m_readers;
    QObject m_connections; // last: its connections go before the rest of the cell
};

} // namespace quayline
