#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>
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

    // A monitor's visible area (root coordinates) also kept out of the manager's own panels that set no strut, which
    // only the work area tells of. The work area is one rectangle for the whole desktop: each of its edges that no
    // client's strut explains (the struts count per monitor already) is a panel's. A panel is one of `windows` (the
    // root's shown windows, ours left out) lying whole between that edge and the root's with its inner side on the
    // edge: the edge cuts the monitors such a panel stands on, and only those, so a panel under one monitor leaves
    // its neighbour of the same height whole. Where no window explains the edge it cuts every monitor it crosses,
    // as it bounds a lone monitor: a monitor cut short is better than a panel covered. A cut that would leave nothing
    // of the area is ignored.
    static QRectF withinWorkArea(const QRectF& area, const QRectF& workArea, const QSizeF& rootSize,
                                 const QList<Strut>& struts, const QList<QRectF>& windows = {});
    // The same, asking for the windows only when an edge that cuts the area is no client's strut's.
    static QRectF withinWorkArea(const QRectF& area, const QRectF& workArea, const QSizeF& rootSize,
                                 const QList<Strut>& struts, const std::function<const QList<QRectF>&()>& windows);
};

} // namespace platform
