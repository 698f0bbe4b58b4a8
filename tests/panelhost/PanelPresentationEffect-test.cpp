/*
 * Checks how a panel fades, scales or slides in and out. A table samples the static entranceLook()
 * at single moments and needs no clock. A further test runs an effect on a simulated desktop and
 * moves its time with advance(), so deadlines are checked to the millisecond. That effect is
 * driven through the shared PanelPresentationState: readiness starts the entrance, dismissing
 * starts the exit.
 */
#include "panelhost/PanelPresentationEffect.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Look = PanelPresentationEffect::Look;

// Where the entrance stands a moment in, by style and speed (presentation speed 0.26 s).
struct EntranceCase {
    const char* name;
    PanelPresentationStyle style;
    bool morphing;
    double speed;
    // Seconds since the start, not scaled by the speed. The speed divides the duration, so at 2
    // the 0.26 s entrance is over after 0.13.
    double elapsed;
    // Equal bounds ask for an exact opacity, different ones allow a range.
    double opacityAtLeast, opacityAtMost;
    double scale;
    QPointF offset;
};

void PrintTo(const EntranceCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelEntranceTest : public ::testing::TestWithParam<EntranceCase> {};

TEST_P(PanelEntranceTest, the_entrance_starts_small_or_displaced_and_ends_in_place_at_its_scaled_duration) {
    const EntranceCase& c = GetParam();
    PanelPresentationEffect::Inputs inputs;
    inputs.style = c.style;
    inputs.morphing = c.morphing;
    const Look look = PanelPresentationEffect::entranceLook(inputs, c.speed, c.elapsed);
    EXPECT_GE(look.opacity, c.opacityAtLeast);
    EXPECT_LE(look.opacity, c.opacityAtMost);
    EXPECT_NEAR(look.scale, c.scale, 1e-6);
    EXPECT_NEAR(look.offset.x(), c.offset.x(), 1e-6);
    EXPECT_NEAR(look.offset.y(), c.offset.y(), 1e-6);
}

// The fade ends before the entrance as a whole: 0.54 x 0.26 = 0.1404, so 0.1405 is just past it.
INSTANTIATE_TEST_SUITE_P(
    Styles, PanelEntranceTest,
    ::testing::Values(
        EntranceCase{"ScaleStartsAt062", PanelPresentationStyle::scale, false, 1, 0, 0, 0, 0.62, {}},
        EntranceCase{"MorphScaleStartsAt08", PanelPresentationStyle::scale, true, 1, 0, 0, 0, 0.8, {}},
        EntranceCase{"SlideStartsSixteenPointsDown", PanelPresentationStyle::slide, false, 1, 0, 0, 0, 1, {0, 16}},
        EntranceCase{"FadedInAfter054OfTheSpeed", PanelPresentationStyle::fade, false, 1, 0.1405, 1, 1, 1, {}},
        EntranceCase{"DoneAtTheSpeed", PanelPresentationStyle::scale, false, 1, 0.26, 1, 1, 1, {}},
        EntranceCase{"HalfwayAtTwiceTheSpeedIsDone", PanelPresentationStyle::scale, false, 2, 0.13, 1, 1, 1, {}},
        EntranceCase{"NothingAnimatesAtFour", PanelPresentationStyle::scale, false, 4, 0, 1, 1, 1, {}},
        EntranceCase{"InstantShowsAtOnce", PanelPresentationStyle::instant, false, 1, 0, 1, 1, 1, {}}),
    [](const ::testing::TestParamInfo<EntranceCase>& info) { return info.param.name; });

TEST(PanelPresentationEffectTest,
     the_entrance_waits_for_readiness_and_tells_it_was_presented_the_speed_plus_004_later) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QWidget window;
    PanelPresentationState state;
    int presented = 0;
    PanelPresentationEffect::Inputs inputs;
    inputs.state = &state;
    inputs.onPresented = [&] { ++presented; };
    // Declared last, so it is destroyed before the state, window and desktop it was given.
    PanelPresentationEffect effect(desktop.platform(), inputs, &window);
    EXPECT_EQ(effect.look().opacity, 0) << "invisible until its first frame";
    desktop.advance(1s);
    EXPECT_EQ(presented, 0);
    state.setPresentationReady(true);
    EXPECT_TRUE(effect.isAnimating());
    // Time counts from readiness; the second that passed before has no share in it. The callback
    // is due after 0.26 + 0.04 = 0.30 s, so 299 ms is just short and 301 ms just past.
    desktop.advance(299ms);
    EXPECT_EQ(presented, 0);
    desktop.advance(2ms);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(effect.look(), Look{});
    EXPECT_FALSE(effect.isAnimating()) << "nothing ticks at rest";
    // The exit of a morph: 0.08 s, then nothing ticks.
    state.setMorphAnchor(QPointF(1, 0.5));
    state.setDismissing(true);
    desktop.advance(81ms);
    EXPECT_EQ(effect.look().opacity, 0);
    // The exit ends at the scale from which a morphing entrance starts, not at the plain 0.62.
    EXPECT_NEAR(effect.look().scale, 0.8, 1e-6);
    EXPECT_FALSE(effect.isAnimating());
    EXPECT_EQ(presented, 1);
}

} // namespace
} // namespace quayline
