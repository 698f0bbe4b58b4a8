/*
 * Chooses the insets of the two dock ends; taskbar mode outranks pinning, and the screen margin
 * applies when neither is set.
 */
#include "dock/windows/LateralPaddingModifier.h"

namespace quayline {

QMarginsF LateralPaddingModifier::insets() const {
    double nearEnd = screenMargin;
    double farEnd = screenMargin;
    if (isTaskbarMode) {
        nearEnd = farEnd = edgePadding;
    } else if (pinEnabled && pinEnd == DockPinEnd::header) {
        // An offset of 40 and a padding of 8 give 40 near and 8 far.
        nearEnd = pinOffset;
        farEnd = edgePadding;
    } else if (pinEnabled) {
        farEnd = pinOffset;
        nearEnd = edgePadding;
    }
    if (isHorizontal(dockPosition)) return QMarginsF(nearEnd, 0, farEnd, 0);
    return QMarginsF(0, nearEnd, 0, farEnd);
}

} // namespace quayline
