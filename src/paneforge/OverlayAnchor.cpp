#include "paneforge/OverlayAnchor.h"

namespace paneforge {

QRectF OverlayAnchor::place(const QSizeF& size, const QRectF& f) const {
    const double w = size.width();
    const double h = size.height();
    const double midX = f.x() + f.width() / 2;
    const double midY = f.y() + f.height() / 2;
    switch (kind) {
    case Kind::aboveCenter:
        return {midX - w / 2, midY + offset - h / 2, w, h};
    case Kind::origin:
        return {f.x() + point.x(), f.y() + point.y(), w, h};
    case Kind::aligned: {
        double x = midX - 0.5 * w;
        if (horizontal == Horizontal::leading)
            x = f.x() + padding;
        else if (horizontal == Horizontal::trailing)
            x = f.x() + f.width() - w - padding;
        double y = midY - 0.5 * h;
        if (vertical == Vertical::top)
            y = f.y() + f.height() - h - padding;
        else if (vertical == Vertical::bottom)
            y = f.y() + padding;
        return {x, y, w, h};
    }
    case Kind::frame:
        return rect;
    case Kind::center:
        break;
    }
    return {midX - w / 2, midY - h / 2, w, h};
}

} // namespace paneforge
