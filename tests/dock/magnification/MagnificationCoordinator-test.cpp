/*
 * Tests how icon slots register with a magnification coordinator, receive scales and offsets from
 * it, and are held at rest by pauses. A slot is known by id and owner; registering returns a
 * generation that the owner hands back to withdraw, and the newest registration of an id gets the
 * values. The tests call deliverSlotUpdate() themselves, which runs the slot's callback and
 * publishes the nearest slot on the shared state. The later tests reach the same coordinator
 * through MagnificationContainer, which registers on appearing, passes its geometry on and
 * withdraws when it goes. Time moves when a test advances or settles the simulated desktop.
 */
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

using Region = MagnificationCoordinator::SlotRegion;
using Reason = MagnificationCoordinator::PauseReason;

class MagnificationCoordinatorTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore m_settings;
    SimDesktop m_desktop;
    // Built from the desktop's platform, so it has to be declared after the desktop and is
    // destroyed before it.
    MagnificationCoordinator m_coordinator{m_desktop.platform()};
    QUuid m_ownerA = QUuid::createUuid();
    QUuid m_ownerB = QUuid::createUuid();
    QStringList m_updates;

    // The spans checked below follow from the default icon size: half an icon is 24 points.
    void SetUp() override { m_coordinator.configure({}); }

    // A plain icon slot whose callbacks record "<tag>:<scale>".
    quint64 add(const QString& id, const QUuid& owner, double center, const QString& tag = QString(),
                double halfWidth = 0, Region region = Region::content, bool magnifies = true) {
        // The tag tells two registrations of one id apart. halfWidth is what a slot reaches beyond
        // half an icon, so it is negative for something narrower than an icon.
        const QString name = tag.isEmpty() ? id : tag;
        return m_coordinator.registerSlot(
            id, owner, center, halfWidth, region, magnifies, false,
            [this, name](double scale, double, double, bool) { m_updates << name + ':' + QString::number(scale); }, {},
            {});
    }
    // Ids in the order the coordinator keeps them, which follows the centres along the axis once
    // moves have been applied.
    QStringList order() const {
        QStringList ids;
        for (const auto& slot : m_coordinator.slots())
            ids << slot.id;
        return ids;
    }
};

TEST_F(MagnificationCoordinatorTest, newest_registration_of_an_id_wins_and_hands_back_to_the_next_newest_at_rest) {
    const quint64 first = add(QStringLiteral("app"), m_ownerA, 100, QStringLiteral("A"));
    const quint64 second = add(QStringLiteral("app"), m_ownerB, 100, QStringLiteral("B"));
    EXPECT_LT(first, second);
    ASSERT_EQ(m_coordinator.slots().size(), 1u);
    // Two owners hold the id but share one slot, and B alone is called because its registration is
    // the newer one.
    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.4, 3, 0, true);
    EXPECT_EQ(m_updates, QStringList{QStringLiteral("B:1.4")});
    EXPECT_EQ(m_coordinator.slotTransform(QStringLiteral("app")), (MagnificationCoordinator::SlotTransform{1.4, 3}));

    // A takes the slot over at scale 1 and offset 0, not at B's 1.4 and 3. The nearest index
    // becomes −1 and stays so until an update marks a slot as nearest again.
    m_coordinator.unregisterSlot(QStringLiteral("app"), m_ownerB, second);
    ASSERT_EQ(m_coordinator.slots().size(), 1u);
    EXPECT_EQ(m_coordinator.slots().front().ownerID, m_ownerA);
    EXPECT_EQ(m_coordinator.slotTransform(QStringLiteral("app")), (MagnificationCoordinator::SlotTransform{1, 0}));
    EXPECT_EQ(m_coordinator.nearestSlotIndex(), -1);
    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.2, 0, 0, false);
    EXPECT_EQ(m_updates.back(), QStringLiteral("A:1.2"));
    // An unknown id has no transform at all, which differs from a known slot at rest with {1, 0}.
    EXPECT_FALSE(m_coordinator.slotTransform(QStringLiteral("other")).has_value());
}

TEST_F(MagnificationCoordinatorTest, a_stale_generation_does_not_withdraw_the_owners_newer_registration) {
    const quint64 old = add(QStringLiteral("app"), m_ownerA, 100);
    add(QStringLiteral("app"), m_ownerA, 100);
    // Id and owner match but the generation is the replaced one, so a withdrawal that arrives late
    // leaves the newer registration alone.
    m_coordinator.unregisterSlot(QStringLiteral("app"), m_ownerA, old);
    EXPECT_EQ(m_coordinator.slots().size(), 1u);
    EXPECT_TRUE(m_coordinator.isSlotRegistered(QStringLiteral("app"), m_ownerA));
}

TEST_F(MagnificationCoordinatorTest, withdrawing_the_last_owner_removes_the_slot_and_shifts_later_indices) {
    const quint64 a = add(QStringLiteral("a"), m_ownerA, 0);
    add(QStringLiteral("b"), m_ownerA, 60, {}, 10);
    add(QStringLiteral("c"), m_ownerA, 120, {}, 10);
    m_coordinator.deliverSlotUpdate(QStringLiteral("c"), 1.5, 0, 0, true);
    // Stored indices are places in slots(), so removing a at 0 has to shift them all: the nearest
    // from 2 to 1, the wide slots (those with a half width other than 0) from {1, 2} to {0, 1},
    // and the lookup of c along with them.
    ASSERT_EQ(m_coordinator.nearestSlotIndex(), 2);
    EXPECT_EQ(m_coordinator.wideSlotIndices(), (std::vector<int>{1, 2}));

    m_coordinator.unregisterSlot(QStringLiteral("a"), m_ownerA, a);
    EXPECT_EQ(order(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(m_coordinator.indexOfSlot(QStringLiteral("c")), 1);
    EXPECT_EQ(m_coordinator.nearestSlotIndex(), 1);
    EXPECT_EQ(m_coordinator.wideSlotIndices(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(m_coordinator.hasSlotOwners(QStringLiteral("a")));
}

// A bar letting go of thousands of cells at once (a profile of many items replaced, the bar closing) withdraws them
// in one batch: one pass over the slots, not one a cell.
TEST_F(MagnificationCoordinatorTest, withdrawals_in_a_batch_cost_one_pass_and_keep_the_others_in_place) {
    constexpr int count = 4000;
    std::vector<quint64> generations;
    // Slots stand 60 points apart, and those whose number divides by 3 are wide. The last one
    // becomes the nearest, so the batch has to keep the lookup, the wide list and the nearest
    // index right together.
    for (int i = 0; i < count; ++i)
        generations.push_back(add(QString::number(i), m_ownerA, i * 60.0, {}, i % 3 == 0 ? 10 : 0));
    m_coordinator.deliverSlotUpdate(QStringLiteral("3999"), 1.5, 0, 0, true);
    const quint64 writesBefore = m_coordinator.slotIndexWrites();
    {
        // The batch works by scope: the gaps are closed when it is destroyed. Until then a
        // withdrawn id is already unknown, while the remaining slots keep their old indices.
        const MagnificationCoordinator::RemovalBatch batch(&m_coordinator);
        for (int i = 0; i < count; i += 2)
            m_coordinator.unregisterSlot(QString::number(i), m_ownerA, generations[size_t(i)]);
        EXPECT_FALSE(m_coordinator.indexOfSlot(QStringLiteral("0")));
        EXPECT_EQ(m_coordinator.indexOfSlot(QStringLiteral("1")), 1) << "the others keep their places until the end";
    }
    // Rewriting the later indices at each withdrawal would cost 3999 + 3997 + … + 1 = 4,000,000
    // writes. One pass costs at most one write a slot.
    EXPECT_LE(m_coordinator.slotIndexWrites() - writesBefore, quint64(count));
    ASSERT_EQ(m_coordinator.slots().size(), size_t(count / 2));
    EXPECT_EQ(m_coordinator.slots().front().id, u"1");
    EXPECT_EQ(m_coordinator.indexOfSlot(QStringLiteral("1")), 0);
    // The odd numbers are left, so slot n stands at (n − 1) / 2, and 3999 at 1999.
    EXPECT_EQ(m_coordinator.indexOfSlot(QStringLiteral("3999")), count / 2 - 1);
    EXPECT_EQ(m_coordinator.nearestSlotIndex(), count / 2 - 1);
    // Counts the odd multiples of 3 from 3 to 3999, which are 667.
    size_t wide = 0;
    for (int i = 1; i < count; i += 2)
        wide += i % 3 == 0 ? 1 : 0;
    EXPECT_EQ(m_coordinator.wideSlotIndices().size(), wide);
    // The span starts at slot 1, centre 60 and not wide: 60 − 24 = 36. It ends at slot 3999,
    // centre 239,940 and wide: 239,940 + 24 + 10 = 239,974.
    EXPECT_EQ(m_coordinator.contentSlotSpan(), (AxisSpan{60 - 24, (count - 1) * 60.0 + 24 + 10}));
}

TEST_F(MagnificationCoordinatorTest, small_moves_stay_with_the_owner_and_a_move_past_a_neighbour_resorts) {
    add(QStringLiteral("a"), m_ownerA, 0);
    add(QStringLiteral("b"), m_ownerA, 60);
    // A move counts from half a point, measured against the stored centre. 0.4 is dropped, and 0.5
    // is applied although it is just 0.1 from the previous call, so a slow drift is not lost.
    m_coordinator.updateSlotCenter(QStringLiteral("a"), m_ownerA, 0.4);
    EXPECT_DOUBLE_EQ(m_coordinator.slots().front().centerAxis, 0);
    m_coordinator.updateSlotCenter(QStringLiteral("a"), m_ownerA, 0.5);
    EXPECT_DOUBLE_EQ(m_coordinator.slots().front().centerAxis, 0.5);

    // a passes b's old place at 60, and b moves on to 130 before the desktop settles. The order is
    // judged by the final places and stays as it was.
    m_coordinator.updateSlotCenter(QStringLiteral("a"), m_ownerA, 100);
    m_coordinator.updateSlotCenter(QStringLiteral("b"), m_ownerA, 130);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(order(), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "b moved on past a";
    m_coordinator.updateSlotCenter(QStringLiteral("b"), m_ownerA, 10);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(order(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));

    // While the row scrolls the move waits for the scroll to end.
    m_coordinator.pause(Reason::scroll);
    m_coordinator.updateSlotCenter(QStringLiteral("b"), m_ownerA, 200);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(order(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    // Resuming applies the held move itself, so the new order is there without settling the
    // desktop.
    m_coordinator.resume(Reason::scroll);
    EXPECT_EQ(order(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    // With the pointer over the row the move applies at once.
    m_coordinator.state().setContentPosition(50);
    m_coordinator.updateSlotCenter(QStringLiteral("b"), m_ownerA, 20);
    EXPECT_EQ(order(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST_F(MagnificationCoordinatorTest, slot_spans_cover_each_region_and_are_none_without_slots) {
    EXPECT_FALSE(m_coordinator.contentSlotSpan());
    EXPECT_FALSE(m_coordinator.magnifyingSlotBounds());
    add(QStringLiteral("gear"), m_ownerA, 24, {}, 0, Region::leadingAccessory);
    add(QStringLiteral("a"), m_ownerA, 100);
    add(QStringLiteral("b"), m_ownerA, 160, {}, 52);
    add(QStringLiteral("sep"), m_ownerA, 300, {}, -19, Region::content, false);
    using Span = MagnificationCoordinator::AxisSpan;
    EXPECT_EQ(m_coordinator.leadingAccessorySlotSpan(), (Span{0, 48}));
    // A slot covers its centre ± (24 + half width): a is 76 … 124, b is 160 ± 76 = 84 … 236, and
    // sep is 300 ± 5 = 295 … 305. Together they run from 76 to 305.
    EXPECT_EQ(m_coordinator.contentSlotSpan(), (Span{76, 305}));
    // Here the region does not matter but magnifying does: the gear's 0 … 48 counts, the
    // separator's 295 … 305 does not.
    EXPECT_EQ(m_coordinator.magnifyingSlotBounds(), (Span{0, 236}));
    EXPECT_FALSE(m_coordinator.trailingAccessorySlotSpan());
}

TEST_F(MagnificationCoordinatorTest, retired_ids_stay_away_until_the_bar_keeps_them_again) {
    add(QStringLiteral("a"), m_ownerA, 0);
    add(QStringLiteral("b"), m_ownerA, 60, QStringLiteral("old"));
    add(QStringLiteral("b"), m_ownerB, 60, QStringLiteral("new"));
    // Retiring takes the slot out of the row but keeps the registrations of both owners, so the id
    // can return later without anyone registering again.
    m_coordinator.retireSlot(QStringLiteral("b"));
    EXPECT_EQ(order(), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(m_coordinator.hasSlotOwners(QStringLiteral("b")));
    // An id that has no registration leaves a tombstone too.
    m_coordinator.retireSlot(QStringLiteral("unknown"));
    EXPECT_TRUE(m_coordinator.retiredSlotTombstones().contains(QStringLiteral("unknown")));

    // Lifts the tombstones of the ids it names and brings their slots back. The unknown id is not
    // named and stays retired.
    m_coordinator.keepSlots({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(order(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    m_coordinator.deliverSlotUpdate(QStringLiteral("b"), 1.1, 0, 0, false);
    EXPECT_EQ(m_updates, QStringList{QStringLiteral("new:1.1")}) << "the newest registration comes back";
    EXPECT_FALSE(m_coordinator.retiredSlotTombstones().contains(QStringLiteral("b")));
    EXPECT_TRUE(m_coordinator.retiredSlotTombstones().contains(QStringLiteral("unknown")));
}

TEST_F(MagnificationCoordinatorTest, nearest_state_is_published_past_its_steps_and_rest_lands_exactly) {
    add(QStringLiteral("a"), m_ownerA, 100);
    DockMagnificationState& state = m_coordinator.state();
    // Counts the scales published below: 1.01, 1.002 and the exact 1.0 make three.
    QSignalSpy scales(&state, &DockMagnificationState::nearestScaleChanged);

    // A change of 0.003 is below the publishing step, so the scale stays at 1. The id and centre
    // of the nearest slot are published all the same.
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.003, 0, 0, true);
    EXPECT_DOUBLE_EQ(state.nearestScale(), 1.0);
    EXPECT_EQ(state.nearestSlotId(), QStringLiteral("a"));
    EXPECT_EQ(state.nearestSlotCenter(), 100.0);
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.01, 0.3, 0, true);
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.002, 0.3, 0, true);
    EXPECT_DOUBLE_EQ(state.nearestScale(), 1.002);
    EXPECT_EQ(state.nearestSlotCenter(), 100.0) << "the centre moved by less than half a point";
    // This is 0.002 from the published 1.002 and so below the step, but a scale of exactly 1 goes
    // through. Held back, it would leave the state slightly magnified for good.
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.0, 0.3, 0, true);
    EXPECT_DOUBLE_EQ(state.nearestScale(), 1.0);
    EXPECT_EQ(scales.count(), 3);

    // The slot was the nearest and no longer is. Its 1.3 and 6 are not published; scale and nudge
    // stand at rest, and id and centre are cleared.
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.3, 6, 0, false);
    EXPECT_DOUBLE_EQ(state.nearestScale(), 1.0);
    EXPECT_DOUBLE_EQ(state.nearestNudge(), 0.0);
    EXPECT_FALSE(state.nearestSlotId());
    EXPECT_FALSE(state.nearestSlotCenter());
}

TEST_F(MagnificationCoordinatorTest, configuring_resets_the_state_but_keeps_the_ease_session_and_a_held_pause) {
    add(QStringLiteral("a"), m_ownerA, 100);
    m_coordinator.deliverSlotUpdate(QStringLiteral("a"), 1.3, 0, 0, false);
    // Starts the first ease session. The icon is off rest at 1.3.
    m_coordinator.easeToRest();
    DockMagnificationState& state = m_coordinator.state();
    // Position and expansion are set so that the reset in configure() has something to clear.
    state.setContentPosition(90);
    state.setLeadingExpansion(12);
    m_coordinator.pause(Reason::dragReorder);
    // Attached after the pause has begun, so it counts what configure() does and not the pause
    // itself.
    QSignalSpy paused(&state, &DockMagnificationState::isPausedChanged);
    m_coordinator.configure({.iconSize = 64, .maxScale = 2, .dockPosition = DockPosition::left});
    EXPECT_EQ(state.elasticEaseSession(), 2) << "the pause eased to rest too";
    EXPECT_DOUBLE_EQ(state.leadingExpansion(), 0);
    EXPECT_FALSE(state.contentPosition());
    EXPECT_TRUE(state.isPaused());
    EXPECT_EQ(paused.count(), 2) << "reset clears the pause, the held reason marks it again";
    EXPECT_EQ(m_coordinator.dockPosition(), DockPosition::left);
    EXPECT_TRUE(m_coordinator.mergedHoverSpansDirty());

    m_coordinator.resume(Reason::dragReorder);
    EXPECT_FALSE(state.isPaused());
    paused.clear();
    state.setPaused(false);
    EXPECT_EQ(paused.count(), 0) << "an equal value is silent";
}

TEST_F(MagnificationCoordinatorTest, structural_slide_pauses_for_its_time_and_a_second_one_starts_it_again) {
    int ended = 0;
    m_coordinator.setOnStructuralSlideEnded([&] { ++ended; });
    // The first slide would end at 450 ms. Started again at 300 ms it ends at 750 ms, so it is
    // still on at 600 ms and over at 800 ms. The callback has run once, so the slide that was cut
    // short reports no end of its own.
    m_coordinator.beginStructuralSlide(0.45);
    EXPECT_TRUE(m_coordinator.isPaused());
    m_desktop.advance(300ms);
    m_coordinator.beginStructuralSlide(0.45);
    m_desktop.advance(300ms);
    EXPECT_TRUE(m_coordinator.isStructuralSlideActive());
    m_desktop.advance(200ms);
    EXPECT_FALSE(m_coordinator.isStructuralSlideActive());
    EXPECT_FALSE(m_coordinator.isPaused());
    EXPECT_EQ(ended, 1);

    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 2.0);
    m_coordinator.beginStructuralSlide(0.45);
    // 0.45 / 2 = 0.225 s, just inside these 230 ms.
    m_desktop.advance(230ms);
    EXPECT_FALSE(m_coordinator.isStructuralSlideActive()) << "half the time at double speed";
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    // With animations off there is no pause left after settling, but the callback still runs and
    // brings the count to 3, so whoever waits for the end of a slide hears of it.
    m_coordinator.beginStructuralSlide(0.45);
    m_desktop.settle();
    EXPECT_FALSE(m_coordinator.isPaused()) << "no slide without animations";
    EXPECT_EQ(ended, 3);
}

TEST_F(MagnificationCoordinatorTest, file_drags_pause_from_the_first_target_to_the_last) {
    // Moving from one drop target to another may enter the second before leaving the first.
    // Counting targets keeps the pause through that: two begun and one ended leave a count of 1.
    m_coordinator.beginFileDrag();
    m_coordinator.beginFileDrag();
    m_coordinator.endFileDrag();
    EXPECT_TRUE(m_coordinator.hasPauseReason(Reason::fileDrag));
    m_coordinator.endFileDrag();
    // This end has no matching beginning. The count must stop at 0, because from −1 the next
    // drag's first target would only bring it back to 0.
    m_coordinator.endFileDrag();
    m_desktop.advance(150ms);
    EXPECT_FALSE(m_coordinator.isPaused()) << "after a short grace";
    EXPECT_EQ(m_coordinator.fileDragTargetCount(), 0);
    const QUuid panel = QUuid::createUuid();
    // A popover reason carries its panel's id, so two open panels hold two pauses, and closing one
    // does not release the other's.
    m_coordinator.pause(Reason::popover(panel));
    m_coordinator.resume(Reason::popover(QUuid::createUuid()));
    EXPECT_TRUE(m_coordinator.isPaused()) << "another panel's pause is another reason";
    m_coordinator.resume(Reason::popover(panel));
    EXPECT_FALSE(m_coordinator.isPaused());
}

TEST_F(MagnificationCoordinatorTest, hover_entries_come_fast_when_more_than_two_fall_within_the_window) {
    // The entries come at 0, 100 and 130 ms, and the third is the first to make more than two
    // within the window. At 330 ms enough of them have dropped out for the answer to be no again.
    EXPECT_FALSE(m_coordinator.noteHoverEntry());
    m_desktop.advance(100ms);
    EXPECT_FALSE(m_coordinator.noteHoverEntry());
    m_desktop.advance(30ms);
    EXPECT_TRUE(m_coordinator.noteHoverEntry());
    m_desktop.advance(200ms);
    EXPECT_FALSE(m_coordinator.noteHoverEntry());
}

TEST_F(MagnificationCoordinatorTest, visual_hover_has_one_holder_and_a_new_one_clears_the_old) {
    QStringList cleared;
    // Taking the hover over runs the previous holder's callback, so two icons do not show as
    // hovered together.
    m_coordinator.setVisualHover(QStringLiteral("a"), [&] { cleared << QStringLiteral("a"); });
    m_coordinator.setVisualHover(QStringLiteral("b"), [&] { cleared << QStringLiteral("b"); });
    EXPECT_EQ(cleared, QStringList{QStringLiteral("a")});
    // Giving the hover up runs no callback. a lost it to b already, and once b has let go there is
    // no holder for c to clear.
    m_coordinator.clearVisualHover(QStringLiteral("a"));
    m_coordinator.clearVisualHover(QStringLiteral("b"));
    m_coordinator.setVisualHover(QStringLiteral("c"), {});
    EXPECT_EQ(cleared, QStringList{QStringLiteral("a")}) << "a forgotten holder is not cleared";
}

// MARK: Container

class MagnificationContainerTest : public MagnificationCoordinatorTest {
protected:
    // Sets what a container needs in order to register; the rest keeps its defaults, and a test
    // changes the fields it is about.
    MagnificationContainer::Inputs inputs(const QString& id) {
        MagnificationContainer::Inputs in;
        in.id = id;
        in.coordinator = &m_coordinator;
        return in;
    }
};

TEST_F(MagnificationContainerTest, registers_its_slot_with_the_span_or_the_measured_extent) {
    auto wide = inputs(QStringLiteral("stack"));
    wide.slotSpan = 3;
    MagnificationContainer stack(wide);
    stack.appear(QRectF(0, 0, 152, 48));
    EXPECT_DOUBLE_EQ(MagnificationContainer::slotLength(3, 48), 152);
    auto separator = inputs(QStringLiteral("sep"));
    // Flexible content is measured from its frame instead of being taken from a number of spans.
    separator.flexibleContent = true;
    separator.magnifies = false;
    MagnificationContainer line(separator);
    line.appear(QRectF(200, 0, 10, 48));
    MagnificationContainer icon(inputs(QStringLiteral("app")));
    icon.appear(QRectF(300, 0, 48, 48));

    ASSERT_EQ(order(), (QStringList{QStringLiteral("stack"), QStringLiteral("sep"), QStringLiteral("app")}));
    // The half width is half the length less half an icon: 152 / 2 − 24 = 52 for the stack, 10 / 2
    // − 24 = −19 for the separator, and 48 / 2 − 24 = 0 for a plain icon.
    EXPECT_DOUBLE_EQ(m_coordinator.slots()[0].halfWidth, 52);
    EXPECT_DOUBLE_EQ(m_coordinator.slots()[0].centerAxis, 76);
    EXPECT_DOUBLE_EQ(m_coordinator.slots()[1].halfWidth, -19);
    EXPECT_TRUE(m_coordinator.slots()[1].anchorTracksTransform);
    EXPECT_DOUBLE_EQ(m_coordinator.slots()[2].halfWidth, 0);
}

TEST_F(MagnificationContainerTest, a_vertical_dock_measures_along_y_and_a_zero_frame_waits_for_geometry) {
    auto in = inputs(QStringLiteral("app"));
    // A left dock runs along y, so the centre below is 100 + 48 / 2 = 124; along x it would be 24.
    in.dockPosition = DockPosition::left;
    MagnificationContainer icon(in);
    // An empty frame means that the layout is not known yet, and registering it would place a slot
    // at a false position. The container has still appeared, so the first real geometry registers
    // it.
    icon.appear(QRectF());
    EXPECT_TRUE(m_coordinator.slots().empty());
    icon.geometryChanged(QRectF(0, 100, 48, 48));
    ASSERT_EQ(m_coordinator.slots().size(), 1u);
    EXPECT_DOUBLE_EQ(m_coordinator.slots().front().centerAxis, 124);
    icon.geometryChanged(QRectF(0, 160, 48, 48));
    EXPECT_DOUBLE_EQ(m_coordinator.slots().front().centerAxis, 184);
}

TEST_F(MagnificationContainerTest, delivered_values_reach_the_transforms_and_rest_is_forced_exactly) {
    MagnificationContainer icon(inputs(QStringLiteral("app")));
    icon.appear(QRectF(0, 0, 48, 48));
    MagnificationTransforms& out = icon.transforms();
    QSignalSpy redraws(&out, &MagnificationTransforms::renderChanged);

    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.5, 4, 0, true);
    EXPECT_DOUBLE_EQ(out.renderScale(), 1.5);
    EXPECT_TRUE(out.isNearest());
    // The next step is only 0.0026, from 1.003 to 1.0004, yet it has to arrive, or an icon would
    // stay a little enlarged once its updates stop.
    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.003, 0.05, 0, false);
    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.0004, 0.005, 0, false);
    EXPECT_DOUBLE_EQ(out.renderScale(), 1.0004) << "values at rest are forced through";
    m_coordinator.deliverBounce(QStringLiteral("app"), 6, 0);
    EXPECT_DOUBLE_EQ(out.renderBounceOffset(), 6);
    // Easing clears the bounce at once. A scale of 1.0004 counts as rest, so the ease session,
    // which marks an animation back, does not advance; from 1.2 below it does.
    m_coordinator.easeToRest();
    EXPECT_DOUBLE_EQ(out.renderBounceOffset(), 0);
    EXPECT_EQ(out.easeSession(), 0) << "an icon already at rest has nothing to animate back";
    m_coordinator.deliverSlotUpdate(QStringLiteral("app"), 1.2, 0, 0, false);
    m_coordinator.easeToRest();
    EXPECT_EQ(out.easeSession(), 1);
    EXPECT_GE(redraws.count(), 4);
}

TEST_F(MagnificationContainerTest, identity_changes_and_disappearing_follow_the_registration_rules) {
    auto in = inputs(QStringLiteral("a"));
    auto icon = std::make_unique<MagnificationContainer>(in);
    icon->appear(QRectF(0, 0, 48, 48));
    const quint64 first = icon->registrationGeneration();

    // A changed id withdraws the old slot and registers the new one under a higher generation,
    // without the container having to appear again.
    in.id = QStringLiteral("b");
    icon->setInputs(in);
    EXPECT_EQ(order(), QStringList{QStringLiteral("b")});
    EXPECT_GT(icon->registrationGeneration(), first);

    // The override takes precedence over the centre of the frame, which is 24.
    in.centerAxisOverride = 90;
    icon->setInputs(in);
    EXPECT_DOUBLE_EQ(m_coordinator.slots().front().centerAxis, 90);

    // A retired id is not brought back by geometry, only by a fresh appearance.
    m_coordinator.retireSlot(QStringLiteral("b"));
    // Together with the retirement this leaves neither slot nor registration, just the tombstone.
    // Geometry has to respect it, or a late layout pass would bring back an icon that the bar has
    // let go; appear() lifts it.
    m_coordinator.unregisterSlot(QStringLiteral("b"), icon->ownerID(), icon->registrationGeneration());
    icon->geometryChanged(QRectF(10, 0, 48, 48));
    EXPECT_TRUE(m_coordinator.slots().empty());
    icon->appear(QRectF(10, 0, 48, 48));
    EXPECT_EQ(order(), QStringList{QStringLiteral("b")});
    EXPECT_FALSE(m_coordinator.retiredSlotTombstones().contains(QStringLiteral("b")));

    // After this the container stays withdrawn until it appears again. An element that appeared
    // with an empty frame is different: it is still waiting, and geometry does register it.
    icon->disappear();
    EXPECT_TRUE(m_coordinator.slots().empty());
    icon->geometryChanged(QRectF(20, 0, 48, 48));
    EXPECT_TRUE(m_coordinator.slots().empty()) << "geometry alone never registers a withdrawn element";

    icon->appear(QRectF(20, 0, 48, 48));
    icon.reset();
    EXPECT_TRUE(m_coordinator.slots().empty()) << "the container withdraws when it goes";
}

TEST_F(MagnificationContainerTest, without_a_coordinator_nothing_registers) {
    MagnificationContainer::Inputs in;
    in.id = QStringLiteral("a");
    MagnificationContainer icon(in);
    icon.appear(QRectF(0, 0, 48, 48));
    // Generation 0 stands for no registration. The transforms stay at scale 1, so the icon can
    // still be drawn at its plain size.
    EXPECT_EQ(icon.registrationGeneration(), 0u);
    EXPECT_DOUBLE_EQ(icon.transforms().renderScale(), 1);
}

} // namespace
} // namespace quayline
