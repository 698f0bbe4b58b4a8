#pragma once

#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// A named symbol in a `size` × `size` square centred in the rectangle, its aspect kept, in the primary foreground.
// The catalogue's pictures are drawn at one weight, and have one layer, so `weight` changes nothing drawn.
struct WidgetSymbol {
    QString name;
    double size = 16;
    QFont::Weight weight = QFont::Normal;

    QRectF frame(const QRectF& rect) const;
    // False when the catalogue has no picture for the name.
    bool paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;

    bool operator==(const WidgetSymbol&) const = default;
};

} // namespace quayline
