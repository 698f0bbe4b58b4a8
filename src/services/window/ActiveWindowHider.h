#pragma once

#include "paneforge/tracking/CapturedWindow.h"
#include "platform/RunningApp.h"
#include "services/window/HideFailure.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace platform {
class Platform;
}

namespace paneforge {
struct ProcessEvent;
}

namespace quayline {

// Takes the frontmost app's focused window off screen into a private stash space and gives it back when the
// app is activated, at quit, or (through "stashedWindowIDs") at the next start-up. Where the desktop has no
// stash (x11) every hide fails with stashUnavailable. Main thread; a QObject only so that queued work can
// hold it weakly.
class ActiveWindowHider : public QObject {
    Q_OBJECT
public:
    // Runs the start-up recovery.
    explicit ActiveWindowHider(platform::Platform& platform);
    ~ActiveWindowHider() override;

    // Stashes the focused window of the frontmost app and returns its record as it was; throws HideFailure.
    paneforge::CapturedWindow hideActiveWindows();
    // The stashed windows of the process, in stash order.
    QList<quint32> hiddenWindowIDs(pid_t pid) const;
    // Gives back every window stashed from the process.
    void restoreHiddenWindows(pid_t pid);
    // Gives back every stashed window and drops the stash space; at shutdown.
    void restoreAll();

    // Without an instance. Moves the window to the current desktop; a failure is logged only.
    static void restoreWindow(platform::Platform& platform, quint32 windowID);
    // Every window of the process that belongs to no space, whoever stashed it.
    static void restoreWindows(platform::Platform& platform, pid_t pid);
    // Gives back the windows a run that did not restore them left in "stashedWindowIDs".
    static void recoverStashedWindows(platform::Platform& platform);
    // Whether the window belongs to an ordinary desktop (not a full-screen or tiled space).
    static bool isOnDesktopSpace(const platform::Platform& platform, quint32 windowID);

    // After a hide: the next window got the focus and the stash was checked.
    static constexpr double stashCheckDelay = 0.25; // seconds

private:
    struct HiddenWindow {
        quint32 windowID = 0;
        pid_t ownerPID = 0;
    };

    std::optional<std::uint64_t> ensureStashSpace();
    void persistHiddenWindowIDs() const;
    void observeActivationIfNeeded();
    void dropActivationSubscription();
    void handleProcessEvent(const paneforge::ProcessEvent& event);
    void forgetHiddenWindows(pid_t pid);
    void destroyStashSpace();
    void runAfterHideSteps(const platform::RunningApp& app, const paneforge::CapturedWindow& hidden);
    void focusNextWindow(const platform::RunningApp& app, const paneforge::CapturedWindow& hidden,
                         std::function<void()> then);
    void activateNextApplication(pid_t hiddenOwner);
    void verifyStash(quint32 windowID);

    platform::Platform& m_platform;
    QList<HiddenWindow> m_hiddenWindows;
    std::optional<std::uint64_t> m_stashSpaceID;
    std::optional<QMetaObject::Connection> m_activationConnection;
};

} // namespace quayline
