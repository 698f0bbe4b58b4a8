#pragma once

#include <QUrl>

#include <optional>

namespace quayline {

// The file URL of a drag that started inside the application, process-wide and empty at start; the dock's drop
// handling takes it, when set, in place of what the drag carries. It stands for the drag in progress only: the
// drag's starter clears it when the drag ends, wherever it was dropped or when it was cancelled. Main thread.
inline std::optional<QUrl>& activeDockFileDragURL() {
    static std::optional<QUrl> url;
    return url;
}

} // namespace quayline
