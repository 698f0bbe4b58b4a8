/*
 * Works out slot size, face size and span for a placed widget with plain arithmetic on the
 * arguments.
 */
#include "widgets/framework/BuiltInWidgetContext.h"

#include <algorithm>

namespace quayline {

// With icon size 32, span 2 and dock size 48, 68 by 32 is scaled by 1.5 to 102 by 48. A span below
// 1 counts as 1, and a zero icon size skips the division.
QSizeF BuiltInWidgetContext::slotSize(double iconSize, int span, bool isVertical, double dockIconSize) {
    const int slots = std::max(span, 1);
    double along = slots * iconSize + 4 * (slots - 1);
    double across = iconSize;
    if (iconSize > 0 && iconSize < dockIconSize) {
        const double scale = dockIconSize / iconSize;
        along *= scale;
        across *= scale;
    }
    return isVertical ? QSizeF(across, along) : QSizeF(along, across);
}

QSizeF BuiltInWidgetContext::faceSize(const QSizeF& slot, bool fillsSlot) {
    if (fillsSlot) return slot;
    // Clamped so that a slot narrower than both insets gives zero, not a negative size.
    return {std::max(0.0, slot.width() - 2 * faceInset), std::max(0.0, slot.height() - 2 * faceInset)};
}

int BuiltInWidgetContext::spanFor(std::optional<int> layoutSpan, WidgetStackConfig::SlotSize slotSize) {
    if (layoutSpan) return *layoutSpan;
    switch (slotSize) {
    case WidgetStackConfig::SlotSize::single:
        return 1;
    case WidgetStackConfig::SlotSize::double_:
        return 2;
    case WidgetStackConfig::SlotSize::triple:
        return 3;
    }
    return 1;
}

} // namespace quayline
