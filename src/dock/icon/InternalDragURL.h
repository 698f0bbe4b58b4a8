#pragma once

#include <QUrl>

#include <optional>

namespace quayline {

// The file URL of a drag that started inside the application, process-wide and empty at start; the dock's drop
// handling uses it, when set, in place of what the drag carries. Main thread.
inline std::optional<QUrl>& internalDragURL() {
    static std::optional<QUrl> url;
    return url;
}

} // namespace quayline
