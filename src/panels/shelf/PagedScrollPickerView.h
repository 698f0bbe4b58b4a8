#pragma once

#include "dock/cells/PagedPickerPanelSource.h"
#include "kit/PanelSpacingMetrics.h"

#include <QWidget>

#include <vector>

namespace quayline {

class PanelCoordinator;

// The list a paged control shows beside the dock while the user scrolls over it: one row per item, titled with
// its name, and the item under the scroll position on a card while paging is on. Rows are not clicked; the
// scrolling selects.
class PagedScrollPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr double panelWidth = 240;
    static constexpr double panelMaxHeight = 352;

    explicit PagedScrollPickerView(PagedPickerPanelSource source, QWidget* parent = nullptr);

    static void registerWith(PanelCoordinator& host);

    // The row of an item is the first one with its id (0 when none), so items sharing an id light together.
    static int rowIndex(const std::vector<PagedDockControlItem>& items, const QString& id);
    // max(panelCornerRadius − 10, 6) points.
    static double selectedCardRadius();

    int rowCount() const { return int(m_rows.size()); }
    bool isRowSelected(int row) const;
    QWidget* rowWidget(int row) const;

private:
    class Row;
    void refresh();

    PagedPickerPanelSource m_source;
    PanelSpacingMetrics m_metrics;
    std::vector<Row*> m_rows;
};

} // namespace quayline
