#pragma once

#include "platform/ConnectionNotifier.h"

#include <cstdint>
#include <optional>

namespace paneforge {

// Window-server connection notifications the package listens to; the raw value is the server's code.
enum class SkyLightEvent : uint32_t {
    windowAddedToSpace = platform::ConnectionNotifier::windowAddedToSpace,
    windowRemovedFromSpace = platform::ConnectionNotifier::windowRemovedFromSpace,
    exposeTransitionBegan = platform::ConnectionNotifier::exposeTransitionBegan,
    dockExposeStateChanged = platform::ConnectionNotifier::dockExposeStateChanged,
};

// Nothing for any other code.
inline std::optional<SkyLightEvent> skyLightEventFromCode(uint32_t code) {
    switch (SkyLightEvent(code)) {
    case SkyLightEvent::windowAddedToSpace:
    case SkyLightEvent::windowRemovedFromSpace:
    case SkyLightEvent::exposeTransitionBegan:
    case SkyLightEvent::dockExposeStateChanged:
        return SkyLightEvent(code);
    }
    return std::nullopt;
}

} // namespace paneforge
