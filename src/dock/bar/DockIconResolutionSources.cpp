/*
 * Gathers what a resolution reads from the window facade, the profiles and this process. The
 * application, minimized window and Handoff lists are taken at once, while an app's windows are
 * looked up through closures only when a cell needs them. The members at the end wrap those
 * closures, so that a source filled without them still answers.
 */
#include "dock/bar/DockIconResolutionSources.h"

#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace quayline {

DockIconResolutionSources DockIconResolutionSources::fromPaneforge(paneforge::Paneforge& paneforge,
                                                                   bool enableHandoff) {
    DockIconResolutionSources sources;
    sources.trackedApplications = paneforge.trackedApplications();
    sources.launchingApplications = paneforge.launchingApplications();
    // The closures may outlive the facade. QPointer turns null when its object is destroyed, and
    // they then report no windows instead of following a dangling pointer.
    const QPointer<paneforge::Paneforge> facade(&paneforge);
    sources.windows = [facade](const platform::RunningApp& app) -> QList<paneforge::CapturedWindow> {
        if (!facade) return {};
        const paneforge::AppWindowState* state = facade->appStateForApplication(app);
        // An app for which the facade has no state counts as one without windows.
        return state ? state->windows() : QList<paneforge::CapturedWindow>();
    };
    sources.hasWindows = [facade](const platform::RunningApp& app) {
        if (!facade) return false;
        const paneforge::AppWindowState* state = facade->appStateForApplication(app);
        return state && state->hasWindows();
    };
    sources.orphanedMinimizedWindows = paneforge.orphanedMinimizedWindows();
    sources.handoffItems = paneforge.handoffItems();
    sources.enableHandoff = enableHandoff;
    sources.ownProcessID = pid_t(QCoreApplication::applicationPid());
    sources.profileManager = DockProfileManager::shared();
    return sources;
}

bool DockIconResolutionSources::isLaunching(const platform::RunningApp& app) const {
    // Matched by pid, not by bundle identifier: a second instance that is starting does not mark
    // the first one as launching.
    return std::any_of(launchingApplications.cbegin(), launchingApplications.cend(),
                       [&](const platform::RunningApp& launching) { return launching.pid == app.pid; });
}

QList<paneforge::CapturedWindow> DockIconResolutionSources::windowsOf(const platform::RunningApp& app) const {
    return windows ? windows(app) : QList<paneforge::CapturedWindow>();
}

bool DockIconResolutionSources::appHasWindows(const platform::RunningApp& app) const {
    // Calling an empty std::function throws, so each closure is tested before use; without
    // hasWindows the answer comes from the window list.
    return hasWindows ? hasWindows(app) : !windowsOf(app).isEmpty();
}

} // namespace quayline
