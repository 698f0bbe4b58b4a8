#pragma once

#include <QString>

namespace paneforge {

// When an overlay is on screen, by the screen-lock state.
enum class OverlayVisibility { always, lockScreenOnly, unlockedOnly };

inline QString overlayVisibilityName(OverlayVisibility visibility) {
    switch (visibility) {
    case OverlayVisibility::lockScreenOnly:
        return QStringLiteral("lockScreenOnly");
    case OverlayVisibility::unlockedOnly:
        return QStringLiteral("unlockedOnly");
    case OverlayVisibility::always:
        break;
    }
    return QStringLiteral("always");
}

} // namespace paneforge
