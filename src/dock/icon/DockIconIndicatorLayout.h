#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>
#include <QSizeF>

namespace quayline {

// Stacks an icon's content and its indicator with no gap, centred, so that the indicator lies between the icon
// and the screen edge: bottom: content above indicator; top: indicator above content; left: indicator then
// content; right: content then indicator.
struct DockIconIndicatorLayout {
    struct Result {
        QSizeF size;
        QRectF content;
        QRectF indicator;
    };

    static Result layout(DockPosition position, const QSizeF& content, const QSizeF& indicator);
};

} // namespace quayline
