/*
 * Computes panel geometry from plain values and keeps no state. panelFrame limits the content size
 * through maxPanelSize, sets the panel beside the dock and then clamps it into the panel area;
 * anchorMove compares that result with the window's present frame to decide whether the window
 * moves. The other functions serve child panels, size reports and the offset between panel and
 * anchor centres. Since y runs upwards, vertical edges are taken through minY and maxY.
 */
#include "panelhost/PanelPlacement.h"

#include "core/ScreenIdentity.h"
#include "panelhost/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

constexpr double sideMargin = 16;    // taken from the panel area across, 8 on each side
constexpr double dockSideMargin = 8; // beyond the dock gap, for bottom and top docks
constexpr double minimumPanelSide = 100;
constexpr double childPanelMargin = 8; // beyond the main panel's dock-side edge

using panelGeometry::isZero;
using panelGeometry::maxY;
using panelGeometry::minY;

// Upper bound first, then the lower, so the lower wins when there is no room.
double clampLowerWins(double value, double lower, double upper) {
    // std::clamp would be undefined with the bounds crossed. A panel 500 wide in an area from 0 to
    // 400 has an upper bound of -100, and the result is 0.
    return std::max(std::min(value, upper), lower);
}

} // namespace

QRectF panelArea(const platform::DisplayInfo& screen, DockStyle dockStyle) {
    return dockStyle == DockStyle::taskbar ? ScreenIdentity::frameBelowMenuBar(screen) : screen.visibleFrame;
}

QSizeF maxPanelSize(const PanelPlacementRequest& request) {
    // A panel that places itself is limited by the visible frame alone: neither the dock, its gap
    // nor the minimum side counts.
    if (request.freePositioner) {
        const QRectF& visible = request.screen.visibleFrame;
        return {visible.width() - sideMargin, visible.height() - sideMargin};
    }
    const QRectF area = panelArea(request.screen, request.dockStyle);
    const QRectF& background = request.dockBackgroundFrame;
    const double gap = request.dockAnchorPadding;
    double height = area.height() - sideMargin;
    // For a bottom dock whose background ends at 70, in an area reaching up to 800 with a gap of
    // 4, the height is 800 - 70 - 4 - 8 = 718. Without a background the area's own edge stands in.
    // Left and right docks keep the area's height less the margin.
    if (request.anchorPosition == DockPosition::bottom) {
        const double edge = isZero(background) ? minY(area) : maxY(background);
        height = maxY(area) - edge - gap - dockSideMargin;
    } else if (request.anchorPosition == DockPosition::top) {
        const double edge = isZero(background) ? maxY(area) : minY(background);
        height = edge - gap - minY(area) - dockSideMargin;
    }
    // The floor keeps a cramped area from giving a zero or negative size; the panel may then be
    // larger than the area.
    return {std::max(area.width() - sideMargin, minimumPanelSide), std::max(height, minimumPanelSide)};
}

QRectF panelFrame(const PanelPlacementRequest& request) {
    // The positioner gets the full content size, and its frame skips both the size limit and the
    // clamps below.
    if (request.freePositioner) return request.freePositioner(request.contentSize, request.screen);
    const QSizeF limit = maxPanelSize(request);
    const double w = std::min(request.contentSize.width(), limit.width());
    const double h = std::min(request.contentSize.height(), limit.height());
    const QRectF& anchor = request.anchorRect;
    const QRectF& base = isZero(request.dockBackgroundFrame) ? anchor : request.dockBackgroundFrame;
    const double gap = request.dockAnchorPadding;
    double x = 0;
    double y = 0;
    switch (request.anchorPosition) {
    case DockPosition::bottom: {
        // While live, the edge further from the dock's side wins: a background top at 70 and a
        // magnified icon top at 95 put the panel at 99 with a gap of 4, not at 74.
        const double edge = request.live ? std::max(maxY(base), maxY(anchor)) : maxY(base);
        x = anchor.center().x() - w / 2;
        y = edge + gap;
        break;
    }
    case DockPosition::top: {
        const double edge = request.live ? std::min(minY(base), minY(anchor)) : minY(base);
        x = anchor.center().x() - w / 2;
        // The origin is the lower left corner, so the height comes off too: edge 730, gap 4 and
        // height 300 give 426.
        y = edge - gap - h;
        break;
    }
    case DockPosition::left: {
        const double edge = request.live ? std::max(base.right(), anchor.right()) : base.right();
        x = edge + gap;
        y = anchor.center().y() - h / 2;
        break;
    }
    case DockPosition::right: {
        const double edge = request.live ? std::min(base.left(), anchor.left()) : base.left();
        x = edge - gap - w;
        y = anchor.center().y() - h / 2;
        break;
    }
    }
    const QRectF area = panelArea(request.screen, request.dockStyle);
    const double inset = request.crossAxisClampInset;
    if (isHorizontal(request.anchorPosition)) {
        // Only the axis along the dock is clamped here. With an area from 0 to 1000, an inset of
        // 10 and a width of 200, x stays between -10 and 810.
        x = clampLowerWins(x, area.left() - inset, area.right() + inset - w);
    } else {
        y = clampLowerWins(y, minY(area) - inset, maxY(area) + inset - h);
        // The width limit takes no account of a dock at the side, so x is clamped as well, without
        // the inset.
        x = clampLowerWins(x, area.left(), area.right() - w);
    }
    return {x, y, w, h};
}

QRectF childPanelArea(const PanelPlacementRequest& request, const QRectF& panelFrame) {
    QRectF area = panelArea(request.screen, request.dockStyle);
    if (request.freePositioner) return area;
    switch (request.anchorPosition) {
    case DockPosition::bottom: {
        // A panel bottom at 74 starts the area at 66. The height is held at zero or more in case
        // the panel lies beyond the area.
        const double bottom = minY(panelFrame) - childPanelMargin;
        return {area.x(), bottom, area.width(), std::max(0.0, maxY(area) - bottom)};
    }
    case DockPosition::top:
        return {area.x(), minY(area), area.width(), std::max(0.0, maxY(panelFrame) + childPanelMargin - minY(area))};
    case DockPosition::left: {
        const double left = panelFrame.left() - childPanelMargin;
        return {left, area.y(), std::max(0.0, area.right() - left), area.height()};
    }
    case DockPosition::right:
        return {area.left(), area.y(), std::max(0.0, panelFrame.right() + childPanelMargin - area.left()),
                area.height()};
    }
    return area;
}

bool takesContentSize(const QSizeF& targetContentSize, const QSizeF& reported) {
    // Either side is enough, and exactly one point is not: from a width of 300, a report of 301 is
    // ignored and 301.5 is taken.
    return isZero(targetContentSize) || std::abs(reported.width() - targetContentSize.width()) > 1 ||
           std::abs(reported.height() - targetContentSize.height()) > 1;
}

QRectF constrainedToScreen(const QRectF& frame, const QRectF& visibleFrame) {
    // Without a usable visible frame the clamp would drag the panel to that frame's origin.
    if (visibleFrame.isEmpty()) return frame;
    const double x = clampLowerWins(frame.x(), visibleFrame.left(), visibleFrame.right() - frame.width());
    const double y = clampLowerWins(frame.y(), minY(visibleFrame), maxY(visibleFrame) - frame.height());
    return {x, y, frame.width(), frame.height()};
}

double crossAxisShift(DockPosition anchorPosition, const QRectF& panelFrame, const QRectF& anchorRect) {
    if (isHorizontal(anchorPosition)) return anchorRect.center().x() - panelFrame.center().x();
    // The difference is reversed because content y runs downwards: a panel centre at 400 and an
    // anchor centre at 380 give 20, below the panel's centre.
    return panelFrame.center().y() - anchorRect.center().y();
}

std::optional<double> crossAxisShiftToStore(const CrossAxisShiftUpdate& update) {
    if (update.hasFreePositioner) return std::nullopt;
    const QRectF& anchor =
        !update.followsMagnifiedAnchor && update.baseAnchorRect ? *update.baseAnchorRect : update.anchorRect;
    const double shift = crossAxisShift(update.anchorPosition, update.panelFrame, anchor);
    // Measured against the stored shift, not the last computed one, so a slow drift is still
    // stored once it adds up to more than half a point.
    if (std::abs(shift - update.stored) <= 0.5) return std::nullopt;
    return shift;
}

std::optional<QRectF> magnifiedAnchorRect(bool followsMagnifiedAnchor, const MagnifiedFrameLookup& magnifiedFrame,
                                          const std::optional<QString>& anchorFrameKey,
                                          const std::optional<QRectF>& baseAnchorRect) {
    if (!followsMagnifiedAnchor || !magnifiedFrame || !anchorFrameKey || !baseAnchorRect) return std::nullopt;
    // A lookup that finds no frame falls back to the unmagnified anchor, so a following panel
    // keeps a place to stand.
    return magnifiedFrame(*anchorFrameKey, *baseAnchorRect).value_or(*baseAnchorRect);
}

PanelAnchorMove anchorMove(const PanelPlacementRequest& request, const QRectF& windowFrame, bool hasScreen,
                           bool acceptsAnchorAnimations) {
    if (hasScreen && !isZero(request.contentSize)) {
        const QRectF frame = panelFrame(request);
        // Only the origin is compared; a difference in size alone gives no move.
        if (std::abs(frame.x() - windowFrame.x()) <= 0.5 && std::abs(frame.y() - windowFrame.y()) <= 0.5) return {};
        return {PanelAnchorMove::Action::move, frame, !request.live && acceptsAnchorAnimations};
    }
    // Reached without a screen or before a content size is known. A window that already has a size
    // then stays where it is.
    if (windowFrame.width() == 0 && windowFrame.height() == 0)
        return {PanelAnchorMove::Action::recentre, QRectF(request.anchorRect.center(), QSizeF(0, 0)), false};
    return {};
}

} // namespace quayline
