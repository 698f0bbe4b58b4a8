#pragma once

#include "core/MutableBox.h"
#include "kit/PanelPager.h"
#include "model/DockItem.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockItemGridCellView;
class DockNodeCanvas;
class PanelPagedRegion;

// The drawer's pinned apps as pages of app cells, 4 points apart. Without `fillsAvailableHeight` a page holds up
// to four rows; with it, as many 60-point rows as the offered height holds. The page is the drawer's; the page
// count goes into `pageCountStore`.
class ControlPanelPinnedGrid : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<DockItem> items;
        double contentWidth = 280;
        bool fillsAvailableHeight = false;
        PageBinding page;
        std::shared_ptr<MutableBox<int>> pageCountStore;
        bool canRemove = false;
        std::function<void(const DockItem&)> onLaunch;
        std::function<void(const DockItem&)> onRemove;
    };

    static constexpr double spacing = 4;
    static constexpr double cellHeight = 60;
    static constexpr double iconSize = 40;
    static constexpr int maxRows = 4;
    static constexpr double pagerReserve = 22;
    static constexpr double pagerAllowance = 26;

    // round((width + 4) / 68), halves away from zero, within 1...8.
    static int columnCount(double contentWidth);
    // max(1, ⌈items / max(1, rows × columns)⌉).
    static int pageCount(int itemCount, int rowsPerPage, int columns);
    // The height without filling: up to four rows of 60, 4 apart, and 26 more for the pager of several pages.
    static double gridHeight(int itemCount, double contentWidth);
    // The rows of a page that fills `offeredHeight`.
    static int fillingRows(int itemCount, int columns, double offeredHeight);
    // The width of one cell: (width − gaps) / columns within 40...64.
    static double cellWidth(double contentWidth, int columns);

    ControlPanelPinnedGrid(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelPinnedGrid() override;

    const Inputs& inputs() const { return m_inputs; }
    int columns() const { return m_columns; }
    int rowsPerPage() const { return m_rows; }
    int pageSize() const { return m_columns * m_rows; }
    PanelPagedRegion* region() const { return m_region; }
    // The cells of the page shown now.
    std::vector<DockItemGridCellView*> visibleCells() const;
    // The context menu of the last right click, while it is open.
    QMenu* contextMenu() const { return m_menu; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makePage(int page);
    void showMenu(const DockItem& item);

    platform::Platform& m_platform;
    Inputs m_inputs;
    int m_columns = 1;
    int m_rows = 1;
    PanelPagedRegion* m_region = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace quayline
