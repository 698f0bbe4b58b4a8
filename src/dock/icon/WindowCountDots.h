#pragma once

#include "settings/store/DockPosition.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace quayline {

// A row of window dots along the dock's axis.
struct WindowCountDots {
    int count = 0;
    QColor color;
    DockPosition position = DockPosition::bottom;
    double dotSize = 4;
    double dotSpacing = 3;
    bool isOutlined = false;
    bool onCardBackground = false;

    // The row's length along the dock's axis (0 without dots).
    static double length(int count, double dotSize, double dotSpacing);
    double length() const { return length(count, dotSize, dotSpacing); }
    // Centred on `centre`.
    void paint(QPainter& painter, const QPointF& centre) const;
};

} // namespace quayline
