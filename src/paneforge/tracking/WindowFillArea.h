#pragma once

#include <QRectF>

namespace paneforge {

// The nine areas of a screen a window can be set to.
enum class WindowFillArea {
    full,
    leftHalf,
    rightHalf,
    topHalf,
    bottomHalf,
    topLeftQuarter,
    topRightQuarter,
    bottomLeftQuarter,
    bottomRightQuarter,
};

// The area inside a visible frame given bottom-left-origin (y grows upwards): the upper half starts at midY.
inline QRectF fillFrame(WindowFillArea area, const QRectF& visible) {
    const double x = visible.x(), y = visible.y(), w = visible.width(), h = visible.height();
    const double midX = x + w / 2, midY = y + h / 2;
    switch (area) {
    case WindowFillArea::full:
        return visible;
    case WindowFillArea::leftHalf:
        return {x, y, w / 2, h};
    case WindowFillArea::rightHalf:
        return {midX, y, w / 2, h};
    case WindowFillArea::topHalf:
        return {x, midY, w, h / 2};
    case WindowFillArea::bottomHalf:
        return {x, y, w, h / 2};
    case WindowFillArea::topLeftQuarter:
        return {x, midY, w / 2, h / 2};
    case WindowFillArea::topRightQuarter:
        return {midX, midY, w / 2, h / 2};
    case WindowFillArea::bottomLeftQuarter:
        return {x, y, w / 2, h / 2};
    case WindowFillArea::bottomRightQuarter:
        return {midX, y, w / 2, h / 2};
    }
    return visible;
}

} // namespace paneforge
