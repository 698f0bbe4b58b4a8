#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace platform {

struct DisplayInfo;

// Between the window server's device pixels and the logical pixels of Qt's geometry, both global with the origin
// at the top left of the primary screen. Qt keeps each screen's top-left corner where the window server has it
// and divides the rest by the screen's ratio, so with a ratio above 1 the two agree only at those corners. Pointer
// positions, window frames and monitor rectangles of the window server cross here and nowhere else.
class DevicePixels {
public:
    struct Screen {
        QRectF logical; // top-left origin
        qreal ratio = 1;
        bool operator==(const Screen&) const = default;
    };

    // No screens: one pixel is one pixel.
    DevicePixels() = default;
    explicit DevicePixels(QList<Screen> screens);
    // From the displays' bottom-left-origin frames and their ratios.
    static DevicePixels of(const QList<DisplayInfo>& displays);

    // A point belongs to the screen that holds it, else to the nearest one; a rectangle to the screen of its
    // centre, so that its size scales by one ratio.
    QPointF toLogical(QPointF device) const;
    QRectF toLogical(const QRectF& device) const;
    QPointF toDevice(QPointF logical) const;
    QRectF toDevice(const QRectF& logical) const;
    // A rectangle relative to a window scales by the window's ratio alone; the device rectangle covers it.
    static QRect toDevice(const QRect& windowLogical, qreal windowRatio);

    bool operator==(const DevicePixels&) const = default;

private:
    const Screen* screenAt(QPointF point, bool device) const;

    QList<Screen> m_screens;
};

} // namespace platform
