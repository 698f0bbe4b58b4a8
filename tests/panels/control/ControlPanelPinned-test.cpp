/*
 * Checks the Control Center's pinned items on a simulated desktop: first the grid's column, row
 * and page arithmetic as plain functions, then live grid, list and section widgets. The fixture
 * holds the state the widgets work on, namely the current page, the page count and the expanded
 * flag, and its callbacks record launches, removals and reported heights. A widget test builds its
 * inputs from that state, usually shows the widget and runs the event loop so that layout settles,
 * then acts on it and reads the recorded results.
 */
#include "panels/control/ControlPanelPinnedGrid.h"
#include "panels/control/ControlPanelPinnedList.h"
#include "panels/control/ControlPanelPinnedSection.h"

#include "dock/cells/DockItemGridCellView.h"
#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelPagedRegion.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/ButtonEvents.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct ColumnCase {
    double width;
    int columns;
};

class PinnedGridColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(PinnedGridColumns, round_the_width_to_68_point_columns_within_one_to_eight) {
    EXPECT_EQ(ControlPanelPinnedGrid::columnCount(GetParam().width), GetParam().columns);
}

// Cases are named by index because googletest allows only letters, digits and underscores in a
// test name, which rules out a width such as 233.9.
INSTANTIATE_TEST_SUITE_P(Widths, PinnedGridColumns,
                         ::testing::Values(ColumnCase{250, 4}, ColumnCase{650, 8}, ColumnCase{20, 1},
                                           ColumnCase{234, 4}, ColumnCase{233.9, 3}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class ControlPanelPinnedTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); }
    // Lets jobs on the global thread pool finish before the desktop settles, while the fixture's
    // members still exist.
    void TearDown() override {
        QThreadPool::globalInstance()->waitForDone();
        desktop.settle();
    }

    // Numbers the items from zero, so the item at index n has the identifier ending in n, and the
    // tests can tell from an identifier which cell or row acted.
    static std::vector<DockItem> apps(int count) {
        std::vector<DockItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(DockItem::app(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
        return items;
    }
    // Reads and writes the fixture's own page, so a test can see a page change made by the widget.
    // It captures this, so a widget must not outlive the fixture.
    PageBinding pageBinding() {
        return {[this] { return page; }, [this](int p) { page = p; }};
    }
    // The braces fill Inputs by position: items, width, whether to fill the height, page, page
    // count, whether removal is allowed, then the launch and remove callbacks. The order must
    // follow the struct's.
    ControlPanelPinnedGrid::Inputs gridInputs(int count, bool canRemove = false) {
        return {apps(count),
                250,
                false,
                pageBinding(),
                pageCount,
                canRemove,
                [this](const DockItem& item) { launched.push_back(item); },
                [this](const DockItem& item) { removed.push_back(item); }};
    }
    ControlPanelPinnedSection::Inputs sectionInputs(int count, ControlPanelPinnedStyle style) {
        ControlPanelPinnedSection::Inputs in;
        in.items = apps(count);
        in.style = style;
        in.contentWidth = 250;
        // Passed as a pointer, so a test can flip the flag after the section is built and the
        // section will see it.
        in.isExpanded = &expanded;
        in.page = pageBinding();
        in.pageCountStore = pageCount;
        in.canRemove = true;
        in.onLaunch = [this](const DockItem& item) { launched.push_back(item); };
        in.onRemove = [this](const DockItem& item) { removed.push_back(item); };
        in.onContentHeightChange = [this](double height) { heights.push_back(height); };
        return in;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    int page = 0;
    // Shared with the widget, which writes its number of pages here. The starting 0 is never a
    // valid count, so a test can tell that the widget has written it.
    std::shared_ptr<MutableBox<int>> pageCount = std::make_shared<MutableBox<int>>(0);
    BooleanBinding expanded{true};
    std::vector<DockItem> launched;
    std::vector<DockItem> removed;
    std::vector<double> heights;
};

TEST_F(ControlPanelPinnedTest, grid_height_and_pages_follow_the_item_count) {
    // Rows are 60 points with 4 between them. Ten items in four columns take 3 rows: 3 × 60 + 2 ×
    // 4 = 188. Seventeen need 5 rows, but a page stops at 4, which makes 252, plus 26 for the
    // pager. No items still keep the height of one row.
    EXPECT_DOUBLE_EQ(ControlPanelPinnedGrid::gridHeight(10, 250), 188);
    EXPECT_DOUBLE_EQ(ControlPanelPinnedGrid::gridHeight(17, 250), 278);
    EXPECT_DOUBLE_EQ(ControlPanelPinnedGrid::gridHeight(0, 250), 60);
    EXPECT_EQ(ControlPanelPinnedGrid::pageCount(17, 4, 4), 2);
    // With no items and no rows there is still one page, so a zero row count must not end up as a
    // divisor.
    EXPECT_EQ(ControlPanelPinnedGrid::pageCount(0, 0, 4), 1);
    // Filling 200 points: three rows fit; 20 items need pages, so the pager's room is kept.
    EXPECT_EQ(ControlPanelPinnedGrid::fillingRows(8, 4, 200), 2);
    EXPECT_EQ(ControlPanelPinnedGrid::fillingRows(20, 4, 200), 2);
    // Ten points can't hold even one row, yet the result never drops to 0 here.
    EXPECT_EQ(ControlPanelPinnedGrid::fillingRows(0, 4, 10), 1);
}

TEST_F(ControlPanelPinnedTest, the_grid_pages_its_cells_through_the_drawers_page) {
    ControlPanelPinnedGrid grid(desktop.platform(), gridInputs(17));
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.rowsPerPage(), 4);
    EXPECT_EQ(pageCount->value, 2);
    EXPECT_EQ(grid.height(), 278);
    std::vector<DockItemGridCellView*> cells = grid.visibleCells();
    // A page holds 4 × 4 cells, so the seventeenth item is left for the second page.
    ASSERT_EQ(cells.size(), 16u);
    // Cells of (250 − 12) / 4 = 59.5 points, each centred in its column.
    EXPECT_DOUBLE_EQ(cells[0]->frame().width(), 59.5);
    // Index 5 is the second cell of the second row, so its top lies one 60-point row and one
    // 4-point gap down.
    EXPECT_DOUBLE_EQ(cells[5]->frame().top(), 64);
    // Pointer events take positions in the cell's own coordinates, hence the centre of a rectangle
    // at the origin and not of the cell's frame. Press and release both land inside, which makes
    // it a click.
    const QPointF inside = QRectF(QPointF(), cells[2]->frame().size()).center();
    cells[2]->pointerEvent(test::buttonEvent(DockPointerEvent::Kind::press, inside));
    cells[2]->pointerEvent(test::buttonEvent(DockPointerEvent::Kind::release, inside));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].bundleIdentifier, "com.example.app2");

    // Turns the page through the region's binding, which must reach the fixture's page. The
    // visible cells are then fetched again, as the earlier list belongs to the first page.
    grid.region()->activeBinding().set(1);
    QApplication::processEvents();
    EXPECT_EQ(page, 1);
    cells = grid.visibleCells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->inputs().item.bundleIdentifier, "com.example.app16");
}

TEST_F(ControlPanelPinnedTest, a_filling_grid_pages_by_the_height_it_is_offered) {
    ControlPanelPinnedGrid::Inputs in = gridInputs(20);
    in.fillsAvailableHeight = true;
    ControlPanelPinnedGrid grid(desktop.platform(), in);
    grid.resize(250, 200);
    grid.show();
    QApplication::processEvents();
    // Five rows need pages: (200 − 22) / 64 = 2 rows a page, 8 cells, 3 pages.
    EXPECT_EQ(grid.rowsPerPage(), 2);
    EXPECT_EQ(pageCount->value, 3);
    EXPECT_EQ(grid.visibleCells().size(), 8u);
    // At 400 points all five rows fit, since 5 × 60 + 4 × 4 = 316, so no pager is needed and the
    // 20 cells share one page.
    grid.resize(250, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowsPerPage(), 5);
    EXPECT_EQ(pageCount->value, 1);
    EXPECT_EQ(grid.visibleCells().size(), 20u);
}

TEST_F(ControlPanelPinnedTest, the_remove_entry_is_offered_only_when_removal_is) {
    ControlPanelPinnedGrid fixed(desktop.platform(), gridInputs(3, false));
    fixed.show();
    QApplication::processEvents();
    DockItemGridCellView* cell = fixed.visibleCells().at(1);
    // A right-button press is what opens the menu. Where removal is not allowed the menu would
    // have no entries, so none is made.
    cell->pointerEvent(test::buttonEvent(DockPointerEvent::Kind::press, QPointF(10, 10), Qt::RightButton));
    EXPECT_EQ(fixed.contextMenu(), nullptr);

    ControlPanelPinnedGrid removable(desktop.platform(), gridInputs(3, true));
    removable.show();
    QApplication::processEvents();
    cell = removable.visibleCells().at(1);
    cell->pointerEvent(test::buttonEvent(DockPointerEvent::Kind::press, QPointF(10, 10), Qt::RightButton));
    QMenu* menu = removable.contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Remove from Control Center");
    menu->actions()[0]->trigger();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].bundleIdentifier, "com.example.app1");
    menu->close();
}

TEST_F(ControlPanelPinnedTest, the_list_shows_up_to_eight_rows_before_it_scrolls) {
    const double row = DrawerActionRow::standardHeight();
    for (const auto& [count, shown] : {std::pair{3, 3}, std::pair{8, 8}, std::pair{12, 8}, std::pair{0, 0}}) {
        ControlPanelPinnedList list(desktop.platform(), {apps(count), false, false, {}, {}, {}});
        // Offers far more height than needed, to show that a list that doesn't fill settles on its
        // own height.
        list.resize(250, 1000);
        list.show();
        QApplication::processEvents();
        EXPECT_EQ(list.height(), int(row * shown)) << count;
        // Rows past the eighth exist too and are reached by scrolling: twelve items give twelve
        // rows in the height of eight.
        EXPECT_EQ(int(list.rows().size()), count);
    }
    ControlPanelPinnedList filling(desktop.platform(), {apps(3), true, false, {}, {}, {}});
    filling.resize(250, 400);
    filling.show();
    QApplication::processEvents();
    // A filling list takes the 400 points it is offered, but its minimum is still that of its
    // three rows.
    EXPECT_EQ(filling.height(), 400);
    EXPECT_EQ(filling.minimumHeight(), int(row * 3));
}

TEST_F(ControlPanelPinnedTest, list_rows_launch_and_offer_one_destructive_removal_when_allowed) {
    ControlPanelPinnedList list(desktop.platform(), {apps(2),
                                                     false,
                                                     true,
                                                     [this](const DockItem& item) { launched.push_back(item); },
                                                     [this](const DockItem& item) { removed.push_back(item); },
                                                     {}});
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[1]->title(), "App 1");
    EXPECT_EQ(list.rows()[1]->iconKind(), DrawerActionRow::IconKind::view);
    list.rows()[1]->trigger();
    ASSERT_EQ(launched.size(), 1u);
    // The index selects the row, so the removal below must report app0, although row 1 was the one
    // launched before.
    QMenu* menu = list.openContextMenu(0);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_TRUE(menu->actions()[0]->property("destructive").toBool());
    menu->actions()[0]->trigger();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].bundleIdentifier, "com.example.app0");
    menu->close();

    ControlPanelPinnedList fixed(desktop.platform(), {apps(2), false, false, {}, {}, {}});
    EXPECT_EQ(fixed.openContextMenu(0), nullptr);
    // Qt's default policy is left in place, so a row without removal has no custom menu request
    // wired up.
    EXPECT_EQ(fixed.rows()[0]->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(ControlPanelPinnedTest, the_section_reports_its_height_while_expanded_and_collapsing_resets_the_pages) {
    ControlPanelPinnedSection section(desktop.platform(), sectionInputs(17, ControlPanelPinnedStyle::grid));
    section.resize(250, 400);
    section.show();
    QApplication::processEvents();
    ASSERT_NE(section.grid(), nullptr);
    EXPECT_EQ(section.list(), nullptr);
    EXPECT_EQ(pageCount->value, 2);
    ASSERT_FALSE(heights.empty());
    EXPECT_DOUBLE_EQ(heights.back(), 278);

    // Emptied so that the next checks see only reports made after the collapse.
    heights.clear();
    expanded.setValue(false);
    QApplication::processEvents();
    EXPECT_EQ(pageCount->value, 1);
    // A resize while collapsed must go unreported; otherwise the height of a hidden grid would
    // reach the listener.
    section.grid()->resize(250, 100);
    QApplication::processEvents();
    EXPECT_TRUE(heights.empty());
    expanded.setValue(true);
    QApplication::processEvents();
    EXPECT_FALSE(heights.empty());
}

TEST_F(ControlPanelPinnedTest, the_list_style_leaves_the_page_alone_and_counts_one_page) {
    // Values such as a paged grid could have left behind. The list scrolls and has no pages, so it
    // sets the count to 1 but must not touch the page itself.
    page = 1;
    pageCount->value = 3;
    ControlPanelPinnedSection section(desktop.platform(), sectionInputs(12, ControlPanelPinnedStyle::list));
    section.resize(250, 600);
    section.show();
    QApplication::processEvents();
    ASSERT_NE(section.list(), nullptr);
    EXPECT_EQ(section.grid(), nullptr);
    EXPECT_EQ(pageCount->value, 1);
    EXPECT_EQ(page, 1);
    ASSERT_FALSE(heights.empty());
    // Twelve items are capped at eight rows, and the height is cut to whole points, as widget
    // heights are integers.
    EXPECT_DOUBLE_EQ(heights.back(), int(DrawerActionRow::standardHeight() * 8));
}

} // namespace
} // namespace quayline
