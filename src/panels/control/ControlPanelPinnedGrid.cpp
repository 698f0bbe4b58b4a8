/*
 * Lays pinned items out in pages of cells and keeps the number of rows per page in step with the
 * height it has. The column count comes from the content width once, at construction, while the
 * row count is either capped at four or, when filling, worked out again on each resize. rebuild()
 * turns both into a page count, replaces the paged region and publishes the count, and the region
 * gets its pages from makePage(). Clicks and the removal menu end in the callbacks of the inputs.
 */
#include "panels/control/ControlPanelPinnedGrid.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/FilePreviewRules.h"
#include "kit/PanelPagedRegion.h"
#include "model/DockItemIconMetrics.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

// One spacing is added because the last column has no gap after it. A width of 280 gives 284 / 68
// = 4.18, so 4 columns.
int ControlPanelPinnedGrid::columnCount(double contentWidth) {
    // std::round takes halves away from zero.
    return std::clamp(int(std::round((contentWidth + spacing) / 68.0)), 1, 8);
}

int ControlPanelPinnedGrid::pageCount(int itemCount, int rowsPerPage, int columns) {
    // At least one item per page keeps the division valid. Adding perPage - 1 rounds up: 17 items
    // at 16 a page give 32 / 16 = 2 pages, and no items still give one page.
    const int perPage = std::max(1, rowsPerPage * columns);
    return std::max(1, (itemCount + perPage - 1) / perPage);
}

double ControlPanelPinnedGrid::gridHeight(int itemCount, double contentWidth) {
    const int columns = columnCount(contentWidth);
    // For 17 items at width 280 there are 4 columns and 5 rows, cut to 4. That makes 3 * 4 + 4 *
    // 60 = 252, and the second page adds 26 for 278.
    const int visibleRows = std::clamp((itemCount + columns - 1) / columns, 1, maxRows);
    double height = (visibleRows - 1) * spacing + visibleRows * cellHeight;
    if (pageCount(itemCount, visibleRows, columns) > 1) height += pagerAllowance;
    return height;
}

// First tries to fit all rows on one page, and gives up height for the pager only if that fails.
// With 17 items, 4 columns and a height of 252, 5 rows are needed but 256 / 64 = 4 fit, so the
// page gets (252 - 22) / 64, rounded down to 3 rows. The result is at least 1, even without items
// or height.
int ControlPanelPinnedGrid::fillingRows(int itemCount, int columns, double offeredHeight) {
    const int rowCount = (itemCount + columns - 1) / columns;
    const int fit = std::max(1, int(std::floor((offeredHeight + spacing) / (cellHeight + spacing))));
    if (itemCount == 0 || (rowCount + fit - 1) / fit <= 1) return std::min(std::max(1, rowCount), fit);
    return std::min(rowCount, std::max(1, int(std::floor((offeredHeight - pagerReserve) / (cellHeight + spacing)))));
}

double ControlPanelPinnedGrid::cellWidth(double contentWidth, int columns) {
    // At width 280 with 4 columns the share is (280 - 12) / 4 = 67, which is cut to 64; makePage()
    // centres the cell in what is left over.
    return std::clamp((contentWidth - (columns - 1) * spacing) / columns, 40.0, 64.0);
}

ControlPanelPinnedGrid::ControlPanelPinnedGrid(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_columns = columnCount(m_inputs.contentWidth);
    const int itemCount = int(m_inputs.items.size());
    if (m_inputs.fillsAvailableHeight) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The widget has not been laid out yet, so this is a first value that resizeEvent()
        // corrects.
        m_rows = fillingRows(itemCount, m_columns, height());
    } else {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // This must be the same row count as in gridHeight(), or the fixed height would not match
        // the pages.
        m_rows = std::clamp((itemCount + m_columns - 1) / m_columns, 1, maxRows);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the layout from imposing a minimum size, so the parent may make the grid lower than
    // its content.
    if (m_inputs.fillsAvailableHeight) layout->setSizeConstraint(QLayout::SetNoConstraint);
    rebuild();
}

ControlPanelPinnedGrid::~ControlPanelPinnedGrid() = default;

void ControlPanelPinnedGrid::rebuild() {
    // Deleting the old region also takes it out of the layout, so the new one stands there alone.
    delete m_region;
    const int pages = pageCount(int(m_inputs.items.size()), m_rows, m_columns);
    m_region = new PanelPagedRegion(
        pages, m_inputs.page, m_inputs.pageCountStore, spacing, [this](int page) { return makePage(page); }, this);
    // Filling, the grid's height is the parent's to give: its pages follow it, not the other way round.
    if (m_inputs.fillsAvailableHeight) m_region->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout()->addWidget(m_region);
    layout()->setAlignment(m_region, Qt::AlignTop);
    // A child added to a parent already on screen is not visible at once, which matters when a
    // resize leads here.
    if (isVisible()) m_region->show();
    // The count is the store's at once, not only once the region shows.
    if (m_inputs.pageCountStore) m_inputs.pageCountStore->value = pages;
    if (!m_inputs.fillsAvailableHeight) setFixedHeight(sizeHint().height());
    updateGeometry();
}

QSize ControlPanelPinnedGrid::sizeHint() const {
    const int width = int(std::ceil(m_inputs.contentWidth));
    // When filling, the hint asks for one row only, and the expanding size policy takes the rest.
    if (m_inputs.fillsAvailableHeight) return {width, int(cellHeight)};
    return {width, int(std::ceil(gridHeight(int(m_inputs.items.size()), m_inputs.contentWidth)))};
}

void ControlPanelPinnedGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_inputs.fillsAvailableHeight) return;
    const int rows = fillingRows(int(m_inputs.items.size()), m_columns, height());
    // Rebuilding replaces the whole region, so it happens only when the height crosses a row
    // boundary, not on every step of a resize.
    if (rows == m_rows) return;
    m_rows = rows;
    rebuild();
}

QWidget* ControlPanelPinnedGrid::makePage(int page) {
    auto* canvas = new DockNodeCanvas;
    const int size = pageSize();
    // Both ends are held to the item count, so a page past the end is empty. With 17 items at 16 a
    // page, page 1 covers index 16 alone.
    const int first = std::min(int(m_inputs.items.size()), page * size);
    const int last = std::min(int(m_inputs.items.size()), (page + 1) * size);
    const double slot = (m_inputs.contentWidth - (m_columns - 1) * spacing) / m_columns;
    const double width = cellWidth(m_inputs.contentWidth, m_columns);
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    const int lines = std::max(1, (last - first + m_columns - 1) / m_columns);
    double height = lines * cellHeight + (lines - 1) * spacing;
    // Gives a short last page the height of a full one: a single item on a page of 4 rows still
    // yields 252, not 60.
    if (!m_inputs.fillsAvailableHeight) height = std::max(height, m_rows * cellHeight + (m_rows - 1) * spacing);
    for (int index = first; index < last; ++index) {
        const DockItem& item = m_inputs.items[size_t(index)];
        DockItemGridCellView::Inputs in;
        in.item = item;
        in.isFolder = isFolderLike(item);
        in.iconSize = iconSize;
        in.cellWidth = width;
        in.cellHeight = cellHeight;
        in.iconMetrics = metrics;
        in.colorScheme = scheme;
        // The item is captured by value, so the cell's callback does not refer back into the
        // vector.
        in.onAction = [this, item] {
            if (m_inputs.onLaunch) m_inputs.onLaunch(item);
        };
        if (m_inputs.canRemove) in.onRightClick = [this, item] { showMenu(item); };
        auto& cell = canvas->root().emplaceChild<DockItemGridCellView>(m_platform, std::move(in));
        const int at = index - first;
        // With a slot of 67 and a cell of 64, the second column's slot starts at 71 and its cell
        // at 72.5.
        const double slotLeft = (at % m_columns) * (slot + spacing);
        cell.setFrame(
            QRectF(slotLeft + (slot - width) / 2, (at / m_columns) * (cellHeight + spacing), width, cellHeight));
    }
    canvas->setContentSize(QSizeF(m_inputs.contentWidth, height));
    return canvas;
}

std::vector<DockItemGridCellView*> ControlPanelPinnedGrid::visibleCells() const {
    std::vector<DockItemGridCellView*> cells;
    auto* canvas = m_region ? dynamic_cast<DockNodeCanvas*>(m_region->currentPageView()) : nullptr;
    if (!canvas) return cells;
    for (const auto& child : canvas->root().children())
        if (auto* cell = dynamic_cast<DockItemGridCellView*>(child.get())) cells.push_back(cell);
    return cells;
}

void ControlPanelPinnedGrid::showMenu(const DockItem& item) {
    if (m_menu) m_menu->close();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = m_menu->addAction(QCoreApplication::translate(
        "ControlPanelPinnedGrid", "Remove from Control Center", "Context menu action for removing a drawer app"));
    // popup() returns at once, so the action needs its own copy of the item, because the reference
    // passed in may be gone when it is triggered.
    connect(remove, &QAction::triggered, this, [this, item] {
        if (m_inputs.onRemove) m_inputs.onRemove(item);
    });
    m_menu->popup(QCursor::pos());
}

} // namespace quayline
