#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace quayline {

// One on-screen window of another application, as a presence sweep saw it.
struct WindowSample {
    // Window-server coordinates: origin at the top left of the main display.
    QRectF frame{};
    double alpha = 1.0;
    // The desktop's maximized state of the window; nothing where it keeps none (see platform::WindowInfo).
    std::optional<bool> maximized{};

    bool operator==(const WindowSample&) const = default;
};

} // namespace quayline
