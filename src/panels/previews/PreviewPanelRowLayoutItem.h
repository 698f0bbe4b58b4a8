#pragma once

#include <QList>
#include <QtGlobal>

namespace quayline {

// One card of a visual row as the panel reports it: its window and its horizontal centre in points (0 for the
// single row of a compact list).
struct PreviewPanelRowLayoutItem {
    qint64 windowId = 0;
    double midX = 0;

    bool operator==(const PreviewPanelRowLayoutItem&) const = default;
};

// Top row first, cards left to right.
using PreviewPanelRows = QList<QList<PreviewPanelRowLayoutItem>>;

} // namespace quayline
