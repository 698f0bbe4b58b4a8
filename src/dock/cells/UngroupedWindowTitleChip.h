#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// The title chip over the icon of a cell bound to one window: the window's title on a dark capsule along the
// icon's lower edge, on one line, cut short at the end. The title is drawn as plain text.
struct UngroupedWindowTitleChip {
    QString title;
    double iconSize = 48;
    double textSize = 9;

    // The capsule for an icon drawn in `iconRect`.
    QRectF chipRect(const QRectF& iconRect) const;
    void paint(QPainter& painter, const QRectF& iconRect) const;
};

} // namespace quayline
