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
};

} // namespace quayline
