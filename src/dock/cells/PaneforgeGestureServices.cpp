/*
 * Builds the table of callbacks that icon gestures use to act on windows, spaces, stashed windows
 * and Dock tiles. The window callbacks ask for the facade at each call, so without one they return
 * an empty list or false, or do nothing. Windows are passed around as small records, and most
 * actions look the stored window up again by its ID. The platform is captured by reference and
 * must outlive the returned services.
 */
#include "dock/cells/PaneforgeGestureServices.h"

#include "core/ScreenIdentity.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "services/window/ActiveWindowHider.h"

#include <QPointer>

#include <algorithm>

namespace quayline {

namespace {

// Windows the package no longer stores are skipped: of three records with one gone, the other two
// are still acted on.
QList<paneforge::CapturedWindow> storedWindows(paneforge::Paneforge& facade,
                                               const std::vector<GestureWindow>& windows) {
    QList<paneforge::CapturedWindow> found;
    for (const GestureWindow& window : windows)
        if (const auto stored = facade.storedWindow(window.windowID)) found.append(*stored);
    return found;
}

} // namespace

IconGestureActions::Services paneforgeGestureServices(platform::Platform& platform,
                                                      std::function<paneforge::Paneforge*()> facade) {
    IconGestureActions::Services services;
    services.windows = [facade](const platform::RunningApp& app) {
        std::vector<GestureWindow> windows;
        if (paneforge::Paneforge* pf = facade())
            for (const paneforge::CapturedWindow& window : pf->windowsForApplication(app))
                windows.push_back({window.id, window.isMinimized, window.isFullscreen});
        return windows;
    };
    services.allWindowsMinimized = [facade](const platform::RunningApp& app) {
        paneforge::Paneforge* pf = facade();
        paneforge::AppWindowState* windows = pf ? pf->appStateForApplication(app) : nullptr;
        // An app without windows does not count as minimized, nor does one without a known state.
        return windows && windows->hasWindows() && windows->allWindowsMinimized();
    };
    services.minimizeAll = [facade](const std::vector<GestureWindow>& windows) {
        if (paneforge::Paneforge* pf = facade()) pf->minimizeAll(storedWindows(*pf, windows));
    };
    services.restoreAll = [facade](const std::vector<GestureWindow>& windows) {
        if (paneforge::Paneforge* pf = facade()) pf->restoreAll(storedWindows(*pf, windows));
    };
    services.close = [facade](const GestureWindow& window) {
        paneforge::Paneforge* pf = facade();
        const auto stored = pf ? pf->storedWindow(window.windowID) : std::nullopt;
        if (!stored) return false;
        pf->close(*stored);
        // True tells that the window was found and its closing was asked for, not that it has
        // closed.
        return true;
    };
    services.currentSpaceID = [&platform]() -> std::optional<qint64> {
        try {
            return qint64(paneforge::WindowSpaces::currentSpaceID(platform));
        } catch (const std::exception&) {
            // A failed query becomes an empty value, so the exception does not reach the gesture
            // code.
            return std::nullopt;
        }
    };
    services.moveWindow = [facade](const GestureWindow& window, qint64 space) {
        paneforge::Paneforge* pf = facade();
        if (!pf) return false;
        try {
            // Works from the ID alone, so the window need not be among the stored ones. The signed
            // ID is cast back to the unsigned form the package takes.
            pf->moveWindowIDToSpace(window.windowID, std::uint64_t(space));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // Gathered windows land on the screen under the pointer, placed inside it.
    services.screenUnderMouse = [&platform]() -> std::optional<QString> {
        const QString name = ScreenIdentity::screenUnderMouse(platform.displays()).name;
        // An empty name stands for no screen and is turned into an empty optional.
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    };
    services.moveWindowAndReposition = [&platform, facade](const GestureWindow& window, qint64 space,
                                                           const QString& screen) {
        paneforge::Paneforge* pf = facade();
        const std::optional<paneforge::CapturedWindow> record = pf ? pf->storedWindow(window.windowID) : std::nullopt;
        // The record is needed twice, for the move and for the later positioning, so nothing is
        // moved without it.
        if (!record) return false;
        const QList<platform::DisplayInfo> displays = platform.displays().displays();
        const auto display = std::find_if(displays.begin(), displays.end(),
                                          [&](const platform::DisplayInfo& info) { return info.name == screen; });
        // The display is matched by name among those present now; if it has gone since the name
        // was read, the window stays where it is.
        if (display == displays.end()) return false;
        // The positioning callback holds a weak pointer and its own copy of the record, so it does
        // nothing if the facade has gone by the time it runs.
        const QPointer<paneforge::Paneforge> guard(pf);
        try {
            paneforge::WindowSpaces::moveWindowAndReposition(platform, *record, std::uint64_t(space), *display,
                                                             [guard, record](const QPointF& origin) {
                                                                 if (guard) guard->setPosition(*record, origin);
                                                             });
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    services.restoreStashedWindows = [&platform](pid_t pid) { ActiveWindowHider::restoreWindows(platform, pid); };
    services.showExposeOnDockTile = [](const QString& bundleIdentifier) -> std::optional<bool> {
        const QList<paneforge::AXUIElement> tiles = paneforge::Paneforge::nativeDockTileElements(bundleIdentifier);
        // No tile gives an empty value, which callers can tell from false, the result when a tile
        // exists but its action throws. With several tiles only the first is used.
        if (tiles.isEmpty()) return std::nullopt;
        try {
            tiles.first().performAction(QStringLiteral("AXShowExpose"));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    return services;
}

} // namespace quayline
