/*
 * Turns the window server's list of spaces per display into one flat, numbered list of user
 * desktops. A first pass counts how many displays list each space, and a second builds the
 * entries. The second pass needs the complete counts, because the first listing of a space already
 * decides whether its desktop gets a screen.
 */
#include "panels/previews/DesktopSpace.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"

#include <QHash>

namespace quayline {

QList<DesktopSpace> DesktopSpace::loadAll(const platform::Platform& platform) {
    QList<paneforge::ManagedDisplay> displays;
    try {
        displays = paneforge::WindowSpaces::managedDisplays(platform);
    } catch (const std::exception&) {
        return {};
    }
    // A desktop listed by several displays spans them all: it is offered once, without a screen.
    QHash<std::uint64_t, int> listings;
    for (const paneforge::ManagedDisplay& display : displays)
        for (const paneforge::ManagedSpace& space : display.spaces)
            if (space.isUserSpace()) ++listings[space.id];

    QList<DesktopSpace> result;
    int counter = 0;
    for (const paneforge::ManagedDisplay& display : displays) {
        const std::optional<platform::DisplayInfo> screen =
            paneforge::ScreenCoordinates::screen(platform.displays(), display.displayIdentifier);
        for (const paneforge::ManagedSpace& space : display.spaces) {
            if (!space.isUserSpace()) continue;
            // With displays A and B both listing spaces 1 and 2, each count is 2: A's pass adds
            // both, B's adds none. The first listing therefore also supplies isCurrent.
            const bool spansDisplays = listings.value(space.id) > 1;
            if (spansDisplays && std::any_of(result.cbegin(), result.cend(),
                                             [&](const DesktopSpace& d) { return d.spaceID == space.id; }))
                continue;
            DesktopSpace desktop;
            desktop.spaceID = space.id;
            // Counted only for entries that are added, so numbers have no gaps: two desktops on A
            // and one on B give 1, 2 and 3.
            desktop.number = ++counter;
            desktop.isCurrent = space.isCurrent;
            if (!spansDisplays) {
                desktop.screen = screen;
                if (displays.size() >= 2 && screen) desktop.screenName = screen->name;
            }
            result.append(desktop);
        }
    }
    return result;
}

} // namespace quayline
