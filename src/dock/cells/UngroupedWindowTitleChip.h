#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// The title chip over the icon of a cell bound to one window: the window's title on a dark capsule along the
// icon's edge nearer the screen's middle (the lower one, or the upper one on a dock at the top), on one line,
// cut short at the end. The title is drawn as plain text.
struct UngroupedWindowTitleChip {
    static constexpr double edgePadding = 2;

    QString title;
    double iconSize = 48;
    double textSize = 9;

    // The text size: the requested one, at most 0.22 of the icon, within 9...18.
    double fontSize() const;
    QFont font() const;
    // The capsule for an icon drawn in `iconRect`: never wider than the icon less 2 points on each side.
    QRectF chipRect(const QRectF& iconRect, bool alongTopEdge = false) const;
    void paint(QPainter& painter, const QRectF& iconRect, bool alongTopEdge = false) const;
};

} // namespace quayline
