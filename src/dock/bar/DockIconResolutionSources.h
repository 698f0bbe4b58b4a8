#pragma once

#include "paneforge/dock/DockHandoffTracker.h"
#include "paneforge/dock/OrphanedWindowTracker.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "platform/RunningApp.h"

#include <QList>

#include <functional>

namespace paneforge {
class Paneforge;
}

namespace quayline {

class DockProfileManager;

// What a resolution of the bar's cells reads besides its inputs: the window package's applications,
// windows, app-less minimized windows and Handoff offers, the profiles and this process. Taken on the
// main thread right before the resolution; tests fill it by hand.
struct DockIconResolutionSources {
    QList<platform::RunningApp> trackedApplications;
    QList<platform::RunningApp> launchingApplications;
    // The app's windows in any order; unset: none.
    std::function<QList<paneforge::CapturedWindow>(const platform::RunningApp&)> windows;
    // Whether the app has a window; unset: whether windows() gives any.
    std::function<bool(const platform::RunningApp&)> hasWindows;
    QList<paneforge::DockMinimizedWindow> orphanedMinimizedWindows;
    QList<paneforge::DockHandoffItem> handoffItems;
    bool enableHandoff = true;
    pid_t ownProcessID = 0; // this application's windows are never app-less
    // Card tints and the Trash stack; none: no tints and the built-in Trash stack.
    const DockProfileManager* profileManager = nullptr;

    // The facade's current state (its windows are read lazily while the facade lives), the shared profile
    // manager and this process.
    static DockIconResolutionSources fromPaneforge(paneforge::Paneforge& paneforge, bool enableHandoff);

    bool isLaunching(const platform::RunningApp& app) const;
    QList<paneforge::CapturedWindow> windowsOf(const platform::RunningApp& app) const;
    bool appHasWindows(const platform::RunningApp& app) const;
};

} // namespace quayline
