#pragma once

#include "platform/RunningApp.h"
#include "settings/store/IconGestureAction.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// One window of an app as the gesture actions see it.
struct GestureWindow {
    quint32 windowID = 0;
    bool isMinimized = false;
    bool isFullscreen = false;

    bool operator==(const GestureWindow&) const = default;
};

// Carries out the gesture actions on a running app. Application requests go to the workspace; the
// window package, the spaces, the window stash, key posting and the file manager live in folders
// above this one and are handed in as services. A service left empty makes its actions do nothing.
// Main thread.
class IconGestureActions {
public:
    struct Services {
        // The app's windows, sorted, and whether it has windows and every one is minimized.
        std::function<std::vector<GestureWindow>(const platform::RunningApp&)> windows;
        std::function<bool(const platform::RunningApp&)> allWindowsMinimized;
        std::function<void(const std::vector<GestureWindow>&)> minimizeAll;
        std::function<void(const std::vector<GestureWindow>&)> restoreAll;
        // False when the window would not close.
        std::function<bool(const GestureWindow&)> close;
        // None when no current space can be found.
        std::function<std::optional<qint64>()> currentSpaceID;
        // The stable identifier of the display under the pointer; none when there is none.
        std::function<std::optional<QString>()> screenUnderMouse;
        std::function<bool(const GestureWindow&, qint64 spaceID)> moveWindow;
        std::function<bool(const GestureWindow&, qint64 spaceID, const QString& screen)> moveWindowAndReposition;
        // Puts back the windows that the active-window hider stashed for the process.
        std::function<void(pid_t)> restoreStashedWindows;
        // Posts a key-down and a key-up with the modifier flags to the process; false when the
        // events could not be made (nothing is posted then).
        std::function<bool(pid_t, quint16 keyCode, quint64 modifierFlags)> postKeyToProcess;
        // The window service's New Window: the app comes forward and is asked for a window. Without it the
        // app is activated and sent the key.
        std::function<void(const platform::RunningApp&)> openNewWindow;
        std::function<void(const QUrl&)> revealInFileManager;
        // Presses the app's tile in the system Dock to show its windows: none without a tile,
        // false when the Dock refused.
        std::function<std::optional<bool>(const QString& bundleIdentifier)> showExposeOnDockTile;
    };

    static constexpr quint16 newWindowKeyCode = 45; // N
    static constexpr quint64 commandModifierFlag = 0x100000;
    static constexpr int reopenWaitLimit = 50; // checks, 0.1 s apart

    IconGestureActions(platform::Platform& platform, Services services);
    ~IconGestureActions();
    IconGestureActions(const IconGestureActions&) = delete;
    IconGestureActions& operator=(const IconGestureActions&) = delete;

    // Returns at once; the window operations and the reopen run later on the main thread.
    void perform(IconGestureAction action, const platform::RunningApp& app,
                 const std::function<void()>& showWindowPreviews = {});

    void toggleMinimizeAll(const platform::RunningApp& app);
    // In list order; a window that will not close is skipped.
    void closeAllWindows(const platform::RunningApp& app);
    void gatherWindowsToCurrentSpace(const platform::RunningApp& app);
    void moveWindowsToSpace(const std::vector<GestureWindow>& windows, const std::optional<QString>& screen,
                            qint64 spaceID, bool activate, const platform::RunningApp& app);
    void revealApplication(const platform::RunningApp& app);
    // Quits the app and opens it again once it has ended, or after about five seconds regardless.
    void relaunch(const platform::RunningApp& app);
    void reopenAfterTermination(const platform::RunningApp& app, const QString& applicationPath);
    std::optional<bool> showExpose(const QString& bundleIdentifier);
    void triggerExpose(const platform::RunningApp& app);

private:
    bool hasTerminated(const platform::RunningApp& app) const;
    void waitForTermination(platform::RunningApp app, QString applicationPath, int counter);
    void openApplication(const QString& applicationPath);
    // Work queued for later is dropped once this object is gone.
    void onMainLater(std::function<void()> work);
    void afterDelay(double seconds, std::function<void()> work);

    platform::Platform& m_platform;
    Services m_services;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace quayline
