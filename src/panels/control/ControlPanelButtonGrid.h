#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

// Any list of items as rows of equal-width cells, 8 points apart: as many columns as 36-point cells fit (never
// more than there are items), the last row shorter and left-aligned. Each cell is framed to the cell width × 36,
// centred; a cell without a fixed width takes the whole frame.
class ControlPanelButtonGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellHeight = 36;
    static constexpr double gap = 8;
    static constexpr double leastCellWidth = 36;

    // The grid owns the cells `cell` makes, one per item in order.
    template <class Item>
    ControlPanelButtonGrid(const std::vector<Item>& items, double contentWidth,
                           const std::function<QWidget*(const Item&)>& cell, QWidget* parent = nullptr)
        : ControlPanelButtonGrid(contentWidth, parent) {
        std::vector<QWidget*> cells;
        cells.reserve(items.size());
        for (const Item& item : items)
            cells.push_back(cell(item));
        adopt(std::move(cells));
    }

    // ⌊(width + 8) / 44⌋ columns, 1 when none fit, never more than the items (nor fewer than one).
    static int columnCount(double contentWidth, int itemCount);
    // max(36, (width − 8 × (columns − 1)) / columns).
    static double cellWidth(double contentWidth, int columns);
    // The item indices of each row, in order.
    static std::vector<std::vector<int>> rows(int itemCount, int columns);

    const std::vector<QWidget*>& cells() const { return m_cells; }
    int columns() const { return m_columns; }
    double cellWidth() const { return m_cellWidth; }
    // The frame of the cell at that index, in the grid's coordinates.
    QRectF cellFrame(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ControlPanelButtonGrid(double contentWidth, QWidget* parent);
    void adopt(std::vector<QWidget*> cells);
    void place();

    double m_contentWidth;
    int m_columns = 1;
    double m_cellWidth = leastCellWidth;
    std::vector<QWidget*> m_cells;
};

} // namespace quayline
