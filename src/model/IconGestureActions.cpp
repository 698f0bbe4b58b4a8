/*
 * Carries out the action chosen for a gesture on an app's icon. perform() picks the branch; simple
 * actions go straight to the platform's workspace, while window work, Exposé and the reopening
 * step of a relaunch are queued to run after the current event. Much of the work goes through
 * optional callbacks in m_services, which are tested before use, so an absent one makes its step
 * do nothing. Delayed work holds a plain `this` and relies on m_lifetime to be skipped once the
 * object is gone.
 */
#include "model/IconGestureActions.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>

namespace quayline {

using platform::RunningApp;

IconGestureActions::IconGestureActions(platform::Platform& platform, Services services)
    : m_platform(platform)
    , m_services(std::move(services)) {}

IconGestureActions::~IconGestureActions() = default;

// Queues the work on the application's event loop, even when called from the main thread. Without
// an application object the work is dropped.
void IconGestureActions::onMainLater(std::function<void()> work) {
    QObject* application = QCoreApplication::instance();
    if (!application) return;
    // A weak reference does not keep the token alive: once this object is destroyed, lock() fails
    // and the work, which uses `this`, is not run.
    std::weak_ptr<int> alive = m_lifetime;
    QMetaObject::invokeMethod(
        application,
        [alive, work = std::move(work)] {
            if (alive.lock()) work();
        },
        Qt::QueuedConnection);
}

// The same lifetime check as in onMainLater, with a delay in seconds: 0.1 becomes 100,000,000
// nanoseconds.
void IconGestureActions::afterDelay(double seconds, std::function<void()> work) {
    std::weak_ptr<int> alive = m_lifetime;
    m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)),
        [alive, work = std::move(work)] {
            if (alive.lock()) work();
        });
}

void IconGestureActions::perform(IconGestureAction action, const RunningApp& app,
                                 const std::function<void()>& showWindowPreviews) {
    platform::Workspace& workspace = m_platform.workspace();
    switch (action) {
    case IconGestureAction::none:
        return;
    case IconGestureAction::quit:
        // Stashed windows go back first, or they would stay off screen in the next session.
        if (m_services.restoreStashedWindows) m_services.restoreStashedWindows(app.pid);
        workspace.terminate(app.pid);
        return;
    case IconGestureAction::forceQuit:
        workspace.forceTerminate(app.pid);
        return;
    case IconGestureAction::hide: {
        // The caller's copy of the app may be out of date, so the hidden state is asked for again;
        // the copy serves only when the workspace no longer knows the pid.
        const std::optional<RunningApp> current = workspace.runningApplication(app.pid);
        if (current.value_or(app).isHidden)
            workspace.unhide(app.pid);
        else
            workspace.hide(app.pid);
        return;
    }
    case IconGestureAction::minimizeAll:
        onMainLater([this, app] { toggleMinimizeAll(app); });
        return;
    case IconGestureAction::closeAll:
        onMainLater([this, app] { closeAllWindows(app); });
        return;
    case IconGestureAction::newWindow:
        // The service is preferred; without it, the app is activated and sent the new-window key
        // instead.
        if (m_services.openNewWindow) {
            m_services.openNewWindow(app);
            return;
        }
        workspace.activate(app.pid);
        // Sent to the app's own process, so it reaches the app even before it comes to the front.
        if (m_services.postKeyToProcess) m_services.postKeyToProcess(app.pid, newWindowKeyCode, commandModifierFlag);
        return;
    case IconGestureAction::showWindowPreviews:
        if (showWindowPreviews) showWindowPreviews();
        return;
    case IconGestureAction::showInFinder:
        revealApplication(app);
        return;
    case IconGestureAction::relaunch:
        relaunch(app);
        return;
    case IconGestureAction::showExpose:
        triggerExpose(app);
        return;
    }
}

void IconGestureActions::toggleMinimizeAll(const RunningApp& app) {
    if (!m_services.windows) return;
    const std::vector<GestureWindow> windows = m_services.windows(app);
    // If the check is not available, the windows count as not all minimized, so the gesture
    // minimizes them.
    const bool allMinimized = m_services.allWindowsMinimized && m_services.allWindowsMinimized(app);
    if (allMinimized) {
        if (m_services.restoreAll) m_services.restoreAll(windows);
    } else if (m_services.minimizeAll) {
        m_services.minimizeAll(windows);
    }
}

void IconGestureActions::closeAllWindows(const RunningApp& app) {
    if (!m_services.windows || !m_services.close) return;
    for (const GestureWindow& window : m_services.windows(app))
        m_services.close(window); // one that refuses is skipped
}

// Space, screen and windows are read now and the move is queued, so the windows go to the space
// that was current at the gesture even if the user switches in between. Minimized and fullscreen
// windows stay where they are.
void IconGestureActions::gatherWindowsToCurrentSpace(const RunningApp& app) {
    const std::optional<qint64> space = m_services.currentSpaceID ? m_services.currentSpaceID() : std::nullopt;
    const std::optional<QString> screen = m_services.screenUnderMouse ? m_services.screenUnderMouse() : std::nullopt;
    std::vector<GestureWindow> usable;
    if (m_services.windows)
        for (const GestureWindow& window : m_services.windows(app))
            if (!window.isMinimized && !window.isFullscreen) usable.push_back(window);
    // Without a usable window or a known space nothing happens, and the app is not activated
    // either.
    if (usable.empty() || !space) return;
    onMainLater([this, usable, screen, space, app] { moveWindowsToSpace(usable, screen, *space, true, app); });
}

void IconGestureActions::moveWindowsToSpace(const std::vector<GestureWindow>& windows,
                                            const std::optional<QString>& screen, qint64 spaceID, bool activate,
                                            const RunningApp& app) {
    for (const GestureWindow& window : windows) {
        // A window that cannot move does not keep the others where they are.
        if (screen) {
            if (m_services.moveWindowAndReposition) m_services.moveWindowAndReposition(window, spaceID, *screen);
        } else if (m_services.moveWindow) {
            m_services.moveWindow(window, spaceID);
        }
    }
    // Activation comes last, after a move has been tried for each window.
    if (activate) m_platform.workspace().activate(app.pid);
}

void IconGestureActions::revealApplication(const RunningApp& app) {
    const std::optional<platform::InstalledApplication> installed =
        m_platform.fileViewer().applicationWithIdentifier(app.bundleIdentifier);
    if (!installed || installed->path.isEmpty() || !m_services.revealInFileManager) return;
    m_services.revealInFileManager(QUrl::fromLocalFile(installed->path));
}

// Ends the app and opens it again in steps: reopenAfterTermination looks once on the next turn of
// the event loop, then waitForTermination checks at intervals. The path is tested before
// terminate(), as the app could not be brought back without it.
void IconGestureActions::relaunch(const RunningApp& app) {
    if (app.bundlePath.isEmpty()) return; // nothing to open again: leave the app running
    if (m_services.restoreStashedWindows) m_services.restoreStashedWindows(app.pid);
    m_platform.workspace().terminate(app.pid);
    const QString path = app.bundlePath;
    onMainLater([this, app, path] { reopenAfterTermination(app, path); });
}

void IconGestureActions::reopenAfterTermination(const RunningApp& app, const QString& applicationPath) {
    if (hasTerminated(app)) {
        openApplication(applicationPath);
        return;
    }
    waitForTermination(app, applicationPath, 0);
}

void IconGestureActions::waitForTermination(RunningApp app, QString applicationPath, int counter) {
    afterDelay(0.1, [this, app, applicationPath, counter] {
        // The last check opens the app whether or not it has ended.
        if (counter == reopenWaitLimit - 1 || hasTerminated(app)) {
            openApplication(applicationPath);
            return;
        }
        waitForTermination(app, applicationPath, counter + 1);
    });
}

// With instance id 7 remembered and 9 now found under the same pid, the old app has ended. A
// remembered id of 0 cannot be compared, so then only a missing entry or isTerminated counts.
bool IconGestureActions::hasTerminated(const RunningApp& app) const {
    const std::optional<RunningApp> current = m_platform.workspace().runningApplication(app.pid);
    // A new app under a reused pid counts as the old one having ended.
    return !current || current->isTerminated || (app.instanceId != 0 && current->instanceId != app.instanceId);
}

void IconGestureActions::openApplication(const QString& applicationPath) {
    platform::LaunchRequest request;
    request.bundlePath = applicationPath;
    m_platform.workspace().launchApplication(request, [](const platform::LaunchResult&) {});
}

// No value means the request was never made, for lack of an identifier or of the service;
// otherwise the service's own answer is passed on.
std::optional<bool> IconGestureActions::showExpose(const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty() || !m_services.showExposeOnDockTile) return std::nullopt;
    return m_services.showExposeOnDockTile(bundleIdentifier);
}

// Queues showExpose and ignores its answer, so a gesture gets no word of whether it worked.
void IconGestureActions::triggerExpose(const RunningApp& app) {
    if (app.bundleIdentifier.isEmpty()) return;
    const QString bundleIdentifier = app.bundleIdentifier;
    onMainLater([this, bundleIdentifier] { showExpose(bundleIdentifier); });
}

} // namespace quayline
