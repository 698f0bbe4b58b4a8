#pragma once

#include "kit/MediaTooltipInfo.h"
#include "kit/TooltipAnimationStyle.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace quayline {

// The tooltip request that a dock item publishes while it is hovered or focused.
struct TooltipData {
    QString name;
    // A part of `name` (a stack's widget name before its "· 2 of 3") that alone is cut when the whole is too wide:
    // the pill then keeps one line, the rest of the name whole. Empty: a long name wraps.
    QString elidablePart;
    bool isFocused = false;
    bool isMagnified = false;
    bool isSubdued = false;
    QRectF anchor; // the icon's bounds in the overlay's coordinates
    double iconSize = 0;
    double maxScale = 1;
    std::optional<MediaTooltipInfo> mediaInfo;
    TooltipAnimationStyle animationStyle = TooltipAnimationStyle::dockEdge;
    QString anchorId; // the icon's magnification slot id; may be empty

    // A new identity makes a new pill that measures itself afresh.
    QString pillIdentity() const {
        return (anchorId.isEmpty() ? name : anchorId) + QLatin1Char('|') + tooltipAnimationStyleName(animationStyle) +
               QLatin1Char('|') + (mediaInfo ? QStringLiteral("true") : QStringLiteral("false"));
    }

    bool operator==(const TooltipData&) const = default;
};

} // namespace quayline
