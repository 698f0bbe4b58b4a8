#pragma once

#include "platform/Displays.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

// Conversion between screen frames (bottom-left origin) and window-server and Accessibility
// coordinates (top-left origin of the primary screen); the same flip converts both ways.
class ScreenCoordinates {
public:
    ScreenCoordinates() = delete;

    // The primary screen's height: the main display, else the screen at (0, 0), else the first one;
    // 0 without screens.
    static double primaryScreenHeight(const platform::Displays& displays);
    static QRectF flip(const platform::Displays& displays, const QRectF& rect);
    static QPointF flipPoint(const platform::Displays& displays, const QPointF& point);
    // The screen whose display number in decimal, or whose UUID, is the identifier.
    static std::optional<platform::DisplayInfo> screen(const platform::Displays& displays, const QString& identifier);
    static std::optional<uint32_t> screenDisplayID(const platform::DisplayInfo& screen);
    static std::optional<QString> screenDisplayUUID(const platform::DisplayInfo& screen);

    // With the height given (pure, for callers that already have it).
    static QRectF flip(const QRectF& rect, double primaryScreenHeight);
    static QPointF flipPoint(const QPointF& point, double primaryScreenHeight);
};

} // namespace paneforge
