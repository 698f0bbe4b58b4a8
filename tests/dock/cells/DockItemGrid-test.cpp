/*
 * Tests how dock items are laid out in a grid, scrolled, hovered and previewed, using a simulated
 * desktop whose clock moves only when a test advances it. Parameterized cases check the column and
 * size arithmetic alone, while fixture tests build real grids and cells and drive them through new
 * inputs, scroll calls and pointer events. A grid gets its cells from a factory callback in its
 * inputs, so tests count builds, collect actions or return plain nodes by swapping that callback.
 * Preview tests also depend on the global thread pool, which has to be drained after virtual time
 * has moved and before results are checked.
 */
#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/DragToAppDimModifier.h"

#include "dock/bar/DockSelectionState.h"
#include "dock/cells/DockItemAnchorRegistry.h"
#include "dock/cells/DockItemPanelScrollView.h"
#include "dock/cells/FilePreviewRules.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

namespace quayline {
namespace {

using namespace std::chrono_literals;

struct ColumnsCase {
    // Becomes part of the test's name, so it has to be unique within the suite and made of letters
    // and digits, without spaces.
    const char* name;
    int count;
    int columns;
};

class GridColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(GridColumns, are_about_square_and_capped_at_the_maximum) {
    // In order: cell width, cell height, gap, most columns, most visible rows, and the inset on
    // each side. The inset of 12 is why the outer width is the grid width plus 24.
    AdaptiveDockItemGridMetrics metrics{60, 80, 10, 5, 3, 12};
    EXPECT_EQ(metrics.columns(GetParam().count), GetParam().columns);
    const auto [outer, grid] = metrics.contentWidth(GetParam().count);
    EXPECT_EQ(grid, GetParam().columns * 60 + (GetParam().columns - 1) * 10);
    EXPECT_EQ(outer, grid + 24);
}

// Counts up to the maximum stay in one row, so 5 items give 5 columns. Beyond that the width is
// the square root rounded up: 6 gives 3 and 10 gives 4, while 50 would give 8 and is cut to 5. No
// items still count as one column, which keeps the width from going negative.
INSTANTIATE_TEST_SUITE_P(Counts, GridColumns,
                         ::testing::Values(ColumnsCase{"None", 0, 1}, ColumnsCase{"One", 1, 1},
                                           ColumnsCase{"UpToTheMaximumInOneRow", 5, 5},
                                           ColumnsCase{"SixIsThreeByTwo", 6, 3}, ColumnsCase{"TenIsFourWide", 10, 4},
                                           ColumnsCase{"FiftyStopsAtTheMaximum", 50, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class DockItemGridTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so pool work started by a cell ends while
    // the desktop and the settings store still exist.
    ~DockItemGridTest() override { QThreadPool::globalInstance()->waitForDone(); }

    std::vector<DockItem> folders(int n) {
        std::vector<DockItem> items;
        for (int i = 0; i < n; ++i)
            items.push_back(DockItem::folder(QStringLiteral("/f%1").arg(i), QStringLiteral("F%1").arg(i)));
        return items;
    }
    // Builds inputs for a grid of at most 4 columns and 2 visible rows. The cell factory uses the
    // fixture's desktop, and each action writes through the given pointer, so both have to outlive
    // the grid. Null means that clicks are not recorded.
    AdaptiveDockItemGrid::Inputs gridOf(int n, std::vector<QString>* actions = nullptr) {
        AdaptiveDockItemGrid::Inputs inputs;
        inputs.items = folders(n);
        inputs.metrics = AdaptiveDockItemGridMetrics{60, 80, 10, 4, 2, 12};
        inputs.scrollResetID = QStringLiteral("a");
        // The last argument is the cell being replaced. It is ignored here, so each call makes a
        // new cell.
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

    // Declared before the desktop, so it is in place when the desktop is built and is destroyed
    // after it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
};

TEST_F(DockItemGridTest, shows_at_most_its_visible_rows_and_scrolls_the_rest_back_on_a_new_reset_id) {
    std::vector<QString> actions;
    AdaptiveDockItemGrid grid(gridOf(10, &actions)); // 4 columns, 3 rows, 2 visible
    EXPECT_EQ(grid.contentSize(), QSizeF(4 * 60 + 3 * 10 + 24, 2 * 80 + 10 + 24));
    // Asks for far more than there is, to show the clamp: three rows and two gaps take 3 * 80 + 2
    // * 10 = 260 points, 170 of them are visible, and 90 remain.
    grid.scrollBy(1000);
    EXPECT_EQ(grid.scrollOffset(), 90); // 3 rows of 250 points shown through 170
    // These are freshly built inputs with the same reset id, so the place is kept because of the
    // id and not because the inputs are the same object.
    grid.setInputs(gridOf(10, &actions));
    EXPECT_EQ(grid.scrollOffset(), 90);
    AdaptiveDockItemGrid::Inputs other = gridOf(10, &actions);
    other.scrollResetID = QStringLiteral("b");
    grid.setInputs(other);
    EXPECT_EQ(grid.scrollOffset(), 0);

    // The panel's height limit leaves as many whole rows as fit beside 96 points of panel, at least one.
    AdaptiveDockItemGrid::Inputs limited = gridOf(10, &actions);
    // 100 less 96 leaves 4 points, too few for a row of 80, so the minimum of one row decides. The
    // grid is then 104 points high, more than the limit itself.
    limited.panelMaxContentHeight = 100;
    grid.setInputs(limited);
    EXPECT_EQ(grid.contentSize().height(), 80 + 24);

    // A click on the second cell runs its action.
    DockNode* hit = grid.nodeAt(QPointF(12 + 60 + 10 + 30, 12 + 20));
    ASSERT_NE(hit, nullptr);
    DockNode* cell = hit;
    // The hit can be a node inside the cell, so the walk goes up through the parents until it
    // meets the cell that takes the click.
    while (cell && !dynamic_cast<DockItemGridCellView*>(cell))
        cell = cell->parent();
    ASSERT_NE(cell, nullptr);
    DockPointerEvent press;
    press.kind = DockPointerEvent::Kind::press;
    press.button = Qt::LeftButton;
    // In the cell's own coordinates: the same 30 and 20 that were added to its corner for the hit
    // test.
    press.position = QPointF(30, 20);
    cell->pointerEvent(press);
    // The action needs a press and then a release. Copying the press keeps the button and position
    // equal.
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

    // The dimming starts as soon as the target matches this modifier's id, before any time has
    // passed.
    selection.setDragToAppTargetId(QStringLiteral("app-1"));
    EXPECT_TRUE(dim.isAnimating());
    desktop.advance(75ms);
    // Going from 1 to 0.5, the midpoint is 0.75. A value under 0.7 at half the time rules out a
    // linear fade, and one above 0.5 shows that it has not ended.
    EXPECT_GT(node.opacity(), 0.5);
    EXPECT_LT(node.opacity(), 0.7); // past the midpoint of the values at half the time: an ease-out
    desktop.advance(100ms);
    EXPECT_EQ(node.opacity(), 0.5);
    EXPECT_FALSE(dim.isAnimating());

    // Another app becoming the target undims this node just as clearing the target would be
    // expected to, since only an equal id counts.
    selection.setDragToAppTargetId(QStringLiteral("app-2"));
    desktop.advance(200ms);
    EXPECT_EQ(node.opacity(), 1);
}

struct FolderGridCase {
    const char* name;
    int count;
    // Empty means that the panel sets no limit and the metrics' own row maximum applies.
    std::optional<double> panelLimit;
    int columns;
    QSizeF size;
    // Whether the grid is expected to have a scroll view; without one, scrollView() returns null.
    bool scrolls;
};

class FolderGridSize : public ::testing::TestWithParam<FolderGridCase> {};

// The folder grid's metrics at fanOutIconSize 40: cells 64 by 60, 4 apart, 8 columns, 10 rows, inset 8.
TEST_P(FolderGridSize, follows_the_item_count_and_the_panels_height) {
    const FolderGridCase& c = GetParam();
    AdaptiveDockItemGrid::Inputs in;
    for (int i = 0; i < c.count; ++i)
        in.items.push_back(DockItem::file(QStringLiteral("/f/%1").arg(i), QString::number(i)));
    in.metrics = AdaptiveDockItemGridMetrics{64, 60, 4, 8, 10, 8};
    in.panelMaxContentHeight = c.panelLimit;
    // The grid accepts any node as a cell, so plain nodes are enough to check sizes.
    in.cell = [](const DockItem& item, double, double, std::unique_ptr<DockNode>) {
        return std::make_unique<DockNode>(item.id());
    };
    AdaptiveDockItemGrid grid(in);
    EXPECT_EQ(in.metrics.columns(c.count), c.columns);
    EXPECT_EQ(grid.contentSize(), c.size);
    EXPECT_EQ(grid.scrollView() != nullptr, c.scrolls);
}

// Widths are columns * 64 plus gaps of 4 plus 16 of inset: 8 columns give 512 + 28 + 16 = 556. An
// empty grid keeps one column of width but no row, so its height is the inset alone. With a panel
// of 500, 404 points remain after the 96: six rows take 380, and a seventh would need 444.
INSTANTIATE_TEST_SUITE_P(
    Counts, FolderGridSize,
    ::testing::Values(FolderGridCase{"EmptyIsOneCellWide", 0, {}, 1, {80, 16}, false},
                      FolderGridCase{"FiveInOneRow", 5, {}, 5, {352, 76}, false},
                      FolderGridCase{"EightInOneRow", 8, {}, 8, {556, 76}, false},
                      FolderGridCase{"NineInThreeRows", 9, {}, 3, {216, 3 * 60 + 2 * 4 + 16}, false},
                      FolderGridCase{"HundredScrollsAfterTenRows", 100, {}, 8, {556, 652}, true},
                      FolderGridCase{"PanelOf500ShowsSixRows", 100, 500, 8, {556, 6 * 60 + 5 * 4 + 16}, true},
                      FolderGridCase{"TinyPanelStillShowsARow", 100, 50, 8, {556, 76}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The width is not monotonic: up to 8 items share one row, then 9 drops to 3 columns and growth
// starts again from there. Each perfect square is paired with its successor, such as 16 and 17,
// because that is where rounding up adds a column.
TEST(GridColumnsOfEight, grow_as_the_square_root_up_to_eight) {
    const AdaptiveDockItemGridMetrics m{64, 60, 4, 8, 10, 8};
    const std::vector<std::pair<int, int>> cases{{0, 1},  {1, 1},  {2, 2},  {8, 8},  {9, 3},
                                                 {10, 4}, {16, 4}, {17, 5}, {25, 5}, {26, 6},
                                                 {36, 6}, {37, 7}, {49, 7}, {50, 8}, {1000, 8}};
    for (const auto& [count, columns] : cases)
        EXPECT_EQ(m.columns(count), columns) << count << " items";
    // 100 items in 8 columns fill 12 rows and start a 13th, which is more than the 10 visible
    // rows.
    EXPECT_EQ(m.rows(100), 13);
    EXPECT_TRUE(m.needsScroll(100));
}

TEST_F(DockItemGridTest, builds_only_the_rows_in_view_and_reports_where_they_are) {
    AdaptiveDockItemGrid::Inputs in = gridOf(10000);
    in.metrics = AdaptiveDockItemGridMetrics{64, 60, 4, 8, 10, 8};
    // Declared before the grid, which holds a pointer to it.
    DockItemAnchorRegistry anchors;
    in.anchorRegistry = &anchors;
    // A fixed shift in place of a real window position, so the expected frames show that this
    // mapping was applied.
    in.rootToWindow = [](const QPointF& p) { return p + QPointF(100, 50); };
    int built = 0;
    // Copied before in.cell is replaced, so that the counting wrapper calls the original factory
    // and not itself.
    const auto cell = in.cell;
    in.cell = [&built, cell](const DockItem& item, double w, double h, std::unique_ptr<DockNode> previous) {
        ++built;
        return cell(item, w, h, std::move(previous));
    };
    AdaptiveDockItemGrid grid(in);
    // The rows in view (ten and the edge of the eleventh) and one spare below: no node for the thousands beyond.
    EXPECT_EQ(grid.builtCellCount(), 12u * 8);
    EXPECT_EQ(built, 96);
    ASSERT_TRUE(grid.cellFor(QStringLiteral("folder:/f0")));
    EXPECT_FALSE(grid.cellFor(QStringLiteral("folder:/f9000")));
    EXPECT_EQ(anchors.globalFrames.at(QStringLiteral("folder:/f1")), QRectF(100 + 8 + 68, 50 + 8, 64, 60));

    grid.scrollBy(64 * 100); // a hundred rows down
    EXPECT_EQ(grid.scrollOffset(), 6400);
    EXPECT_FALSE(grid.cellFor(QStringLiteral("folder:/f0")));
    ASSERT_TRUE(grid.cellFor(QStringLiteral("folder:/f800")));
    // At this offset 4 points of row 99 and 4 of row 110, counting from 0, are in view. Those 12
    // rows and a spare on both sides make 14.
    EXPECT_LE(grid.builtCellCount(), 14u * 8) << "a spare row at each edge";
    // Item 800 opens row 100, and the scroll offset cancels that row's distance, so its top is at
    // 58. Frames therefore follow the scrolling.
    EXPECT_EQ(anchors.globalFrames.at(QStringLiteral("folder:/f800")).top(), 50 + 8 + 100 * 64 - 6400);
    EXPECT_EQ(anchors.screenFrame(desktop.platform(), QStringLiteral("nothing")), std::nullopt);

    // The same reset id keeps the place; a new one starts at the top.
    AdaptiveDockItemGrid::Inputs same = in;
    grid.setInputs(same);
    EXPECT_EQ(grid.scrollOffset(), 6400);
    same.scrollResetID = QStringLiteral("sub");
    grid.setInputs(same);
    EXPECT_EQ(grid.scrollOffset(), 0);
    EXPECT_TRUE(grid.cellFor(QStringLiteral("folder:/f0")));
}

TEST(DockItemPanelScrollView, fades_the_content_over_twelve_points_at_top_and_bottom) {
    DockItemPanelScrollView view({200.0, 100, QStringLiteral("a")});
    // The content size sets the scroll range, so it has to be known before scrolling: 400 less the
    // view's 100 gives the limit of 300.
    view.setContentSize({200, 400});
    view.content().emplaceChild<DockNode>().setFrame(QRectF(0, 0, 200, 400));
    EXPECT_EQ(view.frame().size(), QSizeF(200, 100));
    const FeatheredEdgeMask mask = DockItemPanelScrollView::edgeMask();
    EXPECT_EQ(mask.position, DockPosition::left);
    EXPECT_EQ(mask.fadeDistance, 12);
    view.scrollBy(1000);
    EXPECT_EQ(view.scrollOffset(), 300);
    view.setInputs({200.0, 100, QStringLiteral("b")});
    EXPECT_EQ(view.scrollOffset(), 0);
}

class GridCellPreview : public DockItemGridTest {
protected:
    // Prepares one file that can be previewed, one that cannot, and a directory, then turns the
    // preview setting on. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(m_dir.filePath(QStringLiteral("photo.png"))));
        QFile notes(m_dir.filePath(QStringLiteral("tool.bin")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("\x7f\x45\x4c\x46");
        notes.close();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Sub")));
        SettingsStore::write(SettingsKeys::enableFolderHoverPreview(), true);
    }

    // The hover handler is optional because its mere presence turns the preview off.
    std::unique_ptr<DockItemGridCellView> cellFor(DockItem item, bool withHoverHandler = false) {
        DockItemGridCellView::Inputs in;
        // Has to be read before the next line moves the item away.
        in.isFolder = isFolderLike(item);
        in.item = std::move(item);
        in.onPreviewChanged = [this](DockItemGridCellView&) { ++previewChanges; };
        if (withHoverHandler) in.onHoverChanged = [this](bool hovered) { reported.push_back(hovered); };
        return std::make_unique<DockItemGridCellView>(desktop.platform(), in);
    }
    static void hover(DockItemGridCellView& cell, bool inside) {
        DockPointerEvent e;
        e.kind = inside ? DockPointerEvent::Kind::enter : DockPointerEvent::Kind::leave;
        cell.pointerEvent(e);
    }
    DockItem file(const char* name) { return DockItem::file(m_dir.filePath(QLatin1String(name)), QLatin1String(name)); }
    // The preview waits on virtual time, its type and thumbnail on the pool.
    void settleFor(std::chrono::milliseconds time) {
        desktop.advance(time);
        QThreadPool::globalInstance()->waitForDone();
        desktop.settle();
    }

    QTemporaryDir m_dir;
    int previewChanges = 0;
    std::vector<bool> reported;
};

TEST_F(GridCellPreview, a_previewable_file_shows_its_preview_after_the_delay_then_its_thumbnail) {
    auto cell = cellFor(file("photo.png"));
    hover(*cell, true);
    EXPECT_TRUE(cell->isHovered());
    // Together the two waits place the delay between 200 and 350 ms of virtual time.
    settleFor(200ms);
    EXPECT_FALSE(cell->showsPreview());
    settleFor(150ms);
    // The thumbnail can arrive later than the preview itself, so this polls for it rather than
    // relying on a single round of settling.
    ASSERT_TRUE(test::waitUntil([&] { return cell->thumbnail().has_value(); }));
    EXPECT_TRUE(cell->showsPreview());
    EXPECT_EQ(cell->thumbnail()->size(), QSize(40, 30));
    hover(*cell, false);
    EXPECT_FALSE(cell->showsPreview());
    EXPECT_FALSE(cell->thumbnail());
}

TEST_F(GridCellPreview, leaving_before_the_delay_opens_nothing) {
    auto cell = cellFor(file("photo.png"));
    hover(*cell, true);
    settleFor(100ms);
    hover(*cell, false);
    settleFor(1s);
    EXPECT_FALSE(cell->showsPreview());
    // Stronger than checking the final state: the preview did not open and close again in between.
    EXPECT_EQ(previewChanges, 0);
}

TEST_F(GridCellPreview, folders_apps_other_types_and_cells_with_a_hover_handler_never_preview) {
    std::vector<std::unique_ptr<DockItemGridCellView>> cells;
    cells.push_back(cellFor(DockItem::folder(m_dir.filePath(QStringLiteral("Sub")), QStringLiteral("Sub"))));
    // The same directory as above, but wrapped in a file item, so the folder check has to look
    // beyond the kind of item.
    cells.push_back(cellFor(DockItem::file(m_dir.filePath(QStringLiteral("Sub")), QStringLiteral("Sub"))));
    cells.push_back(cellFor(DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App"))));
    cells.push_back(cellFor(file("tool.bin")));
    cells.push_back(cellFor(file("photo.png"), true));
    EXPECT_TRUE(cells[1]->inputs().isFolder) << "a directory held in a file item is folder-like";
    for (auto& cell : cells)
        hover(*cell, true);
    settleFor(1s);
    for (auto& cell : cells)
        EXPECT_FALSE(cell->showsPreview()) << cell->inputs().item.id().toStdString();
    // Only the last cell has a handler, and it is told once about entering, since no cell is left.
    EXPECT_EQ(reported, std::vector<bool>({true}));
    EXPECT_TRUE(cells[4]->isHovered()) << "it still highlights";

    // The setting's name speaks of folders, yet it also governs previews of files. The cell is
    // made after the write, so this does not show how an existing cell would react.
    SettingsStore::write(SettingsKeys::enableFolderHoverPreview(), false);
    auto off = cellFor(file("photo.png"));
    hover(*off, true);
    settleFor(1s);
    EXPECT_FALSE(off->showsPreview());
}

TEST_F(DockItemGridTest, a_cell_offers_its_context_menu_only_with_both_title_and_action) {
    // The same inputs are completed step by step, and each check builds a new cell from them:
    // neither, then the title alone, then both.
    DockItemGridCellView::Inputs in;
    in.item = DockItem::folder(QStringLiteral("/x"), QStringLiteral("x"));
    EXPECT_FALSE(DockItemGridCellView(desktop.platform(), in).hasContextMenu());
    in.contextMenuTitle = QStringLiteral("Remove");
    EXPECT_FALSE(DockItemGridCellView(desktop.platform(), in).hasContextMenu());
    in.onContextMenuAction = [] {};
    EXPECT_TRUE(DockItemGridCellView(desktop.platform(), in).hasContextMenu());
}

} // namespace
} // namespace quayline
