// The card deck of a widget stack and its hint on virtual time: where each card rests, how the deck reveals under a
// resting pointer, how page turns move the cards, and when the hint lifts them.

#include "dock/cells/WidgetStackDeck.h"

#include "dock/cells/WidgetStackDeckHint.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Override = WidgetStackDeck::Override;

// Distance, scale and opacity come out of floating-point steps, so they get a tolerance; the
// stacking order is compared exactly. A drawn placement matches a resting one only after its
// animation has played, so tests advance the clock first.
void expectPlacement(const WidgetStackDeck::Placement& actual, const WidgetStackDeck::Placement& expected) {
    EXPECT_NEAR(actual.distance, expected.distance, 1e-6);
    EXPECT_NEAR(actual.scale, expected.scale, 1e-6);
    EXPECT_NEAR(actual.opacity, expected.opacity, 1e-6);
    EXPECT_EQ(actual.order, expected.order);
}

class WidgetStackDeckTest : public ::testing::Test {
protected:
    // The card factory and the hint pointer both refer to this fixture, so a deck has to be
    // destroyed before it; tests keep the deck in a local for that reason.
    std::unique_ptr<WidgetStackDeck> deck(int count, int active = 0, DockPosition position = DockPosition::bottom) {
        WidgetStackDeck::Inputs in;
        in.count = count;
        in.activeIndex = active;
        in.dockPosition = position;
        in.crossExtent = 100;
        in.hint = &hint;
        in.card = [this](int index) {
            ++built;
            return std::make_unique<DockNode>(QStringLiteral("card-%1").arg(index));
        };
        auto made = std::make_unique<WidgetStackDeck>(desktop.platform(), std::move(in));
        made->setFrame({0, 0, 100, 100});
        return made;
    }
    // Starts from the deck's current inputs, so the count, card factory and hint carry over and
    // the deck sees nothing but a page turn. Direction is 1 for forward and -1 for back.
    void page(WidgetStackDeck& d, int index, int direction) {
        WidgetStackDeck::Inputs in = d.inputs();
        in.activeIndex = index;
        in.direction = direction;
        d.setInputs(std::move(in));
    }
    // Runs work that is due now without moving the virtual clock, which lets a test see the state
    // before and after a step put off to the next turn.
    void settle() { desktop.advance(0ns); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Built from the desktop's platform, so it must stay declared after the desktop.
    WidgetStackDeckHint hint{desktop.platform()};
    // Counts calls of the card factory, not the cards mounted now.
    int built = 0;
};

TEST_F(WidgetStackDeckTest, only_the_front_card_is_built_at_rest_and_a_resting_pointer_fans_out_two_behind_it) {
    auto d = deck(5, 4);
    EXPECT_EQ(d->mountedIndices(), std::vector<int>{4});
    EXPECT_EQ(built, 1);
    // Depth counts forward from the front card: with 4 in front of five, card 0 is at (0 - 4 + 5)
    // % 5 = 1 and card 1 at 2.
    EXPECT_EQ(d->depth(0), 1) << "depths wrap round the end of the stack";

    d->pointerChanged(true);
    desktop.advance(200ms);
    d->pointerChanged(false);
    // The long wait shows that leaving cancels the pending reveal and does not merely delay it.
    desktop.advance(1s);
    EXPECT_FALSE(d->isDeckMounted()) << "a pointer that leaves within the dwell reveals nothing";

    d->pointerChanged(true);
    desktop.advance(300ms);
    EXPECT_TRUE(d->isRevealed());
    // The list is in index order, not depth order. Cards 2 and 3, at depths 3 and 4, stay
    // unmounted.
    EXPECT_EQ(d->mountedIndices(), (std::vector<int>{0, 1, 4}));
    // The order falls by one per depth from the front card's 5, so nearer cards cover farther
    // ones.
    expectPlacement(d->cardGeometry(0), WidgetStackDeck::Placement{4, 0.9, 0.85, 4});
    expectPlacement(d->cardGeometry(1), WidgetStackDeck::Placement{7, 0.8, 0.5, 3});
    desktop.advance(2s);
    EXPECT_NEAR(d->drawnPlacement(0).opacity, 0.85, 0.01) << "the fan-out has played";

    d->pointerChanged(false);
    EXPECT_FALSE(d->isRevealed());
    EXPECT_TRUE(d->isDeckMounted());
    // Hiding clears the revealed flag at once but keeps the cards mounted for 500 ms; 499 ms and
    // then 1 ms pin that limit exactly.
    desktop.advance(499ms);
    EXPECT_TRUE(d->isDeckMounted());
    desktop.advance(1ms);
    EXPECT_EQ(d->mountedIndices(), std::vector<int>{4}) << "the behind cards leave half a second later";
}

TEST_F(WidgetStackDeckTest, a_forward_page_parks_the_old_front_by_the_dock_edge_and_fades_it_in_at_its_new_depth) {
    auto d = deck(3);
    page(*d, 1, 1);
    EXPECT_EQ(d->frontIndex(), 1);
    EXPECT_EQ(d->override(0), Override::dockSide);
    // The negative distance is towards the dock, opposite to the fan-out. Order 10 keeps the
    // leaving card above the new front card's 5.
    expectPlacement(d->cardGeometry(0), WidgetStackDeck::Placement{-42, 0.96, 0, 10});
    EXPECT_TRUE(d->isAnimating());
    // The two advances bracket the settle: the override still holds at 410 ms and is gone by 420
    // ms.
    desktop.advance(410ms);
    EXPECT_EQ(d->override(0), Override::dockSide);
    desktop.advance(10ms);
    EXPECT_FALSE(d->override(0)) << "it jumped to its rest and fades in on the next turn";
    desktop.advance(1s);
    expectPlacement(d->drawnPlacement(0), d->cardGeometry(0));
    EXPECT_EQ(d->cardGeometry(0).opacity, 0) << "invisible at depth 2 while the deck is not revealed";
}

TEST_F(WidgetStackDeckTest, a_card_paged_again_before_its_settle_keeps_the_newer_page_change) {
    auto d = deck(3);
    page(*d, 1, 1);
    desktop.advance(100ms);
    // Turns back while card 0's settle from the first page is still pending; the one-second wait
    // below runs past that moment.
    page(*d, 0, -1);
    EXPECT_EQ(d->override(0), Override::dockSide) << "the incoming card waits by the dock edge";
    settle();
    EXPECT_EQ(d->frontIndex(), 0);
    EXPECT_FALSE(d->override(0));
    desktop.advance(1s);
    EXPECT_FALSE(d->override(0)) << "the first page's settle of card 0 did nothing";
    EXPECT_FALSE(d->override(1));
    expectPlacement(d->drawnPlacement(0), WidgetStackDeck::Placement{0, 1, 1, 5});
}

TEST_F(WidgetStackDeckTest, at_the_no_animation_speed_a_page_change_is_immediate) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    auto d = deck(3);
    page(*d, 1, 1);
    EXPECT_FALSE(d->isAnimating());
    // Checked without advancing the clock, so the final placement has to be in force as soon as
    // the inputs are set.
    expectPlacement(d->drawnPlacement(1), WidgetStackDeck::Placement{0, 1, 1, 5});
}

TEST_F(WidgetStackDeckTest, paging_while_hovered_reveals_at_once_and_dismisses_the_hint) {
    auto d = deck(3);
    d->pointerChanged(true);
    // No time passes between the pointer's arrival and the page turn, so the reveal cannot come
    // from the dwell.
    page(*d, 1, 1);
    settle();
    EXPECT_TRUE(d->isRevealed());
    EXPECT_TRUE(hint.isDismissed());
    desktop.advance(1s);
    EXPECT_FALSE(hint.hasLoop()) << "no hint after a page turn in this hover";
}

// For a 100 by 100 tile, the midpoint of the edge farthest from the dock, and the unit vector
// pointing away from the dock with y growing downwards.
struct EdgeCase {
    DockPosition position;
    QPointF anchor;
    QPointF far;
};

class WidgetStackDeckEdgeTest : public WidgetStackDeckTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WidgetStackDeckEdgeTest, revealed_cards_move_away_from_the_dock_edge_about_their_far_edge) {
    const EdgeCase c = GetParam();
    EXPECT_EQ(WidgetStackDeck::scaleAnchor(c.position, {100, 100}), c.anchor);
    EXPECT_EQ(WidgetStackDeck::farDirection(c.position), c.far);
    auto d = deck(3, 0, c.position);
    hint.setPagesOnScroll(false); // no lift on top of the fan-out
    d->pointerChanged(true);
    desktop.advance(2s);
    // Scaling about the anchor leaves that point in place, so mapping it shows the shift alone. At
    // the bottom edge, (50, 0) goes to (50, -4), the distance of depth 1.
    const QPointF moved = d->cardNode(1)->transform().map(c.anchor);
    EXPECT_NEAR(moved.x(), c.anchor.x() + 4 * c.far.x(), 0.01);
    EXPECT_NEAR(moved.y(), c.anchor.y() + 4 * c.far.y(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WidgetStackDeckEdgeTest,
    ::testing::Values(EdgeCase{DockPosition::bottom, {50, 0}, {0, -1}}, EdgeCase{DockPosition::top, {50, 100}, {0, 1}},
                      EdgeCase{DockPosition::left, {100, 50}, {1, 0}}, EdgeCase{DockPosition::right, {0, 50}, {-1, 0}}),
    [](const auto& info) { return QByteArray::number(int(info.param.position)).prepend("edge").toStdString(); });

// The hint's lifts on virtual time at an animation speed.
struct HintCase {
    double speed;
    int lifts;           // in one hover of 40 s
    double firstLift;    // seconds after the start; none when it never starts
    double interval;     // between lifts
    // Speed 2 halves the delay and the interval but quarters this: 1.75 s becomes 0.4375 s.
    double liftDuration; // of each lift
};

class WidgetStackDeckHintTest : public ::testing::TestWithParam<HintCase> {
protected:
    platform::sim::SimDesktop desktop;
    double speed = 1;
    // Reads the speed through the fixture at each call, so a test can change it after
    // construction, even during a loop.
    WidgetStackDeckHint hint{desktop.platform(), [this] { return speed; }};
};

TEST_P(WidgetStackDeckHintTest, lifts_come_after_a_delay_at_intervals_within_32_seconds) {
    const HintCase c = GetParam();
    speed = c.speed;
    std::vector<double> times;
    const double start = desktop.platform().clock().monotonicSeconds();
    QObject::connect(&hint, &WidgetStackDeckHint::cycleChanged,
                     [&] { times.push_back(desktop.platform().clock().monotonicSeconds() - start); });
    hint.start();
    desktop.advance(40s);
    // Guards the indexing below, which needs two lifts. Eight fit at speed 1 because the 32 s
    // count from the first lift: the last comes 7 × 4.5 = 31.5 s after it, 32.3 s after the start.
    ASSERT_EQ(int(times.size()), c.lifts);
    if (c.lifts == 0) {
        EXPECT_FALSE(hint.hasLoop());
        return;
    }
    EXPECT_NEAR(times[0], c.firstLift, 1e-6);
    EXPECT_NEAR(times[1] - times[0], c.interval, 1e-6);
    EXPECT_NEAR(hint.lastLiftDuration(), c.liftDuration, 1e-6);
    EXPECT_TRUE(hint.hasLoop()) << "a spent loop stays, so the hint does not come back in this hover";
    EXPECT_FALSE(hint.isLoopRunning());
    hint.start();
    desktop.advance(10s);
    EXPECT_EQ(int(times.size()), c.lifts);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WidgetStackDeckHintTest,
                         ::testing::Values(HintCase{1, 8, 0.8, 4.5, 1.75}, HintCase{2, 15, 0.4, 2.25, 1.75 / 4},
                                           HintCase{3.99, 0, 0, 0, 0}, HintCase{6, 0, 0, 0, 0}),
                         [](const auto& info) { return "speed" + std::to_string(int(info.param.speed * 100)); });

TEST_F(WidgetStackDeckHintTest, a_loop_running_when_the_speed_reaches_399_ends_at_once) {
    int lifts = 0;
    QObject::connect(&hint, &WidgetStackDeckHint::cycleChanged, [&] { ++lifts; });
    hint.start();
    desktop.advance(1s);
    ASSERT_EQ(lifts, 1);
    speed = 3.99;
    // The first lift came at 0.8 s and the next would be due at 5.3 s; this advance ends at 5.5 s,
    // past the point where the new speed has to stop it.
    desktop.advance(4500ms);
    EXPECT_FALSE(hint.isLoopRunning()) << "no lifts with zero waits for the rest of the 32 s";
    EXPECT_EQ(lifts, 1);
}

TEST_F(WidgetStackDeckHintTest, the_hint_stays_off_when_dismissed_or_when_scrolling_goes_to_the_widget) {
    hint.setPagesOnScroll(false);
    hint.start();
    EXPECT_FALSE(hint.hasLoop());
    // Lifts the first block again, so that the next check rests on the dismissal alone.
    hint.setPagesOnScroll(true);
    hint.dismiss();
    hint.start();
    EXPECT_FALSE(hint.hasLoop());
    hint.setDismissed(false);
    hint.start();
    EXPECT_TRUE(hint.isLoopRunning());
    // Cancelled before the 0.8 s delay is over, so the cycle never leaves 0.
    hint.cancelLoop();
    desktop.advance(10s);
    EXPECT_EQ(hint.cycle(), 0);
}

TEST(WidgetStackDeckLiftTest, the_nearer_card_lifts_first_and_every_card_is_back_at_whole_cycles) {
    EXPECT_EQ(WidgetStackDeckHint::liftCurve(0, 1), 0);
    EXPECT_NEAR(WidgetStackDeckHint::liftCurve(0.49 / 1.75, 1), 0.5, 1e-9) << "the peak, half the reach";
    EXPECT_EQ(WidgetStackDeckHint::liftCurve(0.1, 2), 0) << "depth 2 starts 0.35 s later";
    EXPECT_NEAR(WidgetStackDeckHint::liftCurve(0.84 / 1.75, 2), 0.5, 1e-9);
    EXPECT_EQ(WidgetStackDeckHint::liftCurve(1.4 / 1.75, 1), 0);
}

} // namespace
} // namespace quayline
