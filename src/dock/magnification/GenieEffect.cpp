/*
 * Computes how an image bends and slides into a target at a screen edge, cut into strips.
 * stripCount says how many strips to use, quad gives the corners of the strip between two
 * fractions of the source, and genieTransform maps a flat strip onto those corners. The four edges
 * share one calculation in which v grows towards the edge.
 */
#include "dock/magnification/GenieEffect.h"

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Flat at both ends, 0.25 giving about 0.156; meant for 0 to 1 only, as 1.5 would give 0 again.
double smoothStep(double t) {
    return t * t * (3 - 2 * t);
}

} // namespace

GenieEffect::EdgeSpans GenieEffect::edgeSpans(const QRectF& r) const {
    switch (edge) {
    case Edge::bottom:
        return {r.left(), r.right(), r.top(), r.bottom()};
    case Edge::top:
        // Negated and swapped so that v still grows towards the edge: y from 100 to 400 becomes v
        // from -400 to -100.
        return {r.left(), r.right(), -r.bottom(), -r.top()};
    case Edge::left:
        return {r.top(), r.bottom(), -r.right(), -r.left()};
    case Edge::right:
        return {r.top(), r.bottom(), r.left(), r.right()};
    }
    return {};
}

GenieEffect::Quad GenieEffect::quad(double from, double to, double progress) const {
    const EdgeSpans s = edgeSpans(source);
    const EdgeSpans t = edgeSpans(target);
    double centre = 0;
    switch (edge) {
    case Edge::bottom:
        centre = target.center().y();
        break;
    case Edge::top:
        centre = -target.center().y();
        break;
    case Edge::left:
        centre = -target.center().x();
        break;
    case Edge::right:
        centre = target.center().x();
        break;
    }
    // The end lies at least minimumTravel past the near side even when the target overlaps the
    // source, which keeps travel, a divisor below, at no less than height plus minimumTravel.
    const double vEnd = std::max(centre, s.vNear + minimumTravel);
    const double travel = vEnd - s.vFar;
    const double height = s.vNear - s.vFar;

    double bend = 1;
    double slide = 0;
    // First the sides bend while nothing slides; then, fully bent, the image slides with growing
    // speed: halfway through that phase slide is 0.25.
    if (progress < bendShare) {
        bend = smoothStep(progress / bendShare);
    } else {
        const double r = (progress - bendShare) / (1 - bendShare);
        slide = r * r;
    }

    struct Line {
        double v, uMin, uMax;
    };
    const auto line = [&](double fraction) {
        // Lines pile up at vEnd. With vFar 100, height 300, travel 500 and slide 0.5, fraction 0
        // lies at 350 and fraction 1 stops at 600 instead of 650.
        const double v = std::min(s.vFar + fraction * height + slide * travel, vEnd);
        const double w = smoothStep(std::clamp((v - s.vFar) / travel, 0.0, 1.0));
        return Line{v, s.uMin + bend * w * (t.uMin - s.uMin), s.uMax + bend * w * (t.uMax - s.uMax)};
    };
    const Line a = line(from);
    const Line b = line(to);
    // For from below to, the corners run top left, top right, bottom right, bottom left on screen
    // for every edge, the order genieTransform relies on.
    switch (edge) {
    case Edge::bottom:
        return {QPointF(a.uMin, a.v), QPointF(a.uMax, a.v), QPointF(b.uMax, b.v), QPointF(b.uMin, b.v)};
    case Edge::top:
        return {QPointF(b.uMin, -b.v), QPointF(b.uMax, -b.v), QPointF(a.uMax, -a.v), QPointF(a.uMin, -a.v)};
    case Edge::left:
        return {QPointF(-b.v, b.uMin), QPointF(-a.v, a.uMin), QPointF(-a.v, a.uMax), QPointF(-b.v, b.uMax)};
    case Edge::right:
        return {QPointF(a.v, a.uMin), QPointF(b.v, b.uMin), QPointF(b.v, b.uMax), QPointF(a.v, a.uMax)};
    }
    return {};
}

int GenieEffect::stripCount() const {
    const double across = (edge == Edge::bottom || edge == Edge::top) ? source.height() : source.width();
    const double count = std::trunc(across / 5);
    // A NaN would pass through clamp, and converting it to int is undefined.
    if (!std::isfinite(count)) return 8;
    return int(std::clamp(count, 8.0, 96.0));
}

QTransform genieTransform(const GenieEffect::Quad& q, double width, double height) {
    const double x0 = q[0].x(), y0 = q[0].y(), x1 = q[1].x(), y1 = q[1].y();
    const double x2 = q[2].x(), y2 = q[2].y(), x3 = q[3].x(), y3 = q[3].y();
    const double dx1 = x1 - x2, dy1 = y1 - y2, dx2 = x3 - x2, dy2 = y3 - y2;
    const double dx3 = x0 - x1 + x2 - x3, dy3 = y0 - y1 + y2 - y3;
    const double det = dx1 * dy2 - dx2 * dy1;
    double gx = 0;
    double gy = 0;
    // A parallelogram needs no perspective, and a collapsed quad would divide by almost zero; both
    // keep gx and gy at 0.
    if (std::abs(det) > 1e-9 && (std::abs(dx3) > 1e-9 || std::abs(dy3) > 1e-9)) {
        gx = (dx3 * dy2 - dx2 * dy3) / det;
        gy = (dx1 * dy3 - dx3 * dy1) / det;
    }
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    // Row vectors, as QTransform maps them: (x, y, 1) * M.
    return QTransform((x1 - x0 + gx * x1) / w, (y1 - y0 + gx * y1) / w, gx / w, (x3 - x0 + gy * x3) / h,
                      (y3 - y0 + gy * y3) / h, gy / h, x0, y0, 1);
}

} // namespace quayline
