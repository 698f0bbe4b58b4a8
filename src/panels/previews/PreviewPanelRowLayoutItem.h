#pragma once

#include <QtGlobal>

namespace quayline {

// One card of a visual row of a preview panel: its window and the horizontal centre of its frame.
struct PreviewPanelRowLayoutItem {
    qint64 windowId = 0;
    double midX = 0;

    bool operator==(const PreviewPanelRowLayoutItem&) const = default;
};

} // namespace quayline
