#include "paneforge/windowserver/ScreenCoordinates.h"

namespace paneforge {

double ScreenCoordinates::primaryScreenHeight(const platform::Displays& displays) {
    const QList<platform::DisplayInfo> screens = displays.displays();
    if (screens.isEmpty()) return 0;
    for (const platform::DisplayInfo& screen : screens)
        if (screen.isMain) return screen.frame.height();
    for (const platform::DisplayInfo& screen : screens)
        if (screen.frame.topLeft() == QPointF(0, 0)) return screen.frame.height();
    return screens.first().frame.height();
}

QRectF ScreenCoordinates::flip(const QRectF& rect, double height) {
    return QRectF(rect.x(), height - rect.bottom(), rect.width(), rect.height());
}

QPointF ScreenCoordinates::flipPoint(const QPointF& point, double height) {
    return QPointF(point.x(), height - point.y());
}

QRectF ScreenCoordinates::flip(const platform::Displays& displays, const QRectF& rect) {
    return flip(rect, primaryScreenHeight(displays));
}

QPointF ScreenCoordinates::flipPoint(const platform::Displays& displays, const QPointF& point) {
    return flipPoint(point, primaryScreenHeight(displays));
}

std::optional<platform::DisplayInfo> ScreenCoordinates::screen(const platform::Displays& displays,
                                                               const QString& identifier) {
    for (const platform::DisplayInfo& screen : displays.displays()) {
        const std::optional<uint32_t> number = screenDisplayID(screen);
        if (!number) continue;
        if (QString::number(*number) == identifier) return screen;
        if (const auto uuid = screenDisplayUUID(screen); uuid && *uuid == identifier) return screen;
    }
    return std::nullopt;
}

std::optional<uint32_t> ScreenCoordinates::screenDisplayID(const platform::DisplayInfo& screen) {
    if (screen.displayID == 0) return std::nullopt;
    return screen.displayID;
}

std::optional<QString> ScreenCoordinates::screenDisplayUUID(const platform::DisplayInfo& screen) {
    if (screen.displayID == 0 || screen.uuid.isEmpty()) return std::nullopt;
    return screen.uuid;
}

} // namespace paneforge
