#pragma once

#include "core/MutableBox.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppActionsPanelSource.h"
#include "kit/PanelAlert.h"
#include "services/window/NativeDockMenuModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
struct KeyTapEvent;
} // namespace platform

namespace paneforge {
class AppWindowState;
}

namespace quayline {

class AppMoveToDesktopRow;
class AppPinActionsSection;
class ChildPanelRow;
class DangerCapsuleButton;
class DrawerActionRow;
class IconGestureActions;
class MenuCommandListSection;
class MenuCommandsModel;
class PanelCoordinator;
class PerWindowList;
struct NativeDockMenuItem;

// The panel a right click on an app's dock icon opens: the app's mirrored Dock menu, its pin actions (behind
// "Options" for a running app in the native style), the icon's own actions and, while the app runs, its window
// actions, its menu commands, its windows and the quit actions. While shown it holds the keyboard at panel
// priority: bound preview keys act on the window row under the pointer.
class AppActionsPanel : public QWidget {
    Q_OBJECT
public:
    using HoveredWindow = std::optional<quint32>;
    static constexpr int relaunchKeepAliveSeconds = 7; // the gesture actions' 5-second wait and the reopen

    AppActionsPanel(platform::Platform& platform, AppActionsPanelSource source, QWidget* parent = nullptr);
    ~AppActionsPanel() override;

    const AppActionsPanelSource& inputs() const { return m_inputs; }
    // The extra actions' rows, in order.
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    // Null for an app that is not running.
    AppMoveToDesktopRow* moveToDesktopRow() const { return m_moveToDesktopRow; }
    // The titles of the rows of the app actions section, in order; empty for an app that is not running.
    QStringList appActionTitles() const;
    QStringList quitTitles() const;
    // The row of the app actions or quit section with that title; null when none shows.
    DrawerActionRow* actionRow(const QString& title) const;
    ChildPanelRow* optionsRow() const { return m_optionsRow; }
    // The pin actions at the top of the panel; null when they stand behind "Options" or the panel is gone.
    AppPinActionsSection* pinActionsSection() const { return m_pinActions; }
    // Null without a "Windows" section.
    PerWindowList* windowList() const { return m_windowList; }
    DangerCapsuleButton* forceButton() const { return m_forceButton; }
    // Where the app's menu commands go (their list and browser); null without a process identifier.
    QWidget* menuCommandsSlot() const { return m_menuCommandsSlot; }
    // The app's menu-bar commands; null without the menu-bar service.
    MenuCommandsModel* commands() const { return m_commands.get(); }
    // Null outside the slot.
    MenuCommandListSection* commandList() const { return m_commandList; }
    ChildPanelRow* browseCommandsRow() const { return m_browseCommandsRow; }
    // The chords the panel may take from the app in front: its menu shortcuts and the bound preview keys.
    QList<platform::KeyChord> interceptedKeys() const;
    NativeDockMenuModel& nativeDockMenu() { return m_nativeDockMenu; }
    PanelOptionKeyState& optionKey() { return m_optionKey; }
    const std::optional<bool>& foundDockTile() const { return m_foundDockTile; }
    const HoveredWindow& hoveredWindowId() const { return m_hoveredWindowId; }
    HoveredWindow keyHoveredWindowId() const { return m_keyHoveredWindowId->value; }
    bool holdsKeyRegistration() const { return m_keyRegistration && !m_keyRegistration->isCancelled(); }
    // Whether the panel uses the native layout for a running app (pin actions behind "Options").
    bool showsOptionsRow() const;

    // What the rows do.
    void hideOrUnhide();
    void minimizeOrRestoreAll();
    void bringAllWindowsHere();
    void showExpose();
    void closeAllWindows();
    void relaunch();
    void quit();
    void forceQuit();
    void performNativeItem(const NativeDockMenuItem& item);
    // The panel's key handler; true when the key was taken.
    bool handleKey(const platform::KeyTapEvent& event);

    // Registers the panel's content with the host under AppActionsPanelSource::panelKind. `mediaService` stands in
    // for a source that names none.
    static void registerWith(PanelCoordinator& host, platform::Platform& platform,
                             MediaServiceProtocol* mediaService = nullptr);

private:
    struct WindowFlags {
        bool hasWindows = false;
        bool allMinimized = false;
        bool allOwnerHidden = false;
        bool operator==(const WindowFlags&) const = default;
    };

    paneforge::AppWindowState* windowState() const;
    WindowFlags currentWindowFlags() const;
    void rebuild();
    void refreshIfChanged();
    QWidget* makePinActions();
    QWidget* makeAppActionsSection(const WindowFlags& flags, const PanelSpacingMetrics& rowMetrics);
    QWidget* makeWindowsSection(const PanelSpacingMetrics& rowMetrics);
    QWidget* makeQuitSection(const PanelSpacingMetrics& rowMetrics);
    bool showsExposeRow() const;
    void startNativeDockMenu();
    void lookUpDockTile();
    void registerKeys();
    void publishInterceptedKeys();
    bool handleMenuShortcut(const platform::KeyTapEvent& event);
    QWidget* makeMenuCommands(const PanelSpacingMetrics& rowMetrics);
    void dismiss() const;

    platform::Platform& m_platform;
    AppActionsPanelSource m_inputs;
    std::shared_ptr<IconGestureActions> m_gestures;
    NativeDockMenuModel m_nativeDockMenu;
    PanelOptionKeyState m_optionKey;
    std::optional<bool> m_foundDockTile;
    HoveredWindow m_hoveredWindowId;
    std::shared_ptr<MutableBox<HoveredWindow>> m_keyHoveredWindowId = std::make_shared<MutableBox<HoveredWindow>>();
    std::unique_ptr<MenuCommandsModel> m_commands;
    QSet<QString> m_shownPinnedTitles;
    std::unique_ptr<KeyboardInputRouter::Registration> m_keyRegistration;
    QPointer<KeyboardInputRouter> m_interceptingRouter;
    QPointer<paneforge::AppWindowState> m_windowState;
    WindowFlags m_shownFlags;
    QList<qint64> m_shownWindowIds;
    QStringList m_shownWindowTitles;

    QWidget* m_body = nullptr;
    std::vector<DrawerActionRow*> m_rows;
    std::vector<DrawerActionRow*> m_appActionRows;
    QStringList m_appActionTitles;
    std::vector<DrawerActionRow*> m_quitRows;
    AppMoveToDesktopRow* m_moveToDesktopRow = nullptr;
    ChildPanelRow* m_optionsRow = nullptr;
    AppPinActionsSection* m_pinActions = nullptr;
    PerWindowList* m_windowList = nullptr;
    DangerCapsuleButton* m_forceButton = nullptr;
    QWidget* m_menuCommandsSlot = nullptr;
    MenuCommandListSection* m_commandList = nullptr;
    ChildPanelRow* m_browseCommandsRow = nullptr;
};

} // namespace quayline
