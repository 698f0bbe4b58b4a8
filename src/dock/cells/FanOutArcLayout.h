#pragma once

#include "settings/store/DockPosition.h"

#include <QPointF>
#include <QSizeF>

namespace quayline {

// One slot's geometry on a fan's arc, relative to the fan's base point.
struct FanOutItemConfiguration {
    QSizeF offset;
    double rotation = 0; // degrees, clockwise on screen
    double scale = 1;
    double opacity = 1;
    bool operator==(const FanOutItemConfiguration&) const = default;
};

// Where the pill of a hovered slot sits against the slot: beside the icon on a horizontal dock, below it on a
// vertical one.
enum class FanOutLabelAlignment { leading, top };

// Where one slot of a fan is drawn, in the fan's frame (origin top left, y down; positions are slot centres).
struct FanOutSlotGeometry {
    FanOutItemConfiguration config;
    QPointF expandedPosition;
    QPointF collapsedPosition;
    double entryDelay = 0; // seconds after the fan opens
    double zIndexValue = 0;
    FanOutLabelAlignment labelAlignment = FanOutLabelAlignment::leading;
    QSizeF labelOffset;
};

// The arc that a fan of slots leaves the dock edge on: a line bent by 14° over its length, each slot one icon
// and 10 points further out. The constants hold the registered dock edge padding (4): the user's value of that
// setting leaves the fan alone.
struct FanOutArcLayout {
    static constexpr double halfSweepDegrees = 7;
    static constexpr double slotGap = 10;
    static constexpr double labelAllowanceAlongDock = 180;
    static constexpr double labelAllowanceAcrossDock = 36;

    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 40;
    int slotCount = 1;
    bool hasLabels = true;

    QSizeF frameSize() const;
    // Where the first slot sits: against the dock edge, shifted along the dock by `crossAxisShift` no further than
    // keeps the first icon inside the frame.
    QPointF basePoint(double crossAxisShift) const;
    FanOutItemConfiguration configuration(int index) const;
    // `hoveredIndex` names the slot under the pointer (-1: none); positions snap to the pixel grid of `scale`.
    FanOutSlotGeometry slot(int index, double crossAxisShift, double backingScale, int hoveredIndex) const;
    // round(v × k) / k, halves away from zero, k at least 1.
    static double snapped(double value, double backingScale);
};

} // namespace quayline
