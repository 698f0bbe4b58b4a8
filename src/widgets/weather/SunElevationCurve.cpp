#include "widgets/weather/SunElevationCurve.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

// The sunrise threshold: the marker turns from the night disc to the Sun where the day turns.
constexpr double sunUpElevation = -0.833;

QColor white(double opacity) {
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

SunElevationCurve::Geometry SunElevationCurve::geometry(QSizeF size) const {
    Geometry g;
    const double w = size.width();
    const double h = size.height();
    g.inset = sunSize / 2 + lineWidth;
    const double usable = std::max(h - 2 * g.inset, 0.0);
    const std::vector<double>& samples = snapshot.day.elevationSamples;
    if (!samples.empty()) {
        const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
        g.top = std::max(*highest, 8.0);
        g.bottom = std::min(*lowest, -8.0);
    }
    const double span = std::max(g.top - g.bottom, 1.0);
    const auto y = [&](double v) { return (1 - (v - g.bottom) / span) * usable + g.inset; };
    if (samples.size() >= 2) {
        const double step = w / double(samples.size() - 1);
        for (std::size_t i = 0; i < samples.size(); ++i)
            g.points.emplace_back(double(i) * step, y(samples[i]));
    }
    g.horizonY = y(0);
    const double dayLength = double(snapshot.day.dayStart.msecsTo(snapshot.day.dayEnd));
    const double fraction =
        dayLength > 0 ? std::clamp(double(snapshot.day.dayStart.msecsTo(snapshot.now)) / dayLength, 0.0, 1.0) : 0;
    g.sun = QPointF(w * fraction, y(snapshot.elevation));
    g.sunIsUp = snapshot.elevation > sunUpElevation;
    return g;
}

void SunElevationCurve::paint(QPainter& target, const QRectF& rect) const {
    if (rect.isEmpty()) return;
    // Drawn on an image of its own: the paint engine of the image it lands on would keep the buffers of the dashed
    // stroke's outline for as long as that image lives.
    const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1;
    QImage image((rect.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const Geometry g = geometry(rect.size());
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = rect.width();
    // Only what lies above the horizon line shows of the area and the solid curve.
    const QRectF aboveHorizon(0, 0, w, std::max(g.horizonY, 0.0));
    if (!g.points.empty()) {
        QPainterPath curve(g.points.front());
        for (std::size_t i = 1; i < g.points.size(); ++i)
            curve.lineTo(g.points[i]);
        QPainterPath area(QPointF(g.points.front().x(), g.horizonY));
        for (const QPointF& point : g.points)
            area.lineTo(point);
        area.lineTo(g.points.back().x(), g.horizonY);
        area.closeSubpath();

        painter.save();
        painter.setClipRect(aboveHorizon);
        QLinearGradient fill(0, 0, 0, rect.height());
        fill.setColorAt(0, white(0.35));
        fill.setColorAt(1, white(0.06));
        painter.fillPath(area, fill);
        painter.restore();

        QPen dashed(white(0.35), lineWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Qt's dash lengths are in units of the pen's width: 1.5 and 2 line widths.
        dashed.setDashPattern({1.5, 2});
        painter.strokePath(curve, dashed);

        painter.save();
        painter.setClipRect(aboveHorizon);
        QPen solid(white(0.95), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        solid.setMiterLimit(10);
        painter.strokePath(curve, solid);
        painter.restore();
    }
    painter.setPen(QPen(white(0.55), std::max(0.6 * lineWidth, 0.75), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(0, g.horizonY), QPointF(w, g.horizonY));

    if (g.sunIsUp) {
        // The glow: the system yellow fading out over half the marker's size around it.
        QRadialGradient glow(g.sun, sunSize);
        glow.setColorAt(0.5, QColor(255, 204, 0, 230));
        glow.setColorAt(1, QColor(255, 204, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(g.sun, sunSize, sunSize);
        painter.setBrush(QColor::fromRgbF(1.0f, 0.84f, 0.30f));
        painter.drawEllipse(g.sun, sunSize / 2, sunSize / 2);
    } else {
        const double radius = 0.4 * sunSize;
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(white(0.9));
        painter.drawEllipse(g.sun, radius, radius);
    }
    painter.end();
    target.drawImage(rect.topLeft(), image);
}

} // namespace quayline
