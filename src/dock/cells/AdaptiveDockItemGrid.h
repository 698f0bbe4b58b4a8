#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"

#include <QPointF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quayline {

class DockItemAnchorRegistry;
class DockItemPanelScrollView;

struct AdaptiveDockItemGridMetrics {
    double cellWidth = 64;
    double cellHeight = 80;
    double spacing = 8;
    int maxColumns = 5;
    int maxVisibleRows = 4;
    double contentInset = 12;

    // 1 for no items; one row up to maxColumns; beyond, about square: min(maxColumns, max(2, ⌈√n⌉)).
    int columns(int count) const;
    // At least 1.
    int rows(int count) const;
    // (outer width, grid width) for `count` cells.
    std::pair<double, double> contentWidth(int count) const;
    bool needsScroll(int count) const { return rows(count) > maxVisibleRows; }
    // The rows shown before the grid scrolls in a panel whose content may be `panelMaxContentHeight` high: as many
    // as fit beside 96 points of the panel's own, at least 1 and at most maxVisibleRows.
    int effectiveMaxVisibleRows(std::optional<double> panelMaxContentHeight) const;
};

// Dock items laid out in a grid of about square proportions, at most `maxColumns` wide, scrolling in a
// DockItemPanelScrollView when it has more rows than it may show. Only the cells of the rows in view exist: a
// folder of ten thousand entries builds a screenful of cells, and scrolling builds the rows that come into view.
class AdaptiveDockItemGrid : public DockNode {
public:
    // Builds the cell of an item; `previous` is the cell the item had before the grid was rebuilt (none the first
    // time, or when the row comes into view), for a builder that keeps a cell's state across rebuilds.
    using CellBuilder = std::function<std::unique_ptr<DockNode>(const DockItem& item, double width, double height,
                                                                std::unique_ptr<DockNode> previous)>;

    struct Inputs {
        std::vector<DockItem> items;
        AdaptiveDockItemGridMetrics metrics;
        QString scrollResetID; // a change scrolls back to the top
        CellBuilder cell;
        std::optional<double> panelMaxContentHeight;
        // Where the cells in view are reported, in the window's coordinates through `rootToWindow`.
        DockItemAnchorRegistry* anchorRegistry = nullptr;
        std::function<QPointF(const QPointF&)> rootToWindow;
    };

    explicit AdaptiveDockItemGrid(Inputs inputs);
    ~AdaptiveDockItemGrid() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // The metrics with the panel's height limit applied to the row count.
    AdaptiveDockItemGridMetrics effectiveMetrics() const;
    // The size the grid takes: its outer width, and its visible rows' height with the insets.
    QSizeF contentSize() const;
    double contentHeight() const; // all rows
    double scrollOffset() const;
    void scrollBy(double dy);
    // The viewport while the grid scrolls; null otherwise.
    DockItemPanelScrollView* scrollView() const { return m_scroll; }
    // The cell of the item with that id; null when none or out of view.
    DockNode* cellFor(const QString& itemID) const;
    std::size_t builtCellCount() const { return m_cells.size(); }
    // Reports the frames of the cells in view again (after the host window moved the grid).
    void reportAnchors() const;
    // Where the cell of the item at `index` sits among the cells, whether it is built or not.
    QRectF cellFrame(std::size_t index) const;

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    void rebuild();
    // Builds the cells of the rows in view and drops the others; `previous` holds cells to hand back to the builder.
    void fillVisibleRows(std::map<QString, std::unique_ptr<DockNode>> previous);

    Inputs m_inputs;
    DockItemPanelScrollView* m_scroll = nullptr;
    DockNode* m_content = nullptr;
    std::map<std::size_t, std::pair<QString, DockNode*>> m_cells; // by index: item id, child of m_content
};

} // namespace quayline
