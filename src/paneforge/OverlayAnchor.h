#pragma once

#include <QRectF>
#include <QSizeF>

namespace paneforge {

// Where an overlay window of a given size goes on a screen. Frames are bottom-left-origin (y grows upwards)
// and the screen's full frame counts, not its visible frame.
struct OverlayAnchor {
    enum class Kind { aboveCenter, origin, aligned, frame, center };
    enum class Horizontal { leading, center, trailing };
    enum class Vertical { top, center, bottom };

    Kind kind = Kind::center;
    double offset = 0;                          // aboveCenter
    QPointF point{};                            // origin
    Horizontal horizontal = Horizontal::center; // aligned
    Vertical vertical = Vertical::center;       // aligned
    double padding = 0;                         // aligned
    QRectF rect{};                              // frame: exactly this, whatever the content's size

    static OverlayAnchor aboveCenter(double offset) { return {.kind = Kind::aboveCenter, .offset = offset}; }
    static OverlayAnchor origin(double x, double y) { return {.kind = Kind::origin, .point = {x, y}}; }
    static OverlayAnchor aligned(Horizontal horizontal, Vertical vertical, double padding) {
        return {.kind = Kind::aligned, .horizontal = horizontal, .vertical = vertical, .padding = padding};
    }
    static OverlayAnchor frame(const QRectF& rect) { return {.kind = Kind::frame, .rect = rect}; }
    static OverlayAnchor center() { return {}; }

    QRectF place(const QSizeF& size, const QRectF& screen) const;

    bool operator==(const OverlayAnchor&) const = default;
};

} // namespace paneforge
