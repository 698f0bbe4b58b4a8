#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

namespace platform {

// The space one client (a panel, a tray) reserves along the edges of the whole desktop: a width from each edge
// of the root window over a span of the other axis, whose end is the last pixel it covers. Root coordinates,
// origin at the top left.
struct Strut {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double leftStartY = 0;
    double leftEndY = 0;
    double rightStartY = 0;
    double rightEndY = 0;
    double topStartX = 0;
    double topEndX = 0;
    double bottomStartX = 0;
    double bottomEndX = 0;

    bool operator==(const Strut&) const = default;

    // The twelve values of a partial strut; none when there are fewer.
    static std::optional<Strut> fromPartial(const QList<uint32_t>& values);
    // The four values of a strut that spans whole edges, of a root window of that size; none when fewer.
    static std::optional<Strut> fromEdges(const QList<uint32_t>& values, const QSizeF& rootSize);

    // A monitor (root coordinates) less the struts' bands that overlap it, each cut from the side its edge lies
    // on. A band that reaches across the whole monitor belongs to a panel at the inner edge of another monitor
    // and leaves this one alone; a band of a span beside the monitor leaves it alone too.
    static QRectF visibleArea(const QRectF& monitor, const QSizeF& rootSize, const QList<Strut>& struts);

    // A monitor's visible area (root coordinates) also kept inside the window manager's work area, which counts
    // the manager's own panels that set no strut. The work area is one rectangle for the whole desktop: with
    // one monitor it always bounds it; with several only when it lies within this monitor. One that leaves
    // nothing of the area is ignored.
    static QRectF withinWorkArea(const QRectF& area, const QRectF& monitor, const QRectF& workArea,
                                 qsizetype monitorCount);
};

} // namespace platform
