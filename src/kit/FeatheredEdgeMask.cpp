/*
 * Turns two fade lengths into gradient stops along the main axis and renders them as a Qt gradient
 * or straight into pixels. Lengths become capped shares of the frame, the shares become sampled
 * curve points, and brush() and fill() both draw from that one list, so their looks agree. An
 * empty list stands for a fully opaque mask.
 */
#include "kit/FeatheredEdgeMask.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quayline {

namespace {

constexpr int stopsPerEnd = 11;
// Shares at or below this count as no fade: 1 pixel of 2000 is 0.0005 and is dropped.
constexpr double noFade = 0.001;

QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// Flat at both ends, so a fade joins the opaque middle without a visible crease; 0.25 gives
// 0.15625 and 0.5 gives 0.5.
double smoothStep(double t) {
    const double x = std::clamp(t, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

} // namespace

FeatheredEdgeMask::AnimatableData FeatheredEdgeMask::animatableData() const {
    return {resolvedLeadingDistance(), resolvedTrailingDistance(), leadingFadeOpacity, trailingFadeOpacity};
}

void FeatheredEdgeMask::setAnimatableData(const AnimatableData& data) {
    // Once both optionals are set, later changes to fadeDistance have no effect on either end.
    leadingFadeDistance = std::max(0.0, data.leadingDistance);
    trailingFadeDistance = std::max(0.0, data.trailingDistance);
    leadingFadeOpacity = data.leadingOpacity;
    trailingFadeOpacity = data.trailingOpacity;
}

FeatheredEdgeMask::Fractions FeatheredEdgeMask::fractions(double length) const {
    // Also catches a NaN length, and keeps the division below away from zero.
    if (!(length > 0)) return {};
    // Each end is capped on its own: an over-long fade at one end does not shorten the other's.
    const auto share = [length](double distance) {
        // On a length of 100, a distance of 10 gives 0.1 and one of 80 is capped to 0.5; a
        // negative distance ends up as 0.
        const double f = std::min(0.5, distance / length);
        return f > noFade ? f : 0.0;
    };
    return {share(resolvedLeadingDistance()), share(resolvedTrailingDistance())};
}

FeatheredEdgeMask::Stops FeatheredEdgeMask::stops(double length) const {
    Stops result;
    const Fractions f = fractions(length);
    if (f.leading <= 0 && f.trailing <= 0) return result;
    const double p = std::max(0.01, edgeResponse);
    const double g = std::clamp(leadingFadeOpacity, 0.0, 1.0);
    const double h = std::clamp(trailingFadeOpacity, 0.0, 1.0);
    // There is no bounds check: 11 leading stops, 1 opaque stop and 11 trailing ones fill the
    // array's 23 places exactly, so raising stopsPerEnd needs a larger array.
    const auto add = [&result](double location, double opacity) { result.at[result.count++] = {location, opacity}; };
    if (f.leading > 0) {
        for (int i = 0; i < stopsPerEnd; ++i) {
            const double t = double(i) / (stopsPerEnd - 1);
            // Runs from 1 - g at the outer edge to 1 at the inner end. With g = 0.6 and p = 1 the
            // opacities at t = 0, 0.5 and 1 are 0.4, 0.7 and 1.
            add(t * f.leading, 1 - (1 - std::pow(smoothStep(t), p)) * g);
        }
    } else {
        add(0, 1);
    }
    if (f.trailing > 0) {
        // Holds the middle opaque up to the trailing fade. The first fade stop falls on the same
        // location with the same opacity, 1.
        add(1 - f.trailing, 1);
        for (int i = 0; i < stopsPerEnd; ++i) {
            const double t = double(i) / (stopsPerEnd - 1);
            add(t * f.trailing + (1 - f.trailing), 1 - std::pow(smoothStep(t), p) * h);
        }
    } else {
        add(1, 1);
    }
    return result;
}

double FeatheredEdgeMask::Stops::opacityAt(double location) const {
    if (count == 0) return 1;
    if (!(location > at[0].first)) return at[0].second;
    for (std::size_t i = 1; i < count; ++i) {
        const auto& [end, to] = at[i];
        // Passing over stops at or before the location leaves start <= location < end, so the
        // division never meets the zero-length step between two stops that share a location.
        if (location >= end) continue;
        const auto& [start, from] = at[i - 1];
        return from + (to - from) * (location - start) / (end - start);
    }
    return at[count - 1].second;
}

std::pair<QRectF, QRectF> FeatheredEdgeMask::fadedBands(const QRectF& frame) const {
    const bool horizontal = isHorizontal(position);
    const double length = horizontal ? frame.width() : frame.height();
    const Fractions f = fractions(length);
    // Shares that were dropped as too small give a band of zero extent here, in step with what
    // stops() draws.
    const double lead = f.leading * length;
    const double trail = f.trailing * length;
    if (horizontal)
        return {QRectF(frame.left(), frame.top(), lead, frame.height()),
                QRectF(frame.right() - trail, frame.top(), trail, frame.height())};
    return {QRectF(frame.left(), frame.top(), frame.width(), lead),
            QRectF(frame.left(), frame.bottom() - trail, frame.width(), trail)};
}

QBrush FeatheredEdgeMask::brush(const QRectF& frame) const {
    const bool horizontal = isHorizontal(position);
    const Stops found = stops(horizontal ? frame.width() : frame.height());
    if (found.count == 0) return QBrush(Qt::white);
    // The leading end is the left end of a horizontal dock and the top end of a vertical one.
    QLinearGradient gradient(
        horizontal ? QPointF(frame.left(), frame.center().y()) : QPointF(frame.center().x(), frame.top()),
        horizontal ? QPointF(frame.right(), frame.center().y()) : QPointF(frame.center().x(), frame.bottom()));
    for (std::size_t i = 0; i < found.count; ++i)
        gradient.setColorAt(found.at[i].first, white(found.at[i].second));
    return QBrush(gradient);
}

void FeatheredEdgeMask::paint(QPainter& painter, const QRectF& frame) const {
    if (frame.width() <= 0 || frame.height() <= 0) return;
    painter.fillRect(frame, brush(frame));
}

void FeatheredEdgeMask::fill(QImage& image, const QSize& pixels, double restLength, const QRectF& placed) const {
    const int width = std::min(pixels.width(), image.width());
    const int height = std::min(pixels.height(), image.height());
    // Any other pixel format leaves the image untouched, since the rows are written as
    // premultiplied 32-bit values.
    if (width <= 0 || height <= 0 || image.format() != QImage::Format_ARGB32_Premultiplied) return;
    const bool horizontal = isHorizontal(position);
    // The shares come from the rest length and are then stretched: a fade of 20 on a rest length
    // of 200 is 0.1, which covers 10 pixels when the placed frame is 100 long.
    const Stops found = stops(restLength);
    const double start = horizontal ? placed.left() : placed.top();
    const double length = horizontal ? placed.width() : placed.height();
    // How much of pixel `i` lies inside [low, high).
    const auto cover = [](int i, double low, double high) {
        // For a band from 3.25 to 10, pixel 3 gets 0.75, pixel 4 gets 1 and pixel 10 gets 0.
        return std::clamp(std::min(i + 1.0, high) - std::max(double(i), low), 0.0, 1.0);
    };
    // The mask at the middle of pixel `i` along the main axis, as a gradient samples it.
    const auto along = [&](int i) { return length > 0 ? found.opacityAt((i + 0.5 - start) / length) : 0.0; };
    const auto whiteAt = [](double alpha) {
        // Premultiplied white has every channel equal to its alpha, so 0.5 becomes 128 in all
        // four.
        const int a = int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
        return qRgba(a, a, a, a);
    };
    const int alongPixels = horizontal ? width : height;
    const int acrossPixels = horizontal ? height : width;
    const double acrossLow = horizontal ? placed.top() : placed.left();
    const double acrossHigh = horizontal ? placed.bottom() : placed.right();
    if (horizontal) {
        // Rows wholly inside are one row copied.
        int whole = -1;
        for (int y = 0; y < acrossPixels; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const double coverY = cover(y, acrossLow, acrossHigh);
            // Fully covered rows differ in nothing, as the mask varies only along x here; partly
            // covered rows at the top and bottom are still computed one by one.
            if (coverY == 1 && whole >= 0) {
                std::memcpy(line, image.constScanLine(whole), std::size_t(alongPixels) * sizeof(QRgb));
                continue;
            }
            for (int x = 0; x < alongPixels; ++x)
                line[x] = whiteAt(along(x) * cover(x, placed.left(), placed.right()) * coverY);
            if (coverY == 1) whole = y;
        }
        return;
    }
    for (int y = 0; y < alongPixels; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // In a vertical dock the mask is constant across a row, so it is sampled once per row and
        // only the side coverage varies by pixel.
        const double value = along(y) * cover(y, placed.top(), placed.bottom());
        for (int x = 0; x < acrossPixels; ++x)
            line[x] = whiteAt(value * cover(x, acrossLow, acrossHigh));
    }
}

} // namespace quayline
