#include "dock/bar/FeatheredEdgeMask.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr int stopsPerEnd = 11;
constexpr double noFade = 0.001;

QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

double smoothStep(double t) {
    const double x = std::clamp(t, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

} // namespace

FeatheredEdgeMask::AnimatableData FeatheredEdgeMask::animatableData() const {
    return {resolvedLeadingDistance(), resolvedTrailingDistance(), leadingFadeOpacity, trailingFadeOpacity};
}

void FeatheredEdgeMask::setAnimatableData(const AnimatableData& data) {
    leadingFadeDistance = std::max(0.0, data.leadingDistance);
    trailingFadeDistance = std::max(0.0, data.trailingDistance);
    leadingFadeOpacity = data.leadingOpacity;
    trailingFadeOpacity = data.trailingOpacity;
}

FeatheredEdgeMask::Fractions FeatheredEdgeMask::fractions(double length) const {
    if (!(length > 0)) return {};
    // Each end is capped on its own: an over-long fade at one end does not shorten the other's.
    const auto share = [length](double distance) {
        const double f = std::min(0.5, distance / length);
        return f > noFade ? f : 0.0;
    };
    return {share(resolvedLeadingDistance()), share(resolvedTrailingDistance())};
}

std::vector<std::pair<double, double>> FeatheredEdgeMask::stops(double length) const {
    const Fractions f = fractions(length);
    if (f.leading <= 0 && f.trailing <= 0) return {};
    const double p = std::max(0.01, edgeResponse);
    const double g = std::clamp(leadingFadeOpacity, 0.0, 1.0);
    const double h = std::clamp(trailingFadeOpacity, 0.0, 1.0);
    std::vector<std::pair<double, double>> result;
    result.reserve(2 * stopsPerEnd + 1);
    if (f.leading > 0) {
        for (int i = 0; i < stopsPerEnd; ++i) {
            const double t = double(i) / (stopsPerEnd - 1);
            result.emplace_back(t * f.leading, 1 - (1 - std::pow(smoothStep(t), p)) * g);
        }
    } else {
        result.emplace_back(0, 1);
    }
    if (f.trailing > 0) {
        result.emplace_back(1 - f.trailing, 1);
        for (int i = 0; i < stopsPerEnd; ++i) {
            const double t = double(i) / (stopsPerEnd - 1);
            result.emplace_back(t * f.trailing + (1 - f.trailing), 1 - std::pow(smoothStep(t), p) * h);
        }
    } else {
        result.emplace_back(1, 1);
    }
    return result;
}

std::pair<QRectF, QRectF> FeatheredEdgeMask::fadedBands(const QRectF& frame) const {
    const bool horizontal = isHorizontal(position);
    const double length = horizontal ? frame.width() : frame.height();
    const Fractions f = fractions(length);
    const double lead = f.leading * length;
    const double trail = f.trailing * length;
    if (horizontal)
        return {QRectF(frame.left(), frame.top(), lead, frame.height()),
                QRectF(frame.right() - trail, frame.top(), trail, frame.height())};
    return {QRectF(frame.left(), frame.top(), frame.width(), lead),
            QRectF(frame.left(), frame.bottom() - trail, frame.width(), trail)};
}

void FeatheredEdgeMask::paint(QPainter& painter, const QRectF& frame) const {
    if (frame.width() <= 0 || frame.height() <= 0) return;
    const bool horizontal = isHorizontal(position);
    const std::vector<std::pair<double, double>> gradientStops = stops(horizontal ? frame.width() : frame.height());
    if (gradientStops.empty()) {
        painter.fillRect(frame, Qt::white);
        return;
    }
    // The leading end is the left end of a horizontal dock and the top end of a vertical one.
    QLinearGradient gradient(
        horizontal ? QPointF(frame.left(), frame.center().y()) : QPointF(frame.center().x(), frame.top()),
        horizontal ? QPointF(frame.right(), frame.center().y()) : QPointF(frame.center().x(), frame.bottom()));
    for (const auto& [location, opacity] : gradientStops)
        gradient.setColorAt(location, white(opacity));
    painter.fillRect(frame, gradient);
}

} // namespace quayline
