#pragma once

#include "kit/WidgetTextStyle.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace quayline {

// One line of a face's text: the font of a text style scaled to the slot, and its colour.
struct SystemFaceText {
    QString text;
    QFont font;
    QColor color;

    double height() const;
    double width() const;
    // In `rect`, vertically centred, shrunk to fit down to `minimumScale` and elided beyond.
    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, double minimumScale) const;
};

// The system font of the text style `scaledWidgetTextStyle` picks for `style` at `reference` points.
QFont systemFaceFont(WidgetTextStyle style, double reference, QFont::Weight weight = QFont::Normal);
// The named symbol in a `size` square centred on `centre`.
void paintSystemFaceSymbol(QPainter& painter, const QString& name, const QPointF& centre, double size,
                           const QColor& colour);

} // namespace quayline
