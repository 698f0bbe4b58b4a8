/*
 * Computes the grid's geometry from the item count alone and keeps cell nodes just for the rows
 * near the viewport. New inputs go through rebuild(), which detaches the present cells, switches
 * between a scrolling and a plain content node, and sets the frames. It then calls
 * fillVisibleRows() with the detached cells, so the builder can take over their state. Scrolling
 * calls fillVisibleRows() directly with none. m_cells holds plain pointers to children of
 * m_content, so a cell must leave both together.
 */
#include "dock/cells/AdaptiveDockItemGrid.h"

#include "dock/cells/DockItemAnchorRegistry.h"
#include "dock/cells/DockItemPanelScrollView.h"

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

// Rows kept built beyond each edge of the viewport, so a small scroll builds nothing.
constexpr int spareRows = 1;

} // namespace

int AdaptiveDockItemGridMetrics::columns(int count) const {
    if (count <= 0) return 1;
    if (count <= maxColumns) return count;
    // With maxColumns 5, 6 items give 3 columns, 17 give 5, and 30 would give 6 but are held at 5.
    // The inner max keeps the result at 1 or more, as rows() and cellFrame() divide by it.
    return std::min(std::max(int(std::ceil(std::sqrt(double(count)))), 2), std::max(1, maxColumns));
}

int AdaptiveDockItemGridMetrics::rows(int count) const {
    const int c = columns(count);
    // Division rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
    return std::max(1, (std::max(count, 0) + c - 1) / c);
}

std::pair<double, double> AdaptiveDockItemGridMetrics::contentWidth(int count) const {
    const int c = columns(count);
    const double grid = c * cellWidth + (c - 1) * spacing;
    return {grid + 2 * contentInset, grid};
}

int AdaptiveDockItemGridMetrics::effectiveMaxVisibleRows(std::optional<double> panelMaxContentHeight) const {
    if (!panelMaxContentHeight) return maxVisibleRows;
    // Whole rows: the quotient truncated towards zero.
    const double fitting =
        std::trunc((*panelMaxContentHeight - 96 - 2 * contentInset + spacing) / (cellHeight + spacing));
    return int(std::max(1.0, std::min(double(std::max(1, maxVisibleRows)), fitting)));
}

AdaptiveDockItemGrid::AdaptiveDockItemGrid(Inputs inputs)
    : m_inputs(std::move(inputs)) {
    setClipsChildren(true);
    rebuild();
}

AdaptiveDockItemGrid::~AdaptiveDockItemGrid() {
    // The handler captures this object, and the scroll view, a child node, is destroyed only with
    // the base class, after this class's own members.
    if (m_scroll) m_scroll->setScrollHandler({});
}

void AdaptiveDockItemGrid::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    rebuild();
}

AdaptiveDockItemGridMetrics AdaptiveDockItemGrid::effectiveMetrics() const {
    AdaptiveDockItemGridMetrics m = m_inputs.metrics;
    m.maxVisibleRows = m.effectiveMaxVisibleRows(m_inputs.panelMaxContentHeight);
    return m;
}

double AdaptiveDockItemGrid::contentHeight() const {
    const auto& m = m_inputs.metrics;
    const int count = int(m_inputs.items.size());
    // rows() is at least 1 even without items, so the empty grid is answered here.
    if (count == 0) return 0;
    const int rows = m.rows(count);
    return rows * m.cellHeight + (rows - 1) * m.spacing;
}

QSizeF AdaptiveDockItemGrid::contentSize() const {
    const AdaptiveDockItemGridMetrics m = effectiveMetrics();
    const int count = int(m_inputs.items.size());
    double height = contentHeight();
    if (m.needsScroll(count)) {
        const int shown = std::min(m.maxVisibleRows, m.rows(count));
        // Four default rows take 4 * 80 + 3 * 8 = 344, and 368 with both insets.
        height = shown * m.cellHeight + (shown - 1) * m.spacing;
    }
    return {m.contentWidth(count).first, height + 2 * m.contentInset};
}

double AdaptiveDockItemGrid::scrollOffset() const {
    return m_scroll ? m_scroll->scrollOffset() : 0;
}

void AdaptiveDockItemGrid::scrollBy(double dy) {
    if (m_scroll) m_scroll->scrollBy(dy);
}

bool AdaptiveDockItemGrid::pointerEvent(const DockPointerEvent& event) {
    // A grid that shows all its rows does not consume the wheel.
    if (event.kind != DockPointerEvent::Kind::wheel || !m_scroll) return false;
    scrollBy(-event.wheelDelta.y());
    return true;
}

DockNode* AdaptiveDockItemGrid::cellFor(const QString& itemID) const {
    for (const auto& [index, cell] : m_cells)
        if (cell.first == itemID) return cell.second;
    return nullptr;
}

QRectF AdaptiveDockItemGrid::cellFrame(std::size_t index) const {
    const auto& m = m_inputs.metrics;
    const int columns = m.columns(int(m_inputs.items.size()));
    const int row = int(index) / columns;
    const int column = int(index) % columns;
    // Relative to m_content, whose own frame carries the inset: with default metrics and 3
    // columns, index 4 lies in row 1, column 1, at (72, 88).
    return {column * (m.cellWidth + m.spacing), row * (m.cellHeight + m.spacing), m.cellWidth, m.cellHeight};
}

void AdaptiveDockItemGrid::rebuild() {
    std::map<QString, std::unique_ptr<DockNode>> previous;
    // The cells are detached by item id rather than index, so an item that moved gets its own cell
    // back. This must come before m_content or m_scroll is replaced below, which would destroy
    // them.
    for (auto& [index, cell] : m_cells)
        previous[cell.first] = m_content->takeChild(cell.second);
    m_cells.clear();

    const AdaptiveDockItemGridMetrics m = effectiveMetrics();
    const int count = int(m_inputs.items.size());
    const auto [outer, gridWidth] = m.contentWidth(count);
    const QSizeF size = contentSize();
    if (m.needsScroll(count)) {
        DockItemPanelScrollView::Inputs viewport{outer, size.height(), m_inputs.scrollResetID};
        if (!m_scroll) {
            if (m_content) takeChild(m_content);
            m_scroll = &emplaceChild<DockItemPanelScrollView>(viewport);
            m_content = &m_scroll->content().emplaceChild<DockNode>(QStringLiteral("grid-content"));
        } else {
            // A changed scrollResetID moves the offset. With the handler still set, that could
            // fill the rows before the previous cells are handed over, and the builder would get
            // none of them.
            m_scroll->setScrollHandler({});
            m_scroll->setInputs(viewport);
        }
        m_scroll->setContentSize(QSizeF(outer, contentHeight() + 2 * m.contentInset));
        m_scroll->setScrollHandler([this] { fillVisibleRows({}); });
    } else {
        if (m_scroll) {
            takeChild(m_scroll);
            m_scroll = nullptr;
            // The content node was a child of the scroll view and went with it, so a new one is
            // made below.
            m_content = nullptr;
        }
        if (!m_content) m_content = &emplaceChild<DockNode>(QStringLiteral("grid-content"));
    }
    m_content->setFrame(QRectF(m.contentInset, m.contentInset, gridWidth, contentHeight()));
    setFrame(QRectF(frame().topLeft(), size));
    // Comes after the frames are set, because it also reports the cells' positions to the anchor
    // registry.
    fillVisibleRows(std::move(previous));
    update();
}

void AdaptiveDockItemGrid::fillVisibleRows(std::map<QString, std::unique_ptr<DockNode>> previous) {
    const auto& m = m_inputs.metrics;
    const int count = int(m_inputs.items.size());
    const int columns = m.columns(count);
    const int rows = count == 0 ? 0 : m.rows(count);
    int first = 0;
    int last = rows - 1;
    if (m_scroll) {
        const double pitch = m.cellHeight + m.spacing;
        // Offsets count from the top of the inset, rows from below it. With a pitch of 88, an
        // offset of 200, an inset of 12 and a viewport of 368, top is 188 and bottom 556: rows 2
        // to 6, and 1 to 7 with the spare ones.
        const double top = m_scroll->scrollOffset() - m.contentInset;
        const double bottom = top + m_scroll->inputs().viewportHeight;
        first = std::max(0, int(std::floor(top / pitch)) - spareRows);
        last = std::min(rows - 1, int(std::floor(bottom / pitch)) + spareRows);
    }
    const std::size_t begin = std::size_t(first) * columns;
    // The last row may be partly filled, so the end is capped at the count. Without items last is
    // -1, and the range is empty.
    const std::size_t end = std::min(std::size_t(count), std::size_t(last + 1) * columns);
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it->first >= begin && it->first < end) {
            ++it;
            continue;
        }
        // The returned node is dropped at once, so a cell that scrolls out loses its state and is
        // built anew when it returns.
        m_content->takeChild(it->second.second);
        it = m_cells.erase(it);
    }
    if (m_inputs.cell)
        for (std::size_t i = begin; i < end; ++i) {
            // Rows that stay in view across a scroll keep their cells untouched.
            if (m_cells.count(i)) continue;
            const DockItem& item = m_inputs.items[i];
            std::unique_ptr<DockNode> kept;
            // Previous cells that no built item claims are destroyed with the map when this method
            // returns.
            if (const auto found = previous.find(item.id()); found != previous.end()) kept = std::move(found->second);
            std::unique_ptr<DockNode> cell = m_inputs.cell(item, m.cellWidth, m.cellHeight, std::move(kept));
            if (!cell) continue;
            cell->setFrame(cellFrame(i));
            m_cells.emplace(i, std::make_pair(item.id(), &m_content->addChild(std::move(cell))));
        }
    reportAnchors();
    update();
}

void AdaptiveDockItemGrid::reportAnchors() const {
    if (!m_inputs.anchorRegistry) return;
    for (const auto& [index, cell] : m_cells) {
        QRectF placed = cell.second->rootFrame();
        if (m_inputs.rootToWindow)
            placed = QRectF(m_inputs.rootToWindow(placed.topLeft()), m_inputs.rootToWindow(placed.bottomRight()));
        m_inputs.anchorRegistry->report(cell.first, placed);
    }
}

} // namespace quayline
