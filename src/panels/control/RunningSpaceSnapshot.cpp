/*
 * Flattens the displays and their spaces into a set of shown space ids and a map from space id to
 * desktop number.
 */
#include "panels/control/RunningSpaceSnapshot.h"

#include "paneforge/windowserver/ManagedDisplay.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "paneforge/windowserver/WindowSpaces.h"

namespace quayline {

// Only a WindowSpaceError becomes an empty result; other exceptions pass through to the caller.
std::optional<RunningSpaceSnapshot> RunningSpaceSnapshot::capture(const platform::Platform& platform) {
    try {
        return fromDisplays(paneforge::WindowSpaces::managedDisplays(platform));
    } catch (const paneforge::WindowSpaceError&) {
        return std::nullopt;
    }
}

RunningSpaceSnapshot RunningSpaceSnapshot::fromDisplays(const QList<paneforge::ManagedDisplay>& displays) {
    RunningSpaceSnapshot snapshot;
    int next = 1;
    for (const paneforge::ManagedDisplay& display : displays) {
        for (const paneforge::ManagedSpace& space : display.spaces) {
            if (!space.isUserSpace()) continue;
            const auto id = std::int64_t(space.id);
            // Skipping before the counter advances leaves no gaps: displays listing 5, 6 and 5, 7
            // give 5→1, 6→2, 7→3.
            if (snapshot.desktopNumbers.contains(id)) continue;
            snapshot.desktopNumbers.insert(id, next++);
        }
        // A full-screen space can be current too, so an id here may have no number.
        snapshot.currentSpaceIDs.insert(std::int64_t(display.currentSpaceID));
    }
    return snapshot;
}

} // namespace quayline
