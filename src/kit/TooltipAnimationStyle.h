#pragma once

#include <QString>

namespace quayline {

// How the name pill grows in: from the dock edge or from its own centre.
enum class TooltipAnimationStyle { dockEdge, local };

inline QString tooltipAnimationStyleName(TooltipAnimationStyle style) {
    return style == TooltipAnimationStyle::local ? QStringLiteral("local") : QStringLiteral("dockEdge");
}

} // namespace quayline
