/*
 * Arranges a fixed set of widgets in equal cells, deriving the column count and cell width once
 * from the content width it was given. The public constructor makes the widgets and hands them to
 * adopt, which fixes the grid's size; place then positions them, again after a resize.
 */
#include "panels/control/ControlPanelButtonGrid.h"

#include <algorithm>
#include <cmath>

namespace quayline {

ControlPanelButtonGrid::ControlPanelButtonGrid(double contentWidth, QWidget* parent)
    : QWidget(parent)
    , m_contentWidth(contentWidth) {}

int ControlPanelButtonGrid::columnCount(double contentWidth, int itemCount) {
    // The added gap makes up for the last column having none after it: a width of 300 gives ⌊308 /
    // 44⌋ = 7.
    const int fitting = int(std::floor((contentWidth + gap) / (leastCellWidth + gap)));
    if (fitting <= 0) return 1;
    return std::min(fitting, std::max(1, itemCount));
}

double ControlPanelButtonGrid::cellWidth(double contentWidth, int columns) {
    // Three columns in 300 are (300 − 16) / 3 ≈ 94.7 wide.
    return std::max(leastCellWidth, (contentWidth - gap * (columns - 1)) / columns);
}

std::vector<std::vector<int>> ControlPanelButtonGrid::rows(int itemCount, int columns) {
    std::vector<std::vector<int>> result;
    for (int index = 0; index < itemCount; ++index) {
        // Needs at least one column, since zero would divide by zero; columnCount ensures that.
        if (index % columns == 0) result.emplace_back();
        result.back().push_back(index);
    }
    return result;
}

void ControlPanelButtonGrid::adopt(std::vector<QWidget*> cells) {
    m_cells = std::move(cells);
    // The order matters: the cell width needs the columns, and sizeHint needs both.
    m_columns = columnCount(m_contentWidth, int(m_cells.size()));
    m_cellWidth = cellWidth(m_contentWidth, m_columns);
    for (QWidget* cell : m_cells)
        cell->setParent(this);
    const QSize size = sizeHint();
    setFixedSize(size);
    // Called directly because a hidden grid, or one whose size did not change, gets no resize
    // event here.
    place();
}

QRectF ControlPanelButtonGrid::cellFrame(int index) const {
    const int row = index / m_columns;
    const int column = index % m_columns;
    return {column * (m_cellWidth + gap), row * (cellHeight + gap), m_cellWidth, cellHeight};
}

QSize ControlPanelButtonGrid::sizeHint() const {
    if (m_cells.empty()) return {0, 0};
    const int count = int(m_cells.size());
    const int rowCount = (count + m_columns - 1) / m_columns;
    const int widest = std::min(count, m_columns);
    return {int(std::ceil(widest * m_cellWidth + (widest - 1) * gap)),
            int(std::ceil(rowCount * cellHeight + (rowCount - 1) * gap))};
}

void ControlPanelButtonGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ControlPanelButtonGrid::place() {
    for (int index = 0; index < int(m_cells.size()); ++index) {
        QWidget* cell = m_cells[size_t(index)];
        const QRectF frame = cellFrame(index);
        // Equal minimum and maximum mean a fixed size, which is kept and centred: 28 in a cell of
        // 36 leaves 4 on either side.
        const bool fixedWidth = cell->minimumWidth() == cell->maximumWidth();
        const bool fixedHeight = cell->minimumHeight() == cell->maximumHeight();
        const double width = fixedWidth ? cell->minimumWidth() : frame.width();
        const double height = fixedHeight ? cell->minimumHeight() : frame.height();
        QRectF placed(0, 0, width, height);
        placed.moveCenter(frame.center());
        cell->setGeometry(placed.toRect());
        cell->show();
    }
}

} // namespace quayline
