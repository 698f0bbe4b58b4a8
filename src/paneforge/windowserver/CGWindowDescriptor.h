#pragma once

#include "platform/WindowServer.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

// One entry of the window server's window list, all fields fixed at creation.
struct CGWindowDescriptor {
    uint32_t windowID = 0;
    std::optional<QString> title;
    QRectF bounds; // as the list gives them: global, origin at the top-left of the primary screen
    int32_t ownerPID = 0;
    int64_t layer = 0;
    double alpha = 1.0;
    bool isOnScreen = false;

    bool operator==(const CGWindowDescriptor&) const = default;

    // Nothing for an entry without a window number.
    static std::optional<CGWindowDescriptor> fromWindowInfo(const platform::WindowInfo& window);
};

} // namespace paneforge
