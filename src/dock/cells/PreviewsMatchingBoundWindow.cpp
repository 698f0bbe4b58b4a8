/*
 * Filters window previews by an optional window id in one pass over the list.
 */
#include "dock/cells/PreviewsMatchingBoundWindow.h"

namespace quayline {

QList<WindowPreview> previewsMatchingBoundWindow(std::optional<quint32> boundWindowID,
                                                 const QList<WindowPreview>& previews) {
    if (!boundWindowID) return previews;
    QList<WindowPreview> matching;
    // The unsigned id is widened to qint64, so a large one stays positive; a bound id without a
    // match gives an empty list.
    for (const WindowPreview& preview : previews)
        if (preview.windowId == qint64(*boundWindowID)) matching.append(preview);
    return matching;
}

} // namespace quayline
