/*
 * Works out which part of a monitor the panels leave free. Lists of numbers become struts,
 * visibleArea cuts a monitor by the struts that reach it, and withinWorkArea trims such an area
 * further where the desktop's work area has an edge that no strut accounts for. Strut thicknesses
 * count from the edges of the root, not of the monitor, so both steps need the root's size. No
 * state is kept between calls.
 */
#include "platform/Strut.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Takes the values in the order of _NET_WM_STRUT_PARTIAL: four thicknesses, then a start and an
// end for each side. Values past the twelfth are ignored.
std::optional<Strut> Strut::fromPartial(const QList<uint32_t>& values) {
    if (values.size() < 12) return std::nullopt;
    Strut strut;
    strut.left = values[0];
    strut.right = values[1];
    strut.top = values[2];
    strut.bottom = values[3];
    strut.leftStartY = values[4];
    strut.leftEndY = values[5];
    strut.rightStartY = values[6];
    strut.rightEndY = values[7];
    strut.topStartX = values[8];
    strut.topEndX = values[9];
    strut.bottomStartX = values[10];
    strut.bottomEndX = values[11];
    return strut;
}

std::optional<Strut> Strut::fromEdges(const QList<uint32_t>& values, const QSizeF& rootSize) {
    if (values.size() < 4) return std::nullopt;
    // The ends are inclusive, as spanLength counts them: a root 1920 wide ends at column 1919,
    // which gives a span of 1920 again.
    const double lastX = std::max(0.0, rootSize.width() - 1);
    const double lastY = std::max(0.0, rootSize.height() - 1);
    return Strut{.left = double(values[0]),
                 .right = double(values[1]),
                 .top = double(values[2]),
                 .bottom = double(values[3]),
                 .leftStartY = 0,
                 .leftEndY = lastY,
                 .rightStartY = 0,
                 .rightEndY = lastY,
                 .topStartX = 0,
                 .topEndX = lastX,
                 .bottomStartX = 0,
                 .bottomEndX = lastX};
}

namespace {

// The rows or columns from start to end, both in; nothing for an end before the start.
double spanLength(double start, double end) {
    return std::max(0.0, end - start + 1);
}

} // namespace

QRectF Strut::visibleArea(const QRectF& monitor, const QSizeF& rootSize, const QList<Strut>& struts) {
    double left = monitor.left();
    double right = monitor.right();
    double top = monitor.top();
    double bottom = monitor.bottom();
    const auto overlaps = [&](const QRectF& band) { return band.width() > 0 && band.intersects(monitor); };
    for (const Strut& strut : struts) {
        // A band that reaches the monitor's far side is skipped, as it belongs to a panel further
        // on. With two monitors 1920 wide side by side, a left strut of 1960 leaves the first
        // whole (1960 is not below 1920) and starts the second at 1960.
        if (const QRectF band(0, strut.leftStartY, strut.left, spanLength(strut.leftStartY, strut.leftEndY));
            overlaps(band) && band.right() < monitor.right())
            left = std::max(left, band.right());
        if (const QRectF band(rootSize.width() - strut.right, strut.rightStartY, strut.right,
                              spanLength(strut.rightStartY, strut.rightEndY));
            overlaps(band) && band.left() > monitor.left())
            right = std::min(right, band.left());
        if (const QRectF band(strut.topStartX, 0, spanLength(strut.topStartX, strut.topEndX), strut.top);
            overlaps(band) && band.bottom() < monitor.bottom())
            top = std::max(top, band.bottom());
        if (const QRectF band(strut.bottomStartX, rootSize.height() - strut.bottom,
                              spanLength(strut.bottomStartX, strut.bottomEndX), strut.bottom);
            overlaps(band) && band.top() > monitor.top())
            bottom = std::min(bottom, band.top());
    }
    // Struts from opposite sides may cross; the size then stops at zero instead of going negative.
    return QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

QRectF Strut::withinWorkArea(const QRectF& area, const QRectF& workArea, const QSizeF& rootSize,
                             const QList<Strut>& struts, const QList<QRectF>& windows) {
    // The reference return type matters: without it the lambda would return a copy, and the
    // function's reference would point to a destroyed temporary.
    return withinWorkArea(area, workArea, rootSize, struts, [&]() -> const QList<QRectF>& { return windows; });
}

// `windows` is called only for an edge that crosses the area and that no strut explains, at most
// once per side, so a costly window list is not fetched without need.
QRectF Strut::withinWorkArea(const QRectF& area, const QRectF& workArea, const QSizeF& rootSize,
                             const QList<Strut>& struts, const std::function<const QList<QRectF>&()>& windows) {
    // An empty work area tells nothing, so it cuts nothing.
    if (workArea.isEmpty()) return area;
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    const auto explained = [&](auto edgeOf) {
        return std::any_of(struts.cbegin(), struts.cend(), [&](const Strut& strut) { return edgeOf(strut); });
    };
    // A panel's inner side lies on the edge it made, give or take a border.
    const auto onEdge = [](double side, double edge) { return std::abs(side - edge) <= 2; };
    // Whether the edge is a panel's that stands on this monitor: a panel found elsewhere only leaves it alone.
    const auto cutsHere = [&](auto isPanel, auto onThisMonitor) {
        bool found = false;
        for (const QRectF& window : windows()) {
            if (!isPanel(window)) continue;
            if (onThisMonitor(window)) return true;
            found = true;
        }
        // With no matching panel at all the edge still cuts, since nothing places it on another
        // monitor. If a 30 pixel top panel spans only x 1920 to 3840, a monitor from 0 to 1920
        // finds it elsewhere and keeps its top.
        return !found;
    };
    // Strict comparisons: a window that only touches the area's border is not on this monitor.
    const auto acrossY = [&](const QRectF& w) { return w.top() < area.y() + area.height() && w.bottom() > area.top(); };
    const auto acrossX = [&](const QRectF& w) { return w.left() < area.x() + area.width() && w.right() > area.left(); };
    double left = area.left();
    double right = area.x() + area.width();
    double top = area.top();
    double bottom = area.y() + area.height();
    const double workLeft = workArea.left();
    const double workRight = workArea.x() + workArea.width();
    const double workTop = workArea.top();
    const double workBottom = workArea.y() + workArea.height();
    const double rootRight = rootSize.width();
    const double rootBottom = rootSize.height();
    // An edge cuts the area where it crosses it, unless a client's strut put it there: the struts were counted per
    // monitor above, and the work area stretches each across the whole desktop.
    if (workLeft > left && workLeft < right &&
        !explained([&](const Strut& s) { return s.left > 0 && near(s.left, workLeft); }) &&
        cutsHere([&](const QRectF& w) { return w.left() >= -0.5 && onEdge(w.x() + w.width(), workLeft); }, acrossY))
        left = workLeft;
    // Right and bottom struts are turned into coordinates first: on a root 3840 wide, a right
    // strut of 40 explains a work area that ends at 3800.
    if (workRight < right && workRight > left &&
        !explained([&](const Strut& s) { return s.right > 0 && near(rootRight - s.right, workRight); }) &&
        cutsHere([&](const QRectF& w) { return w.x() + w.width() <= rootRight + 0.5 && onEdge(w.left(), workRight); },
                 acrossY))
        right = workRight;
    if (workTop > top && workTop < bottom &&
        !explained([&](const Strut& s) { return s.top > 0 && near(s.top, workTop); }) &&
        cutsHere([&](const QRectF& w) { return w.top() >= -0.5 && onEdge(w.y() + w.height(), workTop); }, acrossX))
        top = workTop;
    if (workBottom < bottom && workBottom > top &&
        !explained([&](const Strut& s) { return s.bottom > 0 && near(rootBottom - s.bottom, workBottom); }) &&
        cutsHere(
            [&](const QRectF& w) { return w.y() + w.height() <= rootBottom + 0.5 && onEdge(w.top(), workBottom); },
            acrossX))
        bottom = workBottom;
    // No clamp is needed: each cut lies strictly inside the area, and two opposite cuts keep the
    // order of a work area that is not empty.
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace platform
