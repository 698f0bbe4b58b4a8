#pragma once

#include "settings/store/DockPosition.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace quayline {

// The running indicator as window dots along the dock's edge: one per window up to three (one for none), and a
// plus after three dots from four windows on. On a card the dots get a thin dark rim and the group a shadow.
struct WindowCountDots {
    static constexpr int mostDots = 3;
    static constexpr double plusScale = 1.5; // the plus's side, in dot sizes

    int count = 0;
    QColor color;
    DockPosition position = DockPosition::bottom;
    double dotSize = 4;
    double dotSpacing = 3;
    bool isOutlined = false;
    bool onCardBackground = false;

    // The group's length along the dock's edge.
    static double length(int count, double dotSize, double dotSpacing);
    double length() const { return length(count, dotSize, dotSpacing); }
    // Centred on `centre`.
    void paint(QPainter& painter, const QPointF& centre) const;
};

// A plus whose arms are `thickness` of the rectangle's shorter side wide and reach its edges.
QPainterPath plusShape(const QRectF& rect, double thickness);

} // namespace quayline
