/*
 * Answers which spaces the displays show and which hold a window, and moves windows between
 * spaces. Each call asks the platform afresh and nothing is kept between calls. The single-window
 * and current-space forms all end in moveWindows, which checks the target and leaves out windows
 * already there before it asks for the move. The repositioning form moves first, then works out a
 * new origin in top-left coordinates and hands it to the caller's callback.
 */
#include "paneforge/windowserver/WindowSpaces.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/Platform.h"

#include <algorithm>

namespace paneforge {

namespace {
// These names are only reported in operationUnavailable errors; nothing here looks a function up
// by them.
const QString managedDisplaySpaces = QStringLiteral("SLSCopyManagedDisplaySpaces");
const QString moveOperation = QStringLiteral("SLSBridgedMoveWindowsToManagedSpaceOperation");

// An invalid rectangle, with a width or height of zero or less, counts as 0, so two negative sides
// can't multiply to a positive area.
double area(const QRectF& rect) {
    return rect.isValid() ? rect.width() * rect.height() : 0.0;
}
} // namespace

// A missing list throws, but an entry that does not parse is dropped silently. The result can
// therefore be shorter than the platform's list, or empty, without an error.
QList<ManagedDisplay> WindowSpaces::managedDisplays(const platform::Platform& platform) {
    const std::optional<QList<platform::DisplaySpaces>> displays = platform.spaces().managedDisplays();
    if (!displays) throw WindowSpaceError::operationUnavailable(managedDisplaySpaces);
    QList<ManagedDisplay> result;
    for (const platform::DisplaySpaces& display : *displays)
        if (std::optional<ManagedDisplay> parsed = ManagedDisplay::parse(display)) result.append(std::move(*parsed));
    return result;
}

uint64_t WindowSpaces::currentSpaceID(const platform::Platform& platform) {
    const QList<ManagedDisplay> displays = managedDisplays(platform);
    // A display matches by either its decimal number or its UUID, whichever form its
    // displayIdentifier has.
    if (const std::optional<QSet<QString>> identifiers = displayIdentifiersUnderMouse(platform.displays())) {
        for (const ManagedDisplay& display : displays)
            if (identifiers->contains(display.displayIdentifier)) return display.currentSpaceID;
    }
    // Reached when the pointer gave no match, so only an empty list leaves nothing to fall back
    // on.
    if (displays.isEmpty()) throw WindowSpaceError::currentSpaceUnavailable();
    return displays.first().currentSpaceID;
}

// Converts the signed ids of the query to unsigned, the form in which targets and ManagedSpace ids
// are compared.
QList<uint64_t> WindowSpaces::spaceIDs(const platform::Platform& platform, uint32_t windowID) {
    QList<uint64_t> result;
    for (int64_t id : WindowServerQueries::mainSpaceIDs(platform.spaces(), windowID))
        result.append(uint64_t(id));
    return result;
}

bool WindowSpaces::isWindowOffAllSpaces(const platform::Platform& platform, uint32_t windowID) {
    return spaceIDs(platform, windowID).isEmpty();
}

QSet<int64_t> WindowSpaces::visibleSpaceIDs(const platform::Platform& platform) {
    QSet<int64_t> visible;
    try {
        for (const ManagedDisplay& display : managedDisplays(platform))
            visible.insert(int64_t(display.currentSpaceID));
    } catch (const WindowSpaceError&) {
        // The error stops here: the empty set leads to the fallback below, as an empty display
        // list does.
        visible.clear();
    }
    if (!visible.isEmpty()) return visible;

    QList<uint32_t> onScreen;
    const QList<platform::WindowInfo> windows = platform.windowServer().windows();
    for (const platform::WindowInfo& window : windows)
        if (!window.isDesktopElement && window.level == 0 && window.isOnScreen) onScreen.append(window.id);
    // A window can be on several spaces and several windows on one; the set merges the repeats.
    for (uint32_t id : onScreen)
        for (platform::SpaceId space : platform.spaces().spacesOfWindow(id))
            visible.insert(int64_t(space));
    return visible;
}

void WindowSpaces::moveWindows(const platform::Platform& platform, const QList<uint32_t>& windowIDs, uint64_t target) {
    // Drops repeats and keeps the first order: 7, 7, 9 becomes 7, 9.
    QList<uint32_t> ids;
    for (uint32_t id : windowIDs)
        if (!ids.contains(id)) ids.append(id);
    // An empty request returns before the target is checked, so it does not throw even for an
    // unknown space.
    if (ids.isEmpty()) return;

    const QList<ManagedDisplay> displays = managedDisplays(platform);
    const bool exists = std::any_of(displays.cbegin(), displays.cend(), [&](const ManagedDisplay& display) {
        return std::any_of(display.spaces.cbegin(), display.spaces.cend(),
                           [&](const ManagedSpace& space) { return space.id == target; });
    });
    if (!exists) throw WindowSpaceError::invalidSpace(target);

    // A window that is on several spaces counts as there when the target is one of them, and is
    // not moved.
    QList<uint32_t> moving;
    for (uint32_t id : ids)
        if (!spaceIDs(platform, id).contains(target)) moving.append(id);
    if (moving.isEmpty()) return;
    if (!platform.spaces().moveWindows(moving, target)) throw WindowSpaceError::operationUnavailable(moveOperation);
}

void WindowSpaces::moveWindowID(const platform::Platform& platform, uint32_t windowID, uint64_t target) {
    moveWindows(platform, {windowID}, target);
}

void WindowSpaces::moveWindowToCurrentSpace(const platform::Platform& platform, uint32_t windowID) {
    // The current space is resolved before moveWindows runs, so a failure to find it moves
    // nothing.
    moveWindows(platform, {windowID}, currentSpaceID(platform));
}

void WindowSpaces::moveWindowsToCurrentSpace(const platform::Platform& platform, const QList<uint32_t>& windowIDs) {
    moveWindows(platform, windowIDs, currentSpaceID(platform));
}

void WindowSpaces::moveWindowAndReposition(const platform::Platform& platform, uint32_t windowID, const QRectF& bounds,
                                           std::optional<uint32_t> owningDisplayID, uint64_t target,
                                           const platform::DisplayInfo& screen, const SetPosition& setPosition) {
    // The space move comes first; if it throws, setPosition is not called and the window keeps its
    // place.
    moveWindows(platform, {windowID}, target);
    const std::optional<uint32_t> number = ScreenCoordinates::screenDisplayID(screen);
    if (!number) return;
    const platform::Displays& displays = platform.displays();
    // A partial overlap with the screen is enough to leave the window where it is; merely touching
    // edges is not.
    if (const std::optional<QRectF> onScreen = displayBounds(displays, *number);
        onScreen && onScreen->intersects(bounds))
        return;
    const QRectF targetRect = ScreenCoordinates::flip(displays, screen.visibleFrame);
    const std::optional<QRectF> source = currentDisplayBounds(displays, bounds, owningDisplayID);
    setPosition(repositionedOrigin(source, bounds, targetRect));
}

std::optional<QSet<QString>> WindowSpaces::displayIdentifiersUnderMouse(const platform::Displays& displays) {
    const std::optional<platform::DisplayInfo> screen = displays.displayUnderPointer();
    if (!screen) return std::nullopt;
    const std::optional<uint32_t> number = ScreenCoordinates::screenDisplayID(*screen);
    if (!number) return std::nullopt;
    QSet<QString> identifiers{QString::number(*number)};
    if (const std::optional<QString> uuid = ScreenCoordinates::screenDisplayUUID(*screen)) identifiers.insert(*uuid);
    return identifiers;
}

std::optional<QRectF> WindowSpaces::displayBounds(const platform::Displays& displays, uint32_t displayID) {
    const double height = ScreenCoordinates::primaryScreenHeight(displays);
    // Display number 0 never matches, even for a display that reports it.
    for (const platform::DisplayInfo& display : displays.displays())
        if (display.displayID == displayID && displayID != 0) return ScreenCoordinates::flip(display.frame, height);
    return std::nullopt;
}

std::optional<QRectF> WindowSpaces::currentDisplayBounds(const platform::Displays& displays, const QRectF& bounds,
                                                         std::optional<uint32_t> owningDisplayID) {
    // A given owner decides alone: if it is unknown the result is empty, and the overlap is not
    // tried.
    if (owningDisplayID) return displayBounds(displays, *owningDisplayID);
    const double height = ScreenCoordinates::primaryScreenHeight(displays);
    std::optional<QRectF> best;
    double bestArea = -1;
    for (const platform::DisplayInfo& display : displays.displays()) {
        if (!ScreenCoordinates::screenDisplayID(display)) continue;
        const QRectF frame = ScreenCoordinates::flip(display.frame, height);
        if (!frame.intersects(bounds)) continue;
        const double overlap = area(frame.intersected(bounds));
        // Strictly greater, so the earlier display wins a tie. A window with 60 of its 100 points
        // of width on one display and 40 on the next belongs to the first.
        if (overlap > bestArea) {
            best = frame;
            bestArea = overlap;
        }
    }
    return best;
}

QPointF WindowSpaces::repositionedOrigin(const std::optional<QRectF>& source, const QRectF& frame,
                                         const QRectF& target) {
    double x0 = 0;
    double y0 = 0;
    // Keeps the relative place: with a source of 1000 x 800 at 0, 0 and a target of 2000 x 1000 at
    // 1000, 0, a window at 500, 200 goes to 2000, 250.
    if (source && source->width() > 0 && source->height() > 0) {
        x0 = target.left() + (frame.left() - source->left()) / source->width() * target.width();
        y0 = target.top() + (frame.top() - source->top()) / source->height() * target.height();
    } else {
        // Without a usable source there is no relative place, so the window is centred.
        x0 = target.center().x() - frame.width() * 0.5;
        y0 = target.center().y() - frame.height() * 0.5;
    }
    // Keeps the whole window inside the target where it fits. If it is wider or taller than the
    // target, the inner maximum falls back to the left or top edge, so the window's top-left
    // corner stays in view.
    const double x = std::min(std::max(x0, target.left()), std::max(target.left(), target.right() - frame.width()));
    const double y = std::min(std::max(y0, target.top()), std::max(target.top(), target.bottom() - frame.height()));
    return QPointF(x, y);
}

} // namespace paneforge
