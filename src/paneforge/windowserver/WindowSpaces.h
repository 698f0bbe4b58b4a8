#pragma once

#include "paneforge/windowserver/ManagedDisplay.h"
#include "platform/Displays.h"
#include "platform/Spaces.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The window server's managed displays and spaces, and moving windows between spaces. No state;
// failures are thrown as WindowSpaceError.
class WindowSpaces {
public:
    WindowSpaces() = delete;

    static QList<ManagedDisplay> managedDisplays(const platform::Platform& platform);
    // The current space of the display under the pointer, else of the first display.
    static uint64_t currentSpaceID(const platform::Platform& platform);
    static QList<uint64_t> spaceIDs(const platform::Platform& platform, uint32_t windowID);
    static bool isWindowOffAllSpaces(const platform::Platform& platform, uint32_t windowID);
    // The displays' current spaces; without managed spaces, the spaces of the on-screen layer-0 windows.
    static QSet<int64_t> visibleSpaceIDs(const platform::Platform& platform);

    static void moveWindows(const platform::Platform& platform, const QList<uint32_t>& windowIDs, uint64_t target);
    static void moveWindowID(const platform::Platform& platform, uint32_t windowID, uint64_t target);
    static void moveWindowToCurrentSpace(const platform::Platform& platform, uint32_t windowID);
    static void moveWindowsToCurrentSpace(const platform::Platform& platform, const QList<uint32_t>& windowIDs);

    // The forms that take a captured window (anything with `id`, `bounds` and `owningDisplayID`).
    template <class Window>
    static QList<uint64_t> capturedWindowSpaceIDs(const platform::Platform& platform, const Window& window) {
        return spaceIDs(platform, window.id);
    }
    template <class Window>
    static void moveWindow(const platform::Platform& platform, const Window& window, uint64_t target) {
        moveWindowID(platform, window.id, target);
    }
    template <class Window>
    static void moveCapturedWindowToCurrentSpace(const platform::Platform& platform, const Window& window) {
        moveWindowToCurrentSpace(platform, window.id);
    }

    // Sets a window's top-left origin (window-server coordinates); throws on failure.
    using SetPosition = std::function<void(const QPointF& origin)>;
    // Moves the window to the space and, when it is not on the screen already, onto the screen's
    // visible frame at the same relative place. Blocks: call it away from the main thread.
    static void moveWindowAndReposition(const platform::Platform& platform, uint32_t windowID, const QRectF& bounds,
                                        std::optional<uint32_t> owningDisplayID, uint64_t target,
                                        const platform::DisplayInfo& screen, const SetPosition& setPosition);
    template <class Window>
    static void moveWindowAndReposition(const platform::Platform& platform, const Window& window, uint64_t target,
                                        const platform::DisplayInfo& screen, const SetPosition& setPosition) {
        moveWindowAndReposition(platform, window.id, window.bounds, window.owningDisplayID, target, screen,
                                setPosition);
    }

    // The display number in decimal and UUID of the screen under the pointer; nothing when there
    // is no such screen or it has no number.
    static std::optional<QSet<QString>> displayIdentifiersUnderMouse(const platform::Displays& displays);
    // The bounds (global, top-left origin) of the display that holds the window: its owning display,
    // else the one it overlaps most.
    static std::optional<QRectF> currentDisplayBounds(const platform::Displays& displays, const QRectF& bounds,
                                                      std::optional<uint32_t> owningDisplayID);
    // All in top-left coordinates.
    static QPointF repositionedOrigin(const std::optional<QRectF>& source, const QRectF& frame, const QRectF& target);
    // A display's frame, global with top-left origin; nothing for an unknown display.
    static std::optional<QRectF> displayBounds(const platform::Displays& displays, uint32_t displayID);
};

} // namespace paneforge
