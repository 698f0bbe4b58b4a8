#pragma once

#include "kit/MediaTooltipInfo.h"
#include "kit/TooltipData.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

// The name pill of a hovered control; keyboard focus and scroll visibility play no part.
struct DockHoverTooltipAnchor {
    QString name;
    bool isFocused = false;
    bool isSubdued = false;
    double iconSize = 48;
    double maxScale = 1;
    std::optional<MediaTooltipInfo> mediaInfo;
    bool isEnabled = true;
    QString anchorId;
    std::function<bool()> isMagnified;

    std::optional<TooltipData> tooltip(bool isHovered, const QRectF& anchor) const;
};

} // namespace quayline
