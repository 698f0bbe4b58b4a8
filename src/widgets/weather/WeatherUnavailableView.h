#pragma once

#include "kit/WidgetEmptyState.h"

#include <optional>

namespace quayline {

// A weather tile with nothing to draw: the cloud, with the message where one is given.
struct WeatherUnavailableView {
    WidgetLayout layout;
    std::optional<QString> message;

    WidgetEmptyState emptyState() const { return {QStringLiteral("cloud"), message, layout}; }
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
        emptyState().paint(painter, origin, palette);
    }
};

} // namespace quayline
