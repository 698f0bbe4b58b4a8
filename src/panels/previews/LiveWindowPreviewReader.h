#pragma once

#include "platform/RunningApp.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace quayline {

class QuaylineService;

// The current previews of one running app as the window service has them, without a refresh; only the bound
// window's, when the panel stands for one window.
struct LiveWindowPreviewReader {
    QuaylineService* quaylineService = nullptr;
    std::optional<platform::RunningApp> runningApp;
    std::optional<quint32> boundWindowID;

    QList<WindowPreview> read() const;
};

} // namespace quayline
