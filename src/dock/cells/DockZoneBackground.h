#pragma once

#include <QColor>
#include <QList>

#include <optional>

class QPainter;
class QRectF;

namespace quayline {

// The background of a drop zone: its rounded shape filled, and its border stroked inside the shape (butt caps,
// miter joins), solid or dashed.
struct DockZoneBackground {
    QColor fill;
    QColor stroke;
    double lineWidth = 1;
    // On and off lengths in points; empty for a solid line.
    QList<double> dash;

    bool operator==(const DockZoneBackground&) const = default;

    void paint(QPainter& painter, const QRectF& rect, double cornerRadius) const;
    // Between two backgrounds (none is the other one's shape, clear): colours and width blended, the dash of the
    // nearer one.
    static std::optional<DockZoneBackground> blend(const std::optional<DockZoneBackground>& from,
                                                   const std::optional<DockZoneBackground>& to, double progress);
};

} // namespace quayline
