#include "dock/cells/AdaptiveDockItemGrid.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quayline {

int AdaptiveDockItemGridMetrics::columns(int count) const {
    if (count <= 0) return 1;
    if (count <= maxColumns) return count;
    return std::min(std::max(int(std::ceil(std::sqrt(double(count)))), 2), std::max(1, maxColumns));
}

std::pair<double, double> AdaptiveDockItemGridMetrics::contentWidth(int count) const {
    const int c = columns(count);
    const double grid = c * cellWidth + (c - 1) * spacing;
    return {grid + 2 * contentInset, grid};
}

AdaptiveDockItemGrid::AdaptiveDockItemGrid(Inputs inputs)
    : m_inputs(std::move(inputs)) {
    setClipsChildren(true);
    rebuild();
}

void AdaptiveDockItemGrid::setInputs(Inputs inputs) {
    if (inputs.scrollResetID != m_inputs.scrollResetID) m_scrollOffset = 0;
    m_inputs = std::move(inputs);
    rebuild();
}

double AdaptiveDockItemGrid::contentHeight() const {
    const auto& m = m_inputs.metrics;
    const int count = int(m_inputs.items.size());
    const int rows = count == 0 ? 0 : (count + m.columns(count) - 1) / m.columns(count);
    return rows == 0 ? 0 : rows * m.cellHeight + (rows - 1) * m.spacing;
}

QSizeF AdaptiveDockItemGrid::contentSize() const {
    const auto& m = m_inputs.metrics;
    const int count = int(m_inputs.items.size());
    const int rows = count == 0 ? 0 : (count + m.columns(count) - 1) / m.columns(count);
    int visible = std::min(rows, std::max(1, m.maxVisibleRows));
    double height = visible == 0 ? 0 : visible * m.cellHeight + (visible - 1) * m.spacing;
    if (m_inputs.panelMaxContentHeight) height = std::min(height, std::max(0.0, *m_inputs.panelMaxContentHeight));
    return {m.contentWidth(count).first, height + 2 * m.contentInset};
}

void AdaptiveDockItemGrid::scrollBy(double dy) {
    const double viewport = contentSize().height() - 2 * m_inputs.metrics.contentInset;
    const double limit = std::max(0.0, contentHeight() - viewport);
    const double offset = std::clamp(m_scrollOffset + dy, 0.0, limit);
    if (offset == m_scrollOffset) return;
    m_scrollOffset = offset;
    place();
    update();
}

bool AdaptiveDockItemGrid::pointerEvent(const DockPointerEvent& event) {
    if (event.kind != DockPointerEvent::Kind::wheel) return false;
    scrollBy(-event.wheelDelta.y());
    return true;
}

DockNode* AdaptiveDockItemGrid::cellFor(const QString& itemID) const {
    for (const auto& [id, cell] : m_cells)
        if (id == itemID) return cell;
    return nullptr;
}

void AdaptiveDockItemGrid::rebuild() {
    std::map<QString, std::unique_ptr<DockNode>> previous;
    if (m_content)
        for (const auto& [id, cell] : m_cells)
            previous[id] = m_content->takeChild(cell);
    m_cells.clear();
    if (!m_content) m_content = &emplaceChild<DockNode>(QStringLiteral("grid-content"));
    const auto& m = m_inputs.metrics;
    const int columns = m.columns(int(m_inputs.items.size()));
    for (std::size_t i = 0; i < m_inputs.items.size(); ++i) {
        if (!m_inputs.cell) break;
        const DockItem& item = m_inputs.items[i];
        std::unique_ptr<DockNode> kept;
        if (const auto found = previous.find(item.id()); found != previous.end()) kept = std::move(found->second);
        std::unique_ptr<DockNode> cell = m_inputs.cell(item, m.cellWidth, m.cellHeight, std::move(kept));
        if (!cell) continue;
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        cell->setFrame(
            QRectF(column * (m.cellWidth + m.spacing), row * (m.cellHeight + m.spacing), m.cellWidth, m.cellHeight));
        m_cells.emplace_back(item.id(), &m_content->addChild(std::move(cell)));
    }
    setFrame(QRectF(frame().topLeft(), contentSize()));
    m_scrollOffset =
        std::min(m_scrollOffset, std::max(0.0, contentHeight() - (contentSize().height() - 2 * m.contentInset)));
    place();
    update();
}

void AdaptiveDockItemGrid::place() {
    const auto& m = m_inputs.metrics;
    m_content->setFrame(QRectF(m.contentInset, m.contentInset - m_scrollOffset,
                               m.contentWidth(int(m_inputs.items.size())).second, contentHeight()));
}

} // namespace quayline
