#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quayline {

struct AdaptiveDockItemGridMetrics {
    double cellWidth = 64;
    double cellHeight = 80;
    double spacing = 8;
    int maxColumns = 5;
    int maxVisibleRows = 4;
    double contentInset = 12;

    int columns(int count) const;
    // (outer width, grid width) for `count` cells.
    std::pair<double, double> contentWidth(int count) const;
};

// Dock items laid out in a grid of about square proportions, at most `maxColumns` wide, scrolling when it has
// more rows than it may show (`maxVisibleRows`, and the panel's greatest content height when one is set).
class AdaptiveDockItemGrid : public DockNode {
public:
    // Builds the cell of an item; `previous` is the cell the item had before the grid was rebuilt (none the first
    // time), for a builder that keeps a cell's state across rebuilds.
    using CellBuilder = std::function<std::unique_ptr<DockNode>(const DockItem& item, double width, double height,
                                                                std::unique_ptr<DockNode> previous)>;

    struct Inputs {
        std::vector<DockItem> items;
        AdaptiveDockItemGridMetrics metrics;
        QString scrollResetID; // a change scrolls back to the top
        CellBuilder cell;
        std::optional<double> panelMaxContentHeight;
    };

    explicit AdaptiveDockItemGrid(Inputs inputs);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // The size the grid takes: its outer width, and its visible rows' height with the insets.
    QSizeF contentSize() const;
    double contentHeight() const; // all rows
    double scrollOffset() const { return m_scrollOffset; }
    void scrollBy(double dy);
    // The cell of the item with that id; null when none.
    DockNode* cellFor(const QString& itemID) const;

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    void rebuild();
    void place();

    Inputs m_inputs;
    double m_scrollOffset = 0;
    DockNode* m_content = nullptr;
    std::vector<std::pair<QString, DockNode*>> m_cells; // by item id, children of m_content
};

} // namespace quayline
