#pragma once

#include "model/DockItem.h"
#include "platform/RunningApp.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// One running application in the drawer's running apps column.
struct RunningAppEntry {
    std::int32_t id = 0; // its process identifier
    platform::RunningApp app;
    QString name;
    // The app item pinning it would make; none without a bundle identifier.
    std::optional<DockItem> item;
    // Drawn only without an item: its own icon, else the generic application icon. Empty with an item.
    QImage fallbackIcon;

    // Main thread: the icon comes from the icon theme.
    static RunningAppEntry fromRunningApp(const platform::Platform& platform, const platform::RunningApp& app);

    bool operator==(const RunningAppEntry&) const = default;
};

} // namespace quayline
