#pragma once

#include "dock/bar/DockView.h"

#include <QPoint>
#include <QRectF>

#include <functional>
#include <optional>

namespace quayline::test {

// The frame on the screen (global logical coordinates) of the first of the bar's laid-out cells that `wanted`
// picks; none while no such cell is laid out.
inline std::optional<QRectF> cellOnScreen(const DockView& bar,
                                          const std::function<bool(const DockView::CellSnapshot&)>& wanted) {
    for (const DockView::CellSnapshot& cell : bar.cellSnapshots())
        if (wanted(cell)) return cell.frame.translated(QPointF(bar.mapToGlobal(QPoint(0, 0))));
    return std::nullopt;
}

// The frame on the screen of the tile of the widget stack whose cell id holds `stackId` (any stack's tile when
// empty).
inline std::optional<QRectF> widgetStackOnScreen(const DockView& bar, const QString& stackId = {}) {
    return cellOnScreen(bar, [&](const DockView::CellSnapshot& cell) {
        return cell.kind == QLatin1String("widgetStack") && cell.id.contains(stackId);
    });
}

} // namespace quayline::test
