/*
 * Feeds wheel notches, swipes and momentum events to the scroll gestures of a preview strip and
 * checks two results: whether each event is consumed and which card action fires. Time is the
 * simulated desktop's virtual clock, so cool-downs are crossed by advancing it, not by waiting.
 * The fixture supplies cards, hover and gesture state through callbacks and shared boxes, which
 * lets a test change them between events. The last test goes through the tracker that is installed
 * on a widget.
 */
#include "panels/previews/PreviewScrollGestures.h"

#include "dock/bar/ScrollWheelTracker.h"
#include "platform/sim/SimDesktop.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

WindowPreview card(qint64 windowId) {
    WindowPreview preview;
    preview.windowId = windowId;
    preview.id = QStringLiteral("com.example.notes-") + QString::number(windowId);
    return preview;
}

// Leaves both phases at their defaults, which is what sets a wheel notch apart from the swipe and
// momentum events built on top of it.
ScrollEvent wheel(double deltaY, bool inverted = false) {
    ScrollEvent event;
    event.scrollingDeltaY = deltaY;
    event.isDirectionInvertedFromDevice = inverted;
    return event;
}

ScrollEvent swipe(ScrollPhase phase, double deltaY = 0, double deltaX = 0, bool inverted = false) {
    ScrollEvent event = wheel(deltaY, inverted);
    event.scrollingDeltaX = deltaX;
    event.phase = phase;
    return event;
}

// Sets only the momentum phase and leaves the gesture phase alone, as in the scrolling that
// continues after the fingers have lifted.
ScrollEvent momentum(double deltaY) {
    ScrollEvent event = wheel(deltaY);
    event.momentumPhase = ScrollPhase::changed;
    return event;
}

// Scrolling over the strip of a panel with two cards, scrolling up minimizing and down closing, on virtual time.
class StripScrolling : public ::testing::Test {
protected:
    // Cards and hover are passed as callbacks that read the fixture when called, so a change to
    // previews or hovered takes effect without building new gestures. They capture the fixture,
    // which therefore has to outlive the gestures.
    PreviewScrollGestures::Inputs inputs() {
        PreviewScrollGestures::Inputs in;
        in.scrollUpAction = PreviewScrollAction::minimize;
        in.scrollDownAction = PreviewScrollAction::close;
        // Gestures built from separate inputs() calls share this one state box, and with it the
        // record of the last fire.
        in.state = state;
        in.visiblePreviews = [this] { return previews; };
        in.keyHoveredPreviewId = keyHover;
        in.hoveredPreviewId = [this] { return hovered; };
        in.performCardAction = [this](PreviewAction action, const WindowPreview& preview) {
            fired.append({action, preview.windowId});
        };
        return in;
    }

    platform::sim::SimDesktop desktop;
    QList<WindowPreview> previews{card(11), card(12)};
    std::shared_ptr<MutableBox<PreviewScrollGestureState>> state =
        std::make_shared<MutableBox<PreviewScrollGestureState>>();
    std::shared_ptr<MutableBox<std::optional<QString>>> keyHover =
        std::make_shared<MutableBox<std::optional<QString>>>();
    std::optional<QString> hovered = card(12).id;
    QList<std::pair<PreviewAction, qint64>> fired;
    // Stays last because its initialiser calls inputs(), which copies the state and keyHover
    // pointers. Members are initialised in declaration order, so placed above them it would read
    // pointers that are not constructed yet.
    PreviewScrollGestures gestures{desktop.platform().clock(), inputs()};
};

using Fired = QList<std::pair<PreviewAction, qint64>>;

// The delay has a default, so a table entry may leave it out when the event follows at once.
struct Step {
    ScrollEvent event;
    bool consumed;
    std::chrono::milliseconds after = 0ms; // virtual time passed before the event
};

struct GestureCase {
    const char* name;
    QList<Step> steps;
    Fired fired;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

class StripScrollingCases : public StripScrolling, public ::testing::WithParamInterface<GestureCase> {};

// In the wheel case the notches fall at 0, 200 and 310 ms. The one at 200 is consumed without
// firing and the one at 310 fires, so the cool-down counts from the last fire. Counted from the
// swallowed notch, only 110 ms would have passed, and that is shorter than the 200 ms that was
// still too early.
TEST_P(StripScrollingCases, fires_the_cards_scroll_action_as_the_gesture_goes) {
    int i = 0;
    for (const Step& step : GetParam().steps) {
        if (step.after > 0ms) {
            ASSERT_TRUE(desktop.advance(step.after));
        }
        EXPECT_EQ(gestures.handleScroll(step.event), step.consumed) << "step " << i;
        ++i;
    }
    EXPECT_EQ(fired, GetParam().fired);
}

// Vertical travel of 30 alone does not fire, while 60 in one step does. The long swipe travels 30
// + 25 + 80 = 135 and still expects a single action, even though its last step comes a second
// later. The diagonal swipe travels 60 vertically but 70 sideways, so it is consumed without an
// action. A delta of -60 counts as upward when the direction is inverted and as downward when it
// is not.
INSTANTIATE_TEST_SUITE_P(
    Events, StripScrollingCases,
    ::testing::Values(GestureCase{"swipe_short_of_the_threshold",
                                  {{swipe(ScrollPhase::began), true},
                                   {swipe(ScrollPhase::changed, 30), true},
                                   {swipe(ScrollPhase::ended), true}},
                                  {}},
                      GestureCase{"swipe_past_the_threshold_fires_once_and_swallows_its_momentum",
                                  {{swipe(ScrollPhase::began), true},
                                   {swipe(ScrollPhase::changed, 30), true},
                                   {swipe(ScrollPhase::changed, 25), true},
                                   {swipe(ScrollPhase::changed, 80), true, 1s},
                                   {swipe(ScrollPhase::ended), true},
                                   {momentum(40), true, 1s}},
                                  {{PreviewAction::minimize, 12}}},
                      GestureCase{"momentum_of_a_swipe_that_did_not_fire_passes",
                                  {{swipe(ScrollPhase::began), true},
                                   {swipe(ScrollPhase::changed, 20), true},
                                   {swipe(ScrollPhase::ended), true},
                                   {momentum(40), false}},
                                  {}},
                      GestureCase{"diagonal_swipe_mostly_sideways",
                                  {{swipe(ScrollPhase::began), true}, {swipe(ScrollPhase::changed, 60, 70), true}},
                                  {}},
                      GestureCase{
                          "natural_scrolling_swipe_with_negative_delta_is_an_upward_scroll",
                          {{swipe(ScrollPhase::began), true}, {swipe(ScrollPhase::changed, -60, 0, true), true}},
                          {{PreviewAction::minimize, 12}}},
                      GestureCase{"downward_swipe",
                                  {{swipe(ScrollPhase::began), true}, {swipe(ScrollPhase::changed, -60), true}},
                                  {{PreviewAction::close, 12}}},
                      GestureCase{"wheel_notches_within_and_past_the_cool_down",
                                  {{wheel(1), true}, {wheel(1), true, 200ms}, {wheel(-1), true, 110ms}},
                                  {{PreviewAction::minimize, 12}, {PreviewAction::close, 12}}},
                      GestureCase{"inverted_wheel_notch", {{wheel(-1, true), true}}, {{PreviewAction::minimize, 12}}},
                      GestureCase{"wheel_step_too_small", {{wheel(0.05), false}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StripScrolling, scrolling_outside_every_card_passes_and_the_key_hovered_card_comes_first) {
    // With no card under the pointer, the events must be left for others to handle, which is why
    // false is expected and not a swallowed event without effect.
    hovered.reset();
    EXPECT_FALSE(gestures.handleScroll(wheel(1)));
    EXPECT_FALSE(gestures.handleScroll(swipe(ScrollPhase::began)));
    hovered = card(99).id; // a card the panel no longer shows
    EXPECT_FALSE(gestures.handleScroll(wheel(1)));
    EXPECT_TRUE(fired.isEmpty());
    keyHover->value = card(11).id;
    // The clock has not moved since the earlier notches. This one can fire only because those that
    // passed started no cool-down.
    EXPECT_TRUE(gestures.handleScroll(wheel(1)));
    EXPECT_EQ(fired, (Fired{{PreviewAction::minimize, 11}}));
}

TEST_F(StripScrolling, an_action_of_none_leaves_the_cool_down_untouched) {
    PreviewScrollGestures::Inputs in = inputs();
    in.scrollDownAction = PreviewScrollAction::none;
    PreviewScrollGestures upOnly(desktop.platform().clock(), in);
    EXPECT_TRUE(upOnly.handleScroll(wheel(-1)));
    EXPECT_FALSE(upOnly.state().lastFireTime.has_value());
    // Comes at the same virtual time as the downward notch, so it would be held back had the
    // action of none counted as a fire.
    EXPECT_TRUE(upOnly.handleScroll(wheel(1)));
    EXPECT_EQ(fired, (Fired{{PreviewAction::minimize, 12}}));
}

TEST_F(StripScrolling, a_strip_without_scroll_actions_gets_no_tracker) {
    QWidget strip;
    PreviewScrollGestures::Inputs in = inputs();
    in.scrollUpAction = in.scrollDownAction = PreviewScrollAction::none;
    // With both directions set to none, install creates nothing, which the null result and the
    // search through the strip's children confirm separately.
    EXPECT_EQ(PreviewScrollGestures::install(strip, desktop.platform().clock(), in), nullptr);
    EXPECT_TRUE(strip.findChildren<ScrollWheelTracker*>().isEmpty());

    ScrollWheelTracker* tracker = PreviewScrollGestures::install(strip, desktop.platform().clock(), inputs());
    ASSERT_NE(tracker, nullptr);
    // The strip is the tracker's parent, so Qt deletes the tracker together with the strip and the
    // caller does not.
    EXPECT_EQ(tracker->parent(), &strip);
    // The tracker hands a vertical wheel step over the strip's window to the gestures.
    ScrollEvent step = wheel(1);
    step.windowHeight = 100;
    EXPECT_TRUE(tracker->handle(step, true));
    EXPECT_EQ(fired, (Fired{{PreviewAction::minimize, 12}}));
}

} // namespace
} // namespace quayline
