/*
 * Checks how a drag along the dock becomes a slot and when that slot is committed. The first half
 * calls the coordinator directly with translations; the second sends pointer events through a
 * router to cells whose drag modifiers arm after a hold and then drive the same coordinator.
 * Simulated time decides when a hold runs out, so the order of press, advance and move matters. In
 * the second half, callbacks and proposals go into one journal, so their order can be compared as
 * well as their values.
 */
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/PinnedReorderDragModifier.h"
#include "dock/cells/DockItemCell.h"

#include "core/HapticFeedback.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

QStringList sixIDs() {
    return {"a", "b", "c", "d", "e", "f"};
}

// --- the coordinator's slot mapping ---

struct SlotCase {
    DockPosition position;
    QSizeF translation;
    std::optional<int> proposed;
};

class DockKeyboardNavCoordinatorSlotTest : public ::testing::TestWithParam<SlotCase> {};

// Icon 48 and spacing 8 (a step of 56), dragging "c" (index 2) of six.
TEST_P(DockKeyboardNavCoordinatorSlotTest, maps_the_translation_along_the_dock_to_a_slot) {
    DockKeyboardNavCoordinator coordinator;
    coordinator.setRegisteredIDs(sixIDs());
    coordinator.beginDrag("c");
    // The distance is divided by the step and rounded: 27 is 0.48 steps and stays at 2, 30 is 0.54
    // and gives 3. Going forward by more than one step leaves out the cell's own slot, so 120
    // rounds to 2 steps and still gives 3, and 150 rounds to 3 steps and gives 4.
    coordinator.dragMoved(GetParam().position, GetParam().translation, 48, 8);
    EXPECT_EQ(coordinator.proposedDropIndex(), GetParam().proposed);
    const QSizeF stored = coordinator.dragTranslation(), given = GetParam().translation;
    // NaN does not equal itself, so the NaN row needs its own check that the value was stored as
    // given.
    EXPECT_TRUE(stored == given || (std::isnan(stored.width()) && std::isnan(given.width())));
}

// Results stay within the six slots: -200 would fall below the first and gives 0, 900 would pass
// the last and gives 5. NaN leaves the cell's own slot 2. The side-dock rows carry a large width
// of the opposite sign, which would change the answer if it counted.
INSTANTIATE_TEST_SUITE_P(
    Slots, DockKeyboardNavCoordinatorSlotTest,
    ::testing::Values(SlotCase{DockPosition::bottom, {0, 0}, 2}, SlotCase{DockPosition::bottom, {27, 0}, 2},
                      SlotCase{DockPosition::bottom, {30, 0}, 3}, SlotCase{DockPosition::bottom, {120, 0}, 3},
                      SlotCase{DockPosition::bottom, {150, 0}, 4}, SlotCase{DockPosition::bottom, {-30, 0}, 1},
                      SlotCase{DockPosition::bottom, {-90, 0}, 0}, SlotCase{DockPosition::bottom, {-200, 0}, 0},
                      SlotCase{DockPosition::bottom, {900, 0}, 5},
                      // a side dock counts the height only
                      SlotCase{DockPosition::left, {150, -30}, 1}, SlotCase{DockPosition::right, {-200, 150}, 4},
                      SlotCase{DockPosition::bottom, {std::numeric_limits<double>::quiet_NaN(), 0}, 2}));

TEST(DockKeyboardNavCoordinatorTest, a_zero_step_counts_as_one_point_and_an_infinite_translation_changes_no_slot) {
    DockKeyboardNavCoordinator coordinator;
    coordinator.setRegisteredIDs(sixIDs());
    coordinator.beginDrag("a");
    coordinator.dragMoved(DockPosition::bottom, {2.6, 0}, 0, 0);
    EXPECT_EQ(coordinator.proposedDropIndex(), 2); // 3 slots forward, minus the dragged cell's own
    coordinator.setPendingGroupDropTargetID(QStringLiteral("group"));
    // Infinity cannot be rounded to a slot, so the proposal stays at 2, yet the move still counts
    // as an update for the pending group.
    coordinator.dragMoved(DockPosition::bottom, {std::numeric_limits<double>::infinity(), 0}, 48, 8);
    EXPECT_EQ(coordinator.proposedDropIndex(), 2);
    EXPECT_FALSE(coordinator.pendingGroupDropTargetID()); // every update clears the pending group
}

TEST(DockKeyboardNavCoordinatorTest, commits_once_through_the_completion_and_resets) {
    DockKeyboardNavCoordinator coordinator;
    coordinator.setRegisteredIDs(sixIDs());
    QStringList commits;
    coordinator.setOnDragComplete([&](const QString& id, int index) { commits << id + QString::number(index); });

    coordinator.beginDrag("b");
    // Slots are insertion points here, so six ids allow 0 to 6, and 10 is clamped to 6. That is
    // one more than the highest slot a move along the dock gives.
    coordinator.updateExternalDrop(10, false, {5, 5}); // an outside slot may be the end, not beyond
    EXPECT_EQ(coordinator.proposedDropIndex(), 6);
    coordinator.completeDrag();
    EXPECT_EQ(commits, QStringList{"b6"});
    EXPECT_FALSE(coordinator.draggingID());
    EXPECT_FALSE(coordinator.proposedDropIndex());
    EXPECT_EQ(coordinator.dragTranslation(), QSizeF(0, 0));

    // An id that is not registered proposes nothing, so its end commits nothing; a cancel never commits.
    coordinator.beginDrag("zzz");
    EXPECT_EQ(coordinator.draggingID(), QStringLiteral("zzz"));
    coordinator.completeDrag();
    coordinator.beginDrag("c");
    coordinator.cancelDrag();
    EXPECT_EQ(commits, QStringList{"b6"});
}

TEST(DockKeyboardNavCoordinatorTest, announces_changes_only_and_plays_the_haptic_once_per_new_slot) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::hapticIntensity(), HapticIntensity::full);
    platform::sim::SimHapticFeedback haptics;
    // This installs a pointer to a local, so the install(nullptr) at the end must be reached; an
    // ASSERT returning early would leave it dangling.
    HapticFeedback::install(&haptics);
    DockKeyboardNavCoordinator coordinator;
    int idChanges = 0, proposalChanges = 0;
    QObject::connect(&coordinator, &DockKeyboardNavCoordinator::registeredIDsChanged, [&] { ++idChanges; });
    QObject::connect(&coordinator, &DockKeyboardNavCoordinator::proposedDropIndexChanged, [&] { ++proposalChanges; });

    coordinator.setRegisteredIDs(sixIDs());
    coordinator.setRegisteredIDs(sixIDs());
    EXPECT_EQ(idChanges, 1);
    coordinator.beginDrag("c"); // proposes its own slot, silently
    // 30, 40 and 120 all give slot 3 and both 150s give 4, so only two moves change the slot and
    // play a haptic. The third proposal change comes from beginDrag.
    for (double width : {30.0, 40.0, 120.0, 150.0, 150.0})
        coordinator.dragMoved(DockPosition::bottom, {width, 0}, 48, 8);
    EXPECT_EQ(proposalChanges, 3); // 2, 3, 4
    EXPECT_EQ(haptics.performed().size(), 2);
    HapticFeedback::install(nullptr);
}

TEST(DockKeyboardNavCoordinatorTest, an_empty_coordinator_proposes_nothing) {
    DockKeyboardNavCoordinator coordinator;
    // With no ids registered, "a" has no index for a move to start from.
    coordinator.beginDrag("a");
    coordinator.updateExternalDrop(3, true, {1, 1});
    coordinator.dragMoved(DockPosition::bottom, {120, 0}, 48, 8);
    EXPECT_FALSE(coordinator.proposedDropIndex());
}

// --- the reorder drag on a cell ---

// A cell without an icon view, so that it feeds the reorder drag itself.
class PlainCell final : public DockItemCell {
public:
    explicit PlainCell(QString id)
        : DockItemCell(std::move(id)) {
        setFrame({0, 0, 48, 48});
    }
};

class PinnedReorderDragTest : public ::testing::Test {
protected:
    PinnedReorderDragTest() {
        coordinator.setRegisteredIDs(sixIDs());
        QObject::connect(&coordinator, &DockKeyboardNavCoordinator::proposedDropIndexChanged, [this] {
            // A cleared proposal is not written, so the journal shows no entry for the reset after
            // a commit or cancel.
            if (coordinator.proposedDropIndex())
                journal << "propose" + QString::number(*coordinator.proposedDropIndex());
        });
        coordinator.setOnDragComplete(
            [this](const QString& id, int index) { journal << "commit" + id + QString::number(index); });
        for (const QString& id : sixIDs()) {
            auto& cell = root.emplaceChild<PlainCell>(id);
            // The size is read before the push, so the frames start at 0, 56, 112 and so on,
            // matching the icon size plus spacing in inputs().
            cell.setFrame({cells.size() * 56.0, 0, 48, 48});
            cells.push_back(&cell);
        }
    }

    // updateDrag stays unset, which leaves the slot mapping to the coordinator. The delay is in
    // seconds, so advancing the desktop by 500ms completes the hold.
    PinnedReorderDragModifier::Inputs inputs(const QString& id) {
        PinnedReorderDragModifier::Inputs in;
        in.id = id;
        in.iconSize = 48;
        in.spacing = 8;
        in.longPressDelay = 0.5;
        in.coordinator = &coordinator;
        in.onDragChanged = [this](QSizeF t) { journal << QStringLiteral("changed%1").arg(t.width()); };
        in.onDragEnded = [this](QSizeF t) { journal << QStringLiteral("ended%1").arg(t.width()); };
        in.onDragCancelled = [this] { journal << "cancelled"; };
        return in;
    }
    PinnedReorderDragModifier& attach(int index, PinnedReorderDragModifier::Inputs in) {
        cells[index]->attachReorderDrag(
            std::make_unique<PinnedReorderDragModifier>(desktop.platform().scheduler(), std::move(in), *cells[index]));
        return *cells[index]->reorderDrag();
    }
    QPointF centre(int index) const { return cells[index]->frame().center(); }

    // The desktop and the coordinator are declared before root so that they outlive the cells,
    // whose modifiers use them. The pointers in cells own nothing; root does.
    SimDesktop desktop;
    DockKeyboardNavCoordinator coordinator;
    DockNode root;
    DockNodePointerRouter router{root};
    std::vector<PlainCell*> cells;
    QStringList journal;
};

TEST_F(PinnedReorderDragTest, a_press_released_before_the_hold_never_arms_and_cancels) {
    PinnedReorderDragModifier& drag = attach(2, inputs("c"));
    const QPointF start = centre(2);
    ASSERT_TRUE(router.press(start, Qt::LeftButton));
    router.move(start + QPointF(30, 0), Qt::LeftButton);
    // 300 ms is short of the hold, so even moves of 30 and 60 points arm nothing.
    desktop.advance(300ms);
    router.move(start + QPointF(60, 0), Qt::LeftButton);
    router.release(start + QPointF(60, 0), Qt::LeftButton);
    EXPECT_FALSE(drag.isArmed());
    EXPECT_FALSE(coordinator.draggingID());
    EXPECT_EQ(journal, QStringList{"cancelled"});
    // The hold of that press is gone: a later press starts its own.
    desktop.advance(1s);
    router.press(start, Qt::LeftButton);
    // 10 points is beyond the tolerance, so only the new, unfinished hold keeps this move from
    // arming.
    router.move(start + QPointF(10, 0), Qt::LeftButton);
    EXPECT_FALSE(drag.isArmed());
}

TEST_F(PinnedReorderDragTest, the_tolerance_counts_from_where_the_pointer_rested_when_the_hold_ran_out) {
    PinnedReorderDragModifier& drag = attach(2, inputs("c"));
    const QPointF start = centre(2);
    router.press(start, Qt::LeftButton);
    router.move(start + QPointF(20, 0), Qt::LeftButton); // moves during the hold only move the resting place
    desktop.advance(500ms);
    // The pointer rested at 20, so 26 is at the limit and does not arm, while 26.5 does. Counted
    // from the press, 26 would already be far over.
    router.move(start + QPointF(26, 0), Qt::LeftButton); // exactly 6 from the rest
    EXPECT_FALSE(drag.isArmed());
    router.move(start + QPointF(26.5, 0), Qt::LeftButton);
    EXPECT_TRUE(drag.isArmed());
    EXPECT_EQ(coordinator.draggingID(), QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(cells[2]->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(cells[1]->opacity(), 1.0);
}

TEST_F(PinnedReorderDragTest, a_drag_reports_every_move_and_commits_the_last_translation_on_release) {
    PinnedReorderDragModifier::Inputs in = inputs("c");
    // Setting this takes the mapping away from the coordinator: 90 points are 1.6 steps and would
    // propose 3, yet the cell's own slot 2 is committed.
    in.updateDrag = [this](QSizeF t) { journal << QStringLiteral("update%1").arg(t.width()); };
    PinnedReorderDragModifier& drag = attach(2, std::move(in));
    const QPointF start = centre(2);
    router.press(start, Qt::LeftButton);
    desktop.advance(600ms);
    router.move(start + QPointF(10, 0), Qt::LeftButton);
    router.move(start + QPointF(90, 3), Qt::LeftButton);
    router.release(start + QPointF(95, 3), Qt::LeftButton); // the release itself is no move
    EXPECT_FALSE(drag.isArmed());
    EXPECT_EQ(journal,
              (QStringList{"propose2", "update10", "changed10", "update90", "changed90", "ended90", "commitc2"}));
    EXPECT_FALSE(coordinator.draggingID());
    EXPECT_DOUBLE_EQ(cells[2]->opacity(), 1.0);
}

TEST_F(PinnedReorderDragTest, without_an_update_action_the_coordinator_maps_the_slot_and_commits_it) {
    attach(1, inputs("b"));
    const QPointF start = centre(1);
    router.press(start, Qt::LeftButton);
    desktop.advance(500ms);
    // This one move arms the drag, proposing b's own slot 1, and is then mapped: 150 is 2.7 steps,
    // rounded to 3, and 1 + 3 - 1 gives 3.
    router.move(start + QPointF(150, 0), Qt::LeftButton);
    router.release(start + QPointF(150, 0), Qt::LeftButton);
    EXPECT_EQ(journal, (QStringList{"propose1", "propose3", "changed150", "ended150", "commitb3"}));
}

TEST_F(PinnedReorderDragTest, a_release_after_the_coordinator_moved_on_cancels_instead_of_committing) {
    PinnedReorderDragModifier& drag = attach(2, inputs("c"));
    const QPointF start = centre(2);
    router.press(start, Qt::LeftButton);
    desktop.advance(500ms);
    router.move(start + QPointF(60, 0), Qt::LeftButton);
    ASSERT_TRUE(drag.isArmed());
    // Another id takes over while c is still pressed. The release then finds a dragging id that is
    // not its own, so it commits nothing, and the drag of "e" ends too.
    coordinator.beginDrag("e");
    journal.clear();
    router.release(start + QPointF(60, 0), Qt::LeftButton);
    EXPECT_EQ(journal, QStringList{"cancelled"});
    EXPECT_FALSE(coordinator.draggingID());
}

TEST_F(PinnedReorderDragTest, a_cell_that_cannot_be_dragged_takes_no_pointer_but_still_dims) {
    PinnedReorderDragModifier::Inputs in = inputs("d");
    in.sourceEnabled = false;
    attach(3, std::move(in));
    EXPECT_FALSE(router.press(centre(3), Qt::LeftButton));
    router.release(centre(3), Qt::LeftButton);
    // Dimming follows the coordinator's dragging id and not the pointer, so a drag started here
    // fades the cell although its press was refused.
    coordinator.beginDrag("d");
    EXPECT_DOUBLE_EQ(cells[3]->opacity(), 0.3);
    coordinator.cancelDrag();
    EXPECT_DOUBLE_EQ(cells[3]->opacity(), 1.0);
    EXPECT_EQ(journal, QStringList{"propose3"}); // the coordinator's own; the cell reported nothing
}

TEST_F(PinnedReorderDragTest, a_cell_removed_in_the_middle_of_its_drag_lets_the_drag_go) {
    attach(2, inputs("c"));
    const QPointF start = centre(2);
    router.press(start, Qt::LeftButton);
    desktop.advance(500ms);
    router.move(start + QPointF(60, 0), Qt::LeftButton);
    ASSERT_EQ(coordinator.draggingID(), QStringLiteral("c"));
    // Destroying the cell has to end its drag, or the coordinator would keep an id that no release
    // can finish. cells[2] dangles from here on, so only the coordinator and the journal are read.
    root.takeChild(cells[2]).reset();
    desktop.settle();
    EXPECT_FALSE(coordinator.draggingID());
    EXPECT_FALSE(journal.contains("commitc3"));
}

TEST_F(PinnedReorderDragTest, other_running_apps_dim_while_any_cell_is_dragged) {
    attach(1, inputs("b"));
    PinnedReorderDragModifier::Inputs running = inputs("e");
    // "e" is not the dragged id; this flag is what makes it fade during the drag of "b".
    running.dimsWhileOthersDrag = true;
    attach(4, std::move(running));
    coordinator.beginDrag("b");
    EXPECT_DOUBLE_EQ(cells[4]->opacity(), 0.3);
    coordinator.completeDrag();
    EXPECT_DOUBLE_EQ(cells[4]->opacity(), 1.0);
}

} // namespace
} // namespace quayline
