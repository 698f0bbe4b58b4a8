/*
 * Paints a round button as a disc with a vertical gradient between two shades of one base colour,
 * then a thin rim inside its edge. The painter's state is saved and restored around both.
 */
#include "kit/TrafficLightOrb.h"

#include "kit/CardGlimmerGradient.h"
#include "kit/PanelPalette.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quayline {

double TrafficLightOrb::rimWidth(double diameter) {
    // One fourteenth of the diameter, at least 0.5: 28 gives 2, while 5 gives 0.5.
    return std::max(diameter / 14, 0.5);
}

QColor TrafficLightOrb::topColor() const {
    return PanelPalette::shiftedTowardStrongestChannel(base, -shade);
}

QColor TrafficLightOrb::bottomColor() const {
    return PanelPalette::shiftedTowardStrongestChannel(base, shade);
}

void TrafficLightOrb::paint(QPainter& painter, const QPointF& centre) const {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(diameter > 0) || !std::isfinite(diameter)) return;
    const double radius = diameter / 2;
    const QRectF frame(centre - QPointF(radius, radius), QSizeF(diameter, diameter));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The colours blend over the middle half only; at diameter 12 that is from 3 to 9 below the
    // top, with flat colour beyond.
    QLinearGradient body(QPointF(frame.center().x(), frame.top() + diameter * 0.25),
                         QPointF(frame.center().x(), frame.top() + diameter * 0.75));
    body.setColorAt(0, topColor());
    body.setColorAt(1, bottomColor());
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(frame);

    const double rim = rimWidth(diameter);
    QPen pen(QBrush(verticalRimGradientFor(frame)), rim, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half the rim keeps the stroke within the disc.
    painter.drawEllipse(frame.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));
    painter.restore();
}

} // namespace quayline
