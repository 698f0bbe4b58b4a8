#pragma once

#include "platform/RunningApp.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quayline {

// A window minimized into the dock whose app has no icon there.
struct OrphanedWindowState {
    QString id;
    QString title;
    std::optional<quint32> windowID;
    std::optional<QImage> previewImage;
    std::optional<platform::RunningApp> ownerApplication;

    // A new capture of the same window is no change: the window id, the owner and the pixels do not count.
    bool operator==(const OrphanedWindowState& other) const {
        return id == other.id && title == other.title && previewImage.has_value() == other.previewImage.has_value();
    }
};

} // namespace quayline
