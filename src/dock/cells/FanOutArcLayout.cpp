/*
 * Computes the geometry of a fan of slots from the dock position, icon size, slot count and
 * labels. The arc is worked out along two axes, outward from the dock and along its edge, and the
 * dock position then maps these to x and y. frameSize() gives the box, basePoint() places the
 * first slot in it, configuration() gives each slot's offset from there, and slot() joins them
 * into pixel-aligned positions. Nothing is cached, so changed fields take effect on the next call.
 */
#include "dock/cells/FanOutArcLayout.h"

#include "dock/DockMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quayline {

QSizeF FanOutArcLayout::frameSize() const {
    const bool horizontal = isHorizontal(dockPosition);
    const double allowance = !hasLabels ? 0 : horizontal ? labelAllowanceAlongDock : labelAllowanceAcrossDock;
    // The distance from the first slot to the last. Five slots of 40 give 200, which reaches about
    // 198.5 outward and 24.4 sideways; one slot or none gives 0.
    const double chord = (iconSize + slotGap) * std::max(slotCount - 1, 0);
    const double outward = chord * std::cos(radians(halfSweepDegrees));
    const double lateral = chord * std::sin(radians(halfSweepDegrees));
    // The sideways room is counted twice because the slots lean to both sides of the base. With
    // labels on a horizontal dock, those five slots need about 476.7 across and 260.5 along.
    const double across = iconSize + 2 * (allowance + lateral + 14);
    const double along = outward + iconSize + 22;
    return horizontal ? QSizeF(across, along) : QSizeF(along, across);
}

QPointF FanOutArcLayout::basePoint(double crossAxisShift) const {
    const QSizeF frame = frameSize();
    const double half = iconSize / 2;
    const auto clampedTo = [half](double value, double length) {
        // std::clamp needs its upper bound at or above the lower one; the inner max ensures that
        // for a length shorter than an icon.
        return std::clamp(value, half, std::max(half, length - half));
    };
    switch (dockPosition) {
    case DockPosition::bottom:
        return {clampedTo(frame.width() / 2 + crossAxisShift, frame.width()), frame.height() - 8 - half};
    case DockPosition::top:
        return {clampedTo(frame.width() / 2 + crossAxisShift, frame.width()), 8 + half};
    case DockPosition::left:
        return {8 + half, clampedTo(frame.height() / 2 + crossAxisShift, frame.height())};
    case DockPosition::right:
        return {frame.width() - 8 - half, clampedTo(frame.height() / 2 + crossAxisShift, frame.height())};
    }
    return {};
}

FanOutItemConfiguration FanOutArcLayout::configuration(int index) const {
    const int n = std::max(slotCount, 1);
    // The angle grows evenly with the index: five slots get -7, -3.5, 0, 3.5 and 7 degrees. A
    // single slot stands straight, which also keeps n - 1 from dividing by zero.
    const double theta = n > 1 ? -halfSweepDegrees + 2 * halfSweepDegrees * index / (n - 1) : 0;
    const double r = (iconSize + slotGap) * index;
    const double s = r * std::sin(radians(theta));
    const double c = r * std::cos(radians(theta));
    FanOutItemConfiguration config;
    switch (dockPosition) {
    case DockPosition::bottom:
        config.offset = {s, -c};
        break;
    case DockPosition::top:
        config.offset = {s, c};
        break;
    case DockPosition::left:
        config.offset = {c, s};
        break;
    case DockPosition::right:
        config.offset = {-c, s};
        break;
    }
    // The tilt is weaker than the angle. The first of several slots lies on the base point itself,
    // as its r is 0, yet is still turned by -4.9 degrees.
    config.rotation = 0.7 * theta;
    // Runs from 0 at the first slot to 1 at the last, which ends at scale 0.94 and opacity 0.9.
    const double t = double(index) / std::max(n - 1, 1);
    config.scale = 1 - 0.06 * t;
    config.opacity = 1 - 0.1 * t;
    return config;
}

double FanOutArcLayout::snapped(double value, double backingScale) {
    // At a scale of 2, 10.3 becomes 20.6, rounds to 21 and gives 10.5.
    const double k = std::max(backingScale, 1.0);
    return std::round(value * k) / k;
}

FanOutSlotGeometry FanOutArcLayout::slot(int index, double crossAxisShift, double backingScale,
                                         int hoveredIndex) const {
    FanOutSlotGeometry g;
    g.config = configuration(index);
    const QPointF base = basePoint(crossAxisShift);
    // The 8 points match the margin basePoint() leaves, so a collapsed icon lies against the
    // frame's dock side.
    QPointF towardsEdge;
    switch (dockPosition) {
    case DockPosition::bottom:
        towardsEdge = {0, 8};
        break;
    case DockPosition::top:
        towardsEdge = {0, -8};
        break;
    case DockPosition::left:
        towardsEdge = {-8, 0};
        break;
    case DockPosition::right:
        towardsEdge = {8, 0};
        break;
    }
    const auto snap = [backingScale](QPointF p) {
        return QPointF(snapped(p.x(), backingScale), snapped(p.y(), backingScale));
    };
    g.expandedPosition = snap(base + QPointF(g.config.offset.width(), g.config.offset.height()));
    g.collapsedPosition = snap(base + towardsEdge);
    // The last slot starts 0.08 s after the first however many there are; five slots follow each
    // other by 0.02 s.
    g.entryDelay = slotCount < 2 ? 0 : index * 0.08 / (slotCount - 1);
    // Nearer slots cover farther ones: five slots get 5 down to 1, and the hovered one gets 6,
    // above them all.
    g.zIndexValue = index == hoveredIndex ? slotCount + 1 : slotCount - index;
    if (isHorizontal(dockPosition)) {
        g.labelAlignment = FanOutLabelAlignment::leading;
        g.labelOffset = {iconSize + 8, 0};
    } else {
        g.labelAlignment = FanOutLabelAlignment::top;
        g.labelOffset = {0, iconSize + 8};
    }
    return g;
}

} // namespace quayline
