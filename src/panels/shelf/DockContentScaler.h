#pragma once

#include <QSizeF>

namespace quayline {

// Content laid out for a larger extent shown shrunk into a smaller one: it is laid out in `layoutSize` and
// scaled by `scale` about its centre into the frame; never enlarged.
struct DockContentScaler {
    QSizeF layoutSize;
    double scale = 1;

    static DockContentScaler fit(double designExtent, double effectiveExtent, const QSizeF& frame) {
        const double larger = designExtent > effectiveExtent ? designExtent : effectiveExtent;
        const double s = larger > 0 ? effectiveExtent / larger : 1;
        return {s > 0 ? frame / s : frame, s};
    }
};

} // namespace quayline
