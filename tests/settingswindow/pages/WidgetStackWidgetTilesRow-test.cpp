/*
 * Tests the row of widget tiles in two layers. The static functions that move and remove widgets
 * are run on plain stacks through tables of cases, which pin down how the primary index follows
 * its widget. The row itself is then driven by hover, star, menu, drop and pick, with a host that
 * applies each edit to a copy of the stack and records it only if the edit reports a change. A
 * primary index may lie past the end, in which case the last widget carries the star.
 */
#include "settingswindow/pages/WidgetStackWidgetTilesRow.h"

#include "support/TemporarySettingsStore.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A stack of widgets named by their ids, all clocks.
WidgetStackConfig tilesStack(const QStringList& ids, std::optional<int> primary = std::nullopt) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s");
    for (const QString& id : ids) {
        WidgetInstance instance = WidgetInstance::make(QStringLiteral("clock"));
        instance.id = id;
        stack.widgetInstances.push_back(instance);
    }
    // Stored as given, without a range check, so the cases can start from an index past the end
    // such as 9.
    stack.primaryIndex = primary;
    // The same value whatever the number of widgets, so that the move and removal tests can see
    // that an edit leaves it alone.
    stack.activeIndex = 1;
    return stack;
}

QStringList tilesOrder(const WidgetStackConfig& stack) {
    QStringList ids;
    for (const WidgetInstance& instance : stack.widgetInstances)
        ids << instance.id;
    return ids;
}

// One move in the stack a, b, c, d. The target is the index at which the widget ends up, so 0 to 3
// are valid and 4 is already past the end.
struct MoveCase {
    const char* name;
    std::optional<int> primary;
    const char* moved;
    int target;
    bool moves;
    QStringList order;
    std::optional<int> primaryAfter;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
    // not the raw bytes of the struct.
    friend void PrintTo(const MoveCase& row, std::ostream* out) { *out << row.name; }
};

class TilesRowMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(TilesRowMoveTest, a_move_keeps_the_star_on_the_same_widget_and_leaves_the_active_index) {
    const MoveCase& row = GetParam();
    WidgetStackConfig stack = tilesStack({"a", "b", "c", "d"}, row.primary);
    // The result tells whether the stack changed. Callers can rely on it to skip storing, so a
    // refused move has to give false and also leave the order and the star as they were.
    EXPECT_EQ(WidgetStackWidgetTilesRow::moveWidget(stack, QString::fromLatin1(row.moved), row.target), row.moves);
    EXPECT_EQ(tilesOrder(stack), row.order);
    EXPECT_EQ(stack.primaryIndex, row.primaryAfter);
    EXPECT_EQ(stack.activeIndex, 1);
}

// In the second case the star is on c at index 2; moving a from 0 to 3 shifts c to 1, so the index
// follows. In the fourth, 9 means the last widget, d; once d is moved to 1 the index becomes a
// real one, 1. The case names also become parts of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilesRowMoveTest,
    testing::Values(MoveCase{"the_primary_moves_with_its_star", 0, "a", 2, true, {"b", "c", "a", "d"}, 2},
                    MoveCase{"another_moved_across_the_primary", 2, "a", 3, true, {"b", "c", "d", "a"}, 1},
                    MoveCase{"onto_an_earlier_tile_goes_before_it", 3, "d", 0, true, {"d", "a", "b", "c"}, 0},
                    MoveCase{"a_primary_past_the_end_names_the_last", 9, "d", 1, true, {"a", "d", "b", "c"}, 1},
                    MoveCase{"no_primary_stays_none", std::nullopt, "b", 0, true, {"b", "a", "c", "d"}, std::nullopt},
                    MoveCase{"onto_itself_changes_nothing", 1, "b", 1, false, {"a", "b", "c", "d"}, 1},
                    MoveCase{"past_the_end_changes_nothing", 1, "b", 4, false, {"a", "b", "c", "d"}, 1},
                    MoveCase{"before_the_start_changes_nothing", 1, "b", -1, false, {"a", "b", "c", "d"}, 1},
                    MoveCase{"a_foreign_id_changes_nothing", 1, "zz", 0, false, {"a", "b", "c", "d"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps the stored index apart from the tile that shows the star, because the two can differ when
// the index lies past the end.
struct RemoveCase {
    const char* name;
    std::optional<int> primary;
    const char* removed;
    std::optional<int> primaryAfter;
    bool starOnLast; // after the removal
    friend void PrintTo(const RemoveCase& row, std::ostream* out) { *out << row.name; }
};

class TilesRowRemoveTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(TilesRowRemoveTest, a_removal_moves_the_primary_index_with_the_widgets_behind_it) {
    const RemoveCase& row = GetParam();
    WidgetStackConfig stack = tilesStack({"a", "b", "c"}, row.primary);
    EXPECT_TRUE(WidgetStackWidgetTilesRow::removeWidget(stack, QString::fromLatin1(row.removed)));
    EXPECT_EQ(stack.primaryIndex, row.primaryAfter);
    // Two widgets are left after the removal, so index 1 is the last one.
    EXPECT_EQ(WidgetStackWidgetTilesRow::isPrimary(stack, 1), row.starOnLast);
    EXPECT_EQ(stack.activeIndex, 1);
}

// Removing a, before a primary of 2, gives 1, which is still c. With 7 the removal of c also
// lowers the index by one; 6 is still past the end of the two widgets left, so the star shows on
// b.
INSTANTIATE_TEST_SUITE_P(
    Cases, TilesRowRemoveTest,
    testing::Values(RemoveCase{"the_primary_itself_leaves_none", 1, "b", std::nullopt, false},
                    RemoveCase{"one_before_it_decrements_it", 2, "a", 1, true},
                    RemoveCase{"one_after_it_leaves_it", 0, "c", 0, false},
                    RemoveCase{"past_the_end_the_star_goes_to_the_new_last", 7, "c", 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

class TilesRowTest : public testing::Test {
protected:
    // Builds a row whose host is this fixture. The edit callback captures the fixture, so the row
    // must not outlive the test.
    std::unique_ptr<WidgetStackWidgetTilesRow> row(const WidgetStackConfig& stack) {
        shown = stack;
        auto made = std::make_unique<WidgetStackWidgetTilesRow>(WidgetStackWidgetTilesRow::Inputs{
            .config = stack,
            .edit =
                [this](const WidgetStackWidgetTilesRow::StackEdit& edit) {
                    // Each edit starts from the stack first given to row(), since the changed copy
                    // is only recorded and never becomes the shown one. A second edit in a test
                    // therefore does not see the first.
                    WidgetStackConfig changed = shown;
                    // An edit that returns false leaves no trace in the updates, which is how the
                    // tests see that nothing would be stored.
                    if (edit(changed)) updates.push_back(changed);
                },
            .livePreview = {},
            .marketplace = nullptr,
            .tileSlot = 30});
        return made;
    }
    test::TemporarySettingsStore store;
    WidgetStackConfig shown;
    std::vector<WidgetStackConfig> updates;
};

TEST_F(TilesRowTest, the_star_shows_on_the_primary_tile_and_on_a_hovered_one_and_toggles) {
    const auto tiles = row(tilesStack({"a", "b", "c"}, 9));
    ASSERT_EQ(tiles->tileCount(), 3);
    EXPECT_TRUE(tiles->starShown(2)) << "a primary index past the end stars the last tile";
    EXPECT_FALSE(tiles->starShown(0));
    // Hovering offers the star on a tile that doesn't have it; passing no index ends the hover.
    tiles->hoverTile(0);
    EXPECT_TRUE(tiles->starShown(0));
    tiles->clickStar(0);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates.back().primaryIndex, 0);
    // The first click was recorded but not shown, so the primary is still 9 and the star still on
    // tile 2. This click therefore takes the star away and doesn't move it.
    tiles->clickStar(2);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates.back().primaryIndex, std::nullopt) << "the filled star clears the primary";
    tiles->hoverTile(std::nullopt);
    EXPECT_FALSE(tiles->starShown(0));
}

TEST_F(TilesRowTest, the_menu_disables_moves_off_the_ends_and_remove_clears_only_its_own_selection) {
    const auto tiles = row(tilesStack({"a", "b", "c"}));
    tiles->setSelectedWidgetId(QStringLiteral("b"));
    const auto first = tiles->contextMenu(0);
    // The actions are addressed by position below: 0 moves left, 1 is the move that the last tile
    // disables, and 3 removes the widget.
    const QList<QAction*> actions = first->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Move Left"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_FALSE(tiles->contextMenu(2)->actions()[1]->isEnabled());
    std::vector<std::optional<QString>> chosen;
    // Connected before the first removal, so that an unwanted signal from removing an unselected
    // widget would be caught too.
    QObject::connect(tiles.get(), &WidgetStackWidgetTilesRow::selectionChosen,
                     [&](const std::optional<QString>& id) { chosen.push_back(id); });
    actions[3]->trigger();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(tilesOrder(updates.back()), (QStringList{"b", "c"}));
    EXPECT_EQ(tiles->selectedWidgetId(), QStringLiteral("b")) << "another widget removed keeps the selection";
    EXPECT_TRUE(chosen.empty());
    // Tile 1 is still b, as the row was not given the stack without a. Removing the selected
    // widget clears the selection and announces that once, with no id.
    tiles->contextMenu(1)->actions()[3]->trigger();
    EXPECT_FALSE(tiles->selectedWidgetId());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front(), std::nullopt);
}

TEST_F(TilesRowTest, a_drop_moves_the_dragged_widget_and_ignores_itself_and_foreign_text) {
    const auto tiles = row(tilesStack({"a", "b", "c"}));
    tiles->setDropTarget(1);
    EXPECT_EQ(tiles->dropTargetId(), QStringLiteral("b"));
    // A widget dropped on its own tile is refused, yet the drop is over, so the highlight set
    // above has to go all the same.
    EXPECT_FALSE(tiles->handleDrop({QStringLiteral("b")}, 1));
    EXPECT_FALSE(tiles->dropTargetId()) << "the highlight goes with the drop";
    EXPECT_FALSE(tiles->handleDrop({QStringLiteral("not a widget")}, 1));
    EXPECT_FALSE(tiles->handleDrop({}, 1));
    EXPECT_TRUE(updates.empty());
    // The dragged widget takes the index of the tile it lands on: a dropped on 2 ends up last,
    // after b and c have moved up.
    EXPECT_TRUE(tiles->handleDrop({QStringLiteral("a")}, 2));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(tilesOrder(updates.back()), (QStringList{"b", "c", "a"}));
}

TEST_F(TilesRowTest, a_picked_widget_is_appended_with_a_fresh_id_and_the_selection_kept) {
    const auto tiles = row(tilesStack({"a"}));
    tiles->setSelectedWidgetId(QStringLiteral("a"));
    // Only the id is filled in, which is what the new instance takes as its type. The instance's
    // own id must be another one, as selecting, moving and removing go by it.
    WidgetDefinition showDesktop;
    showDesktop.id = QStringLiteral("showDesktop");
    tiles->pickWidget(showDesktop);
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(updates.back().widgetInstances.size(), 2u);
    const WidgetInstance& added = updates.back().widgetInstances[1];
    EXPECT_EQ(added.typeId, QStringLiteral("showDesktop"));
    EXPECT_FALSE(added.id.isEmpty());
    EXPECT_NE(added.id, QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(added.contentScale, 1.0);
    EXPECT_EQ(tiles->selectedWidgetId(), QStringLiteral("a"));
}

TEST_F(TilesRowTest, an_empty_stack_shows_only_the_add_tile_of_its_sizes_footprint) {
    WidgetStackConfig stack = tilesStack({});
    stack.slotSize = WidgetStackConfig::SlotSize::double_;
    const auto tiles = row(stack);
    EXPECT_EQ(tiles->tileCount(), 0);
    ASSERT_TRUE(tiles->addTile());
    // Two 30-point slots and a gap, padded by 6 on each side.
    EXPECT_GE(tiles->addTile()->width(), 64 + 12);
    // Two slots of 30 and a gap of 4 make 64, and the padding adds 12, so the least width is 76.
    // The upper bound leaves under 12 more, too little for a third slot.
    EXPECT_LT(tiles->addTile()->width(), 64 + 12 + 12);
}

} // namespace
} // namespace quayline
