#pragma once

#include "dock/icon/DockIconState.h"
#include "kit/DockCardBackground.h"
#include "platform/Displays.h"

#include <QColor>
#include <QList>

#include <optional>

namespace quayline {

class DockNavController;

// The hover card behind an icon: when it shows, and the card it draws.
struct DockIconHoverCardBackground {
    bool useCardStyle = false;
    DockIconState iconState = DockIconState::idle;
    DockCardState cardState = DockCardState::idle;
    bool isNonAppIcon = false;
    // An app icon in state idle shows its card on hover only when this is set.
    bool isRunningIdle = false;
    double cornerRadius = 0;
    double strokeGapWidth = 0;
    DockPosition dockPosition = DockPosition::bottom;
    double opacityScale = 1;
    QList<QColor> tintColors;

    // Live states keep their card whether hovered or not; an idle icon shows it only while hovered (an app
    // icon only when it runs idle). No card at all without the card style.
    bool isVisible(bool isHovered) const;
    DockCardBackground::Inputs card(bool isHovered) const;
};

// The icon drawn a shade lighter than full while the card style is on and the icon is not hovered.
struct DockIconHoverOpacity {
    static constexpr double restingOpacity = 0.97;
    // `hoverProgress` runs from 0 (resting) to 1 (hovered) with the hover spring.
    static double opacity(bool enabled, double hoverProgress);
};

// Whether keyboard navigation focuses an icon: its own index is the controller's focus on this dock's
// screen. An icon without a keyboard index is never focused.
struct DockIconKeyboardRaised {
    static bool isFocused(const DockNavController* navController, std::optional<qint64> keyboardIndex,
                          const std::optional<platform::DisplayInfo>& panelScreen);
};

} // namespace quayline
