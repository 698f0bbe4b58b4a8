#include "dock/bar/FeatheredEdgeMask.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr int stopsPerEnd = 11;

QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace

double FeatheredEdgeMask::opacityAt(double t, double fadeOpacity) const {
    const double x = std::clamp(t, 0.0, 1.0);
    const double smooth = x * x * (3 - 2 * x);
    const double curve = std::pow(smooth, std::max(edgeResponse, 0.01));
    return 1 - std::clamp(fadeOpacity, 0.0, 1.0) * (1 - curve);
}

void FeatheredEdgeMask::paint(QPainter& painter, const QRectF& frame) const {
    if (frame.width() <= 0 || frame.height() <= 0) return;
    const bool horizontal = isHorizontal(position);
    const double length = horizontal ? frame.width() : frame.height();
    double leading = std::max(0.0, leadingFadeDistance.value_or(fadeDistance));
    double trailing = std::max(0.0, trailingFadeDistance.value_or(fadeDistance));
    if (leading + trailing > length) {
        // Two fades longer than the frame share it in proportion.
        const double scale = length / (leading + trailing);
        leading *= scale;
        trailing *= scale;
    }
    if (leading <= 0 && trailing <= 0) {
        painter.fillRect(frame, Qt::white);
        return;
    }
    // The leading end is the left end of a horizontal dock and the top end of a vertical one.
    QLinearGradient gradient(frame.topLeft(), horizontal ? frame.topRight() : frame.bottomLeft());
    for (int i = 0; i < stopsPerEnd; ++i) {
        const double t = double(i) / (stopsPerEnd - 1);
        if (leading > 0) gradient.setColorAt(t * leading / length, white(opacityAt(t, leadingFadeOpacity)));
        if (trailing > 0) gradient.setColorAt(1 - t * trailing / length, white(opacityAt(t, trailingFadeOpacity)));
    }
    if (leading <= 0) gradient.setColorAt(0, Qt::white);
    if (trailing <= 0) gradient.setColorAt(1, Qt::white);
    painter.fillRect(frame, gradient);
}

} // namespace quayline
