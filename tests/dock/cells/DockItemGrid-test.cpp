#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/DragToAppDimModifier.h"

#include "dock/bar/DockSelectionState.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QThreadPool>

namespace quayline {
namespace {

using namespace std::chrono_literals;

struct ColumnsCase {
    const char* name;
    int count;
    int columns;
};

class GridColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(GridColumns, are_about_square_and_capped_at_the_maximum) {
    AdaptiveDockItemGridMetrics metrics{60, 80, 10, 5, 3, 12};
    EXPECT_EQ(metrics.columns(GetParam().count), GetParam().columns);
    const auto [outer, grid] = metrics.contentWidth(GetParam().count);
    EXPECT_EQ(grid, GetParam().columns * 60 + (GetParam().columns - 1) * 10);
    EXPECT_EQ(outer, grid + 24);
}

INSTANTIATE_TEST_SUITE_P(Counts, GridColumns,
                         ::testing::Values(ColumnsCase{"None", 0, 1}, ColumnsCase{"One", 1, 1},
                                           ColumnsCase{"UpToTheMaximumInOneRow", 5, 5},
                                           ColumnsCase{"SixIsThreeByTwo", 6, 3}, ColumnsCase{"TenIsFourWide", 10, 4},
                                           ColumnsCase{"FiftyStopsAtTheMaximum", 50, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class DockItemGridTest : public ::testing::Test {
protected:
    ~DockItemGridTest() override { QThreadPool::globalInstance()->waitForDone(); }

    std::vector<DockItem> folders(int n) {
        std::vector<DockItem> items;
        for (int i = 0; i < n; ++i)
            items.push_back(DockItem::folder(QStringLiteral("/f%1").arg(i), QStringLiteral("F%1").arg(i)));
        return items;
    }
    AdaptiveDockItemGrid::Inputs gridOf(int n, std::vector<QString>* actions = nullptr) {
        AdaptiveDockItemGrid::Inputs inputs;
        inputs.items = folders(n);
        inputs.metrics = AdaptiveDockItemGridMetrics{60, 80, 10, 4, 2, 12};
        inputs.scrollResetID = QStringLiteral("a");
        inputs.cell = [this, actions](const DockItem& item, double w, double h, std::unique_ptr<DockNode>) {
            DockItemGridCellView::Inputs cell;
            cell.item = item;
            cell.cellWidth = w;
            cell.cellHeight = h;
            cell.onAction = [actions, item] {
                if (actions) actions->push_back(item.id());
            };
            return std::make_unique<DockItemGridCellView>(desktop.platform(), cell);
        };
        return inputs;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
};

TEST_F(DockItemGridTest, shows_at_most_its_visible_rows_and_scrolls_the_rest_back_on_a_new_reset_id) {
    std::vector<QString> actions;
    AdaptiveDockItemGrid grid(gridOf(10, &actions)); // 4 columns, 3 rows, 2 visible
    EXPECT_EQ(grid.contentSize(), QSizeF(4 * 60 + 3 * 10 + 24, 2 * 80 + 10 + 24));
    grid.scrollBy(1000);
    EXPECT_EQ(grid.scrollOffset(), 90); // 3 rows of 250 points shown through 170
    grid.setInputs(gridOf(10, &actions));
    EXPECT_EQ(grid.scrollOffset(), 90);
    AdaptiveDockItemGrid::Inputs other = gridOf(10, &actions);
    other.scrollResetID = QStringLiteral("b");
    grid.setInputs(other);
    EXPECT_EQ(grid.scrollOffset(), 0);

    // The panel's height limit wins over the rows.
    AdaptiveDockItemGrid::Inputs limited = gridOf(10, &actions);
    limited.panelMaxContentHeight = 100;
    grid.setInputs(limited);
    EXPECT_EQ(grid.contentSize().height(), 124);

    // A click on the second cell runs its action.
    DockNode* hit = grid.nodeAt(QPointF(12 + 60 + 10 + 30, 12 + 20));
    ASSERT_NE(hit, nullptr);
    DockNode* cell = hit;
    while (cell && !dynamic_cast<DockItemGridCellView*>(cell))
        cell = cell->parent();
    ASSERT_NE(cell, nullptr);
    DockPointerEvent press;
    press.kind = DockPointerEvent::Kind::press;
    press.button = Qt::LeftButton;
    press.position = QPointF(30, 20);
    cell->pointerEvent(press);
    DockPointerEvent release = press;
    release.kind = DockPointerEvent::Kind::release;
    cell->pointerEvent(release);
    EXPECT_EQ(actions, std::vector<QString>({QStringLiteral("folder:/f1")}));
}

TEST_F(DockItemGridTest, a_drag_over_the_app_dims_its_node_to_half_with_an_ease_out) {
    DockSelectionState selection;
    DockNode node;
    DragToAppDimModifier dim(desktop.platform(), node, QStringLiteral("app-1"), &selection);
    EXPECT_EQ(node.opacity(), 1);

    selection.setDragToAppTargetId(QStringLiteral("app-1"));
    EXPECT_TRUE(dim.isAnimating());
    desktop.advance(75ms);
    EXPECT_GT(node.opacity(), 0.5);
    EXPECT_LT(node.opacity(), 0.7); // past the midpoint of the values at half the time: an ease-out
    desktop.advance(100ms);
    EXPECT_EQ(node.opacity(), 0.5);
    EXPECT_FALSE(dim.isAnimating());

    selection.setDragToAppTargetId(QStringLiteral("app-2"));
    desktop.advance(200ms);
    EXPECT_EQ(node.opacity(), 1);
}

} // namespace
} // namespace quayline
