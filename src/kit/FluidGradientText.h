#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// One line of text painted with a linear gradient of its colours from its leading to its trailing edge (right
// to left in a right-to-left layout); the font, the truncation and the direction come from where it is drawn.
// Plain text.
struct FluidGradientText {
    QString text;
    QList<QColor> colors;

    // The text as it fits `width` with that truncation.
    QString fitted(const QFont& font, double width, Qt::TextElideMode truncation) const;
    // In `rect`, vertically centred and aligned to its leading edge in `direction` (that of what lays it out, so
    // it sits where plain text beside it would), the gradient spanning the drawn text. Without colours the
    // painter's pen is kept; a single colour is a plain fill.
    void paint(QPainter& painter, const QRectF& rect, Qt::TextElideMode truncation = Qt::ElideRight,
               Qt::LayoutDirection direction = Qt::LeftToRight) const;
};

} // namespace quayline
