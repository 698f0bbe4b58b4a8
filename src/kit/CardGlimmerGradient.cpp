#include "kit/CardGlimmerGradient.h"

#include <array>
#include <utility>

namespace quayline {

namespace {

QGradientStops glimmerStops() {
    // Location and opacity of white.
    static constexpr std::array<std::pair<double, double>, 13> stops{{{0, 0.72},
                                                                      {0.03, 0.66},
                                                                      {0.07, 0.48},
                                                                      {0.15, 0.28},
                                                                      {0.25, 0.15},
                                                                      {0.37, 0.04},
                                                                      {0.5, 0},
                                                                      {0.63, 0.03},
                                                                      {0.75, 0.12},
                                                                      {0.85, 0.23},
                                                                      {0.93, 0.4},
                                                                      {0.97, 0.55},
                                                                      {1, 0.6}}};
    QGradientStops result;
    for (const auto& [location, opacity] : stops)
        result.append({location, QColor::fromRgbF(1, 1, 1, float(opacity))});
    return result;
}

} // namespace

const QLinearGradient& cardGlimmerGradient() {
    static const QLinearGradient gradient = [] {
        QLinearGradient g(0, 0, 1, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setStops(glimmerStops());
        return g;
    }();
    return gradient;
}

QLinearGradient cardGlimmerGradientFor(const QRectF& rect) {
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setStops(cardGlimmerGradient().stops());
    return g;
}

QLinearGradient verticalRimGradientFor(const QRectF& rect) {
    QLinearGradient g(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    g.setStops(cardGlimmerGradient().stops());
    return g;
}

} // namespace quayline
