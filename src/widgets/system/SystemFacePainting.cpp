#include "widgets/system/SystemFacePainting.h"

#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quayline {

double SystemFaceText::height() const {
    return QFontMetricsF(font).height();
}

double SystemFaceText::width() const {
    return QFontMetricsF(font).horizontalAdvance(text);
}

void SystemFaceText::paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, double minimumScale) const {
    if (text.isEmpty() || rect.width() <= 0) return;
    painter.setPen(color);
    const int flags = int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine;
    // A text that fits is drawn as it is: measured once, neither shrunk nor elided.
    if (QFontMetricsF(font).horizontalAdvance(text) <= rect.width()) {
        painter.setFont(font);
        painter.drawText(rect, flags, text);
        return;
    }
    // Fitted a pixel short of the room: a scaled font's hinted advance can run a little past the linear one, and
    // would elide a text that fits.
    const QFont fitted = fittedFont(font, text, std::max(rect.width() - 1, 1.0), minimumScale);
    painter.setFont(fitted);
    painter.drawText(rect, flags, QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width()));
}

QFont systemFaceFont(WidgetTextStyle style, double reference, QFont::Weight weight) {
    return widgetFont(scaledWidgetTextStyle(style, reference), weight);
}

void paintSystemFaceSymbol(QPainter& painter, const QString& name, const QPointF& centre, double size,
                           const QColor& colour) {
    if (size <= 0) return;
    PanelSymbol::paint(painter, name, QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), colour);
}

} // namespace quayline
