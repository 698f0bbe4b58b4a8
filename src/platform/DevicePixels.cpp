/*
 * Converts points and rectangles between device and logical pixels, one screen at a time. The
 * screens come from the display list, flipped to a top-left origin. Each conversion by position
 * picks a screen with screenAt, then scales the offset from that screen's top-left corner, which
 * is the same in both spaces. Without screens, coordinates pass through unchanged.
 */
#include "platform/DevicePixels.h"

#include "platform/Displays.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A logical 1280x720 screen at (1920, 0) with ratio 1.5 covers 1920x1080 device pixels from the
// same corner.
QRectF deviceRect(const DevicePixels::Screen& screen) {
    return {screen.logical.topLeft(), screen.logical.size() * screen.ratio};
}

// Half-open, so that a corner shared by two screens belongs to the one it starts.
bool holds(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

// Zero inside the rectangle and on its edges, else the straight line to the nearest edge or
// corner.
double distance(const QRectF& rect, QPointF point) {
    const double dx = std::max({rect.left() - point.x(), 0.0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0.0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

DevicePixels::DevicePixels(QList<Screen> screens)
    : m_screens(std::move(screens)) {
    // Conversions divide by the ratio, so it must be above zero; the negated test also drops NaN.
    m_screens.removeIf([](const Screen& screen) { return !(screen.ratio > 0) || screen.logical.isEmpty(); });
}

DevicePixels DevicePixels::of(const QList<DisplayInfo>& displays) {
    // The flip needs the primary screen's height; the first display stands in when none is marked
    // main.
    qreal primaryHeight = displays.isEmpty() ? 0 : displays.first().frame.height();
    for (const DisplayInfo& display : displays)
        if (display.isMain) primaryHeight = display.frame.height();
    QList<Screen> screens;
    for (const DisplayInfo& display : displays)
        screens.append({toTopLeftOrigin(display.frame, primaryHeight), display.devicePixelRatio});
    return DevicePixels(std::move(screens));
}

// The first screen holding the point wins, and equal distances keep the earlier one. The pointer
// leads into m_screens; it is null when there are no screens.
const DevicePixels::Screen* DevicePixels::screenAt(QPointF point, bool device) const {
    const Screen* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Screen& screen : m_screens) {
        const QRectF rect = device ? deviceRect(screen) : screen.logical;
        if (holds(rect, point)) return &screen;
        if (const double d = distance(rect, point); d < best) {
            best = d;
            nearest = &screen;
        }
    }
    return nearest;
}

QPointF DevicePixels::toLogical(QPointF device) const {
    const Screen* screen = screenAt(device, true);
    if (!screen) return device;
    const QPointF origin = screen->logical.topLeft();
    // With origin (1920, 0) and ratio 2, device (2120, 100) becomes logical (2020, 50).
    return origin + (device - origin) / screen->ratio;
}

QRectF DevicePixels::toLogical(const QRectF& device) const {
    const Screen* screen = screenAt(device.center(), true);
    if (!screen) return device;
    const QPointF origin = screen->logical.topLeft();
    return {origin + (device.topLeft() - origin) / screen->ratio, device.size() / screen->ratio};
}

QPointF DevicePixels::toDevice(QPointF logical) const {
    const Screen* screen = screenAt(logical, false);
    if (!screen) return logical;
    const QPointF origin = screen->logical.topLeft();
    return origin + (logical - origin) * screen->ratio;
}

QRectF DevicePixels::toDevice(const QRectF& logical) const {
    const Screen* screen = screenAt(logical.center(), false);
    if (!screen) return logical;
    const QPointF origin = screen->logical.topLeft();
    return {origin + (logical.topLeft() - origin) * screen->ratio, logical.size() * screen->ratio};
}

// Rounds outwards: x 1 and width 3 at ratio 1.5 span 1.5 to 6, giving x 1 and width 5.
QRect DevicePixels::toDevice(const QRect& r, qreal ratio) {
    if (!(ratio > 0)) return r;
    return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
}

} // namespace platform
