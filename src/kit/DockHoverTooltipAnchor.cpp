/*
 * Builds the tooltip data of a hovered control from the anchor's fields, or returns none when it
 * is disabled or not hovered.
 */
#include "kit/DockHoverTooltipAnchor.h"

namespace quayline {

std::optional<TooltipData> DockHoverTooltipAnchor::tooltip(bool isHovered, const QRectF& anchor) const {
    if (!isEnabled || !isHovered) return std::nullopt;
    TooltipData data;
    data.name = name;
    data.isFocused = isFocused;
    // Calling an empty std::function throws, so an unset callback counts as not magnified.
    data.isMagnified = isMagnified ? isMagnified() : false;
    data.isSubdued = isSubdued;
    data.anchor = anchor;
    data.iconSize = iconSize;
    data.maxScale = maxScale;
    data.mediaInfo = mediaInfo;
    data.animationStyle = TooltipAnimationStyle::dockEdge;
    data.anchorId = anchorId;
    return data;
}

} // namespace quayline
