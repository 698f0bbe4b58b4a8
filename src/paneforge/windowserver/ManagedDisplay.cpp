#include "paneforge/windowserver/ManagedDisplay.h"

namespace paneforge {

std::optional<ManagedDisplay> ManagedDisplay::parse(const platform::DisplaySpaces& display) {
    if (display.displayIdentifier.isEmpty() || display.currentSpaceId == 0) return std::nullopt;
    ManagedDisplay result;
    result.displayIdentifier = display.displayIdentifier;
    result.currentSpaceID = display.currentSpaceId;
    for (const platform::SpaceInfo& space : display.spaces) {
        if (space.id == 0) continue;
        result.spaces.append(ManagedSpace{space.id, display.displayIdentifier, space.uuid, space.type,
                                          space.id == display.currentSpaceId});
    }
    return result;
}

size_t qHash(const ManagedDisplay& display, size_t seed) {
    size_t hash = qHashMulti(seed, display.displayIdentifier, display.currentSpaceID);
    for (const ManagedSpace& space : display.spaces)
        hash = qHash(space, hash);
    return hash;
}

} // namespace paneforge
