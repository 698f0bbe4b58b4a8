/*
 * Takes the highlight of the palette's active group and forces it opaque.
 */
#include "dock/DockAccentColor.h"

namespace quayline {

QColor dockAccentColor(const QPalette& palette) {
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    colour.setAlphaF(1.0);
    return colour;
}

} // namespace quayline
