/*
 * Decides from plain inputs how an icon reacts to hover and keyboard focus; nothing here keeps
 * state between calls or draws. isVisible() and card() are separate questions: card() fills its
 * inputs even when no card is due, so visibility has to be asked for as well.
 */
#include "dock/icon/DockIconHoverDecorations.h"

#include "dock/bar/DockNavController.h"

#include <algorithm>

namespace quayline {

bool DockIconHoverCardBackground::isVisible(bool isHovered) const {
    if (!useCardStyle) return false;
    // Any state but idle passes, selected included, so hover matters to idle icons alone.
    if (iconState != DockIconState::idle) return true;
    return isHovered && (isNonAppIcon || isRunningIdle);
}

DockCardBackground::Inputs DockIconHoverCardBackground::card(bool isHovered) const {
    DockCardBackground::Inputs in;
    in.state = cardState;
    in.isHovered = isHovered;
    in.cornerRadius = cornerRadius;
    in.strokeGapWidth = strokeGapWidth;
    in.strokeGapPosition = dockPosition;
    in.opacityScale = opacityScale;
    in.tintColors = tintColors;
    return in;
}

double DockIconHoverOpacity::opacity(bool enabled, double hoverProgress) {
    if (!enabled) return 1;
    // Half way through this gives 0.97 + 0.03 × 0.5 = 0.985; the clamp keeps a spring overshoot
    // from passing 1.
    return restingOpacity + (1 - restingOpacity) * std::clamp(hoverProgress, 0.0, 1.0);
}

bool DockIconKeyboardRaised::isFocused(const DockNavController* nav, std::optional<qint64> keyboardIndex,
                                       const std::optional<platform::DisplayInfo>& panelScreen) {
    if (!nav || !keyboardIndex || !nav->focusIndex()) return false;
    return qint64(*nav->focusIndex()) == *keyboardIndex && nav->isActiveScreen(panelScreen);
}

} // namespace quayline
