/*
 * Checks how a dock card is drawn and how its opacity moves in time. The painting tests draw one
 * card into a small image with fixed colours and read single pixels back, so an expectation
 * concerns one layer at a known place. The pulse and the fade run on a simulated desktop whose
 * clock the test advances, so the opacity can be asked for at an exact moment. The pulse reads the
 * animation speed from a temporary settings store, which must therefore be written before the
 * stretch of virtual time it is meant to govern.
 */
#include "kit/DockCardBackground.h"
#include "dock/cells/DockCardPulse.h"
#include "dock/cells/MagnificationAwareCardBackground.h"

#include "core/TimingCurve.h"
#include "panelhost/PanelCoordinator.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// Black, mid grey and pure red: red reaches 255 only in the last, so a test can tell the accent
// from the other two by the red channel alone.
const DockCardBackground::Colors colors{QColor(0, 0, 0), QColor(0x80, 0x80, 0x80), QColor(255, 0, 0)};

// A 60 × 60 card drawn at (10, 10) of a transparent image, without its border unless asked.
QImage draw(DockCardBackground::Inputs in, bool cached = false) {
    // The margin of 10 pixels on each side puts the card's own edge rows at 10 and 69, since 10 +
    // 60 = 70 is already outside. The tests below read the border at exactly those rows and
    // columns.
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF rect(10, 10, 60, 60);
    if (cached)
        DockCardBackground::paintCached(painter, rect, in, colors);
    else
        DockCardBackground::paint(painter, rect, in, colors);
    return image;
}

DockCardBackground::Inputs plain(DockCardState state, bool hovered = false) {
    DockCardBackground::Inputs in;
    in.state = state;
    in.isHovered = hovered;
    in.cornerRadius = 10;
    in.showGlimmer = false;
    in.showStroke = false;
    return in;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            for (int d : {p.red() - q.red(), p.green() - q.green(), p.blue() - q.blue(), p.alpha() - q.alpha()})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

int alphaAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).alpha();
}

struct FillCase {
    const char* name;
    DockCardState state;
    bool hovered;
    double opacityScale;
    double alpha; // of the fill, 0...1
    // Whether the fill is the accent colour, told by a red above 200. The auxiliary card is false
    // here although it has an accent wash: red 255 at 0.075 within a total alpha of 0.223 comes to
    // a straight red of about 86.
    bool accent;
};

class DockCardFill : public ::testing::TestWithParam<FillCase> {};

// Drawn through paintCached, with the middle of the card read back, where neither edge nor corner
// rounding reaches. A fill of alpha 0 has no colour to speak of, so the colour is checked only
// above that.
TEST_P(DockCardFill, shows_the_state_and_the_hover_in_its_fill) {
    const FillCase& c = GetParam();
    DockCardBackground::Inputs in = plain(c.state, c.hovered);
    in.opacityScale = c.opacityScale;
    const QImage image = draw(in, true);
    const QColor centre = image.pixelColor(40, 40);
    EXPECT_NEAR(centre.alphaF(), c.alpha, 0.01);
    if (c.alpha > 0) {
        EXPECT_EQ(centre.red() > 200, c.accent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, DockCardFill,
    ::testing::Values(FillCase{"Idle", DockCardState::idle, false, 1, 0.15, false},
                      FillCase{"IdleHovered", DockCardState::idle, true, 1, 0.23, false},
                      FillCase{"Running", DockCardState::running, false, 1, 0.17, false},
                      FillCase{"RunningHalfOpacity", DockCardState::running, false, 0.5, 0.085, false},
                      FillCase{"Focused", DockCardState::focused, false, 1, 0.25, true},
                      FillCase{"Launching", DockCardState::launching, true, 1, 0.33, true},
                      FillCase{"MinimizedIgnoresHover", DockCardState::openMinimized, true, 1, 0.13, false},
                      FillCase{"PendingSelectionIgnoresHover", DockCardState::pendingSelection, true, 1, 0.15, true},
                      // 0.16 of the label colour with the accent wash (0.075) over it.
                      FillCase{"AuxiliaryHovered", DockCardState::auxiliary, true, 1, 0.16 + 0.075 * 0.84, false},
                      FillCase{"OpacityScaleZero", DockCardState::focused, true, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockCardBackgroundTest, tints_with_the_first_two_app_colours_from_top_leading_to_bottom_trailing) {
    DockCardBackground::Inputs in = plain(DockCardState::running);
    in.opacityScale = 4; // a strong tint, easy to read
    in.tintColors = {QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0)};
    const QImage three = draw(in);
    // (16, 16) and (64, 64) lie about 6 pixels in from two opposite corners, inside the rounding
    // of radius 10, so each shows mostly one end of the gradient.
    EXPECT_GT(three.pixelColor(16, 16).blue(), three.pixelColor(16, 16).green());
    EXPECT_GT(three.pixelColor(64, 64).green(), three.pixelColor(64, 64).blue());
    EXPECT_LT(three.pixelColor(64, 64).red(), 40) << "the third colour is not used";

    in.tintColors = {QColor(0, 0, 255)};
    const QImage one = draw(in);
    EXPECT_EQ(one.pixelColor(16, 16), one.pixelColor(64, 64)) << "one colour tints evenly";

    in.tintColors.clear();
    DockCardBackground::Inputs untinted = plain(DockCardState::running);
    untinted.opacityScale = 4;
    EXPECT_EQ(draw(in), draw(untinted)) << "no colours, no tint layer";
}

TEST(DockCardBackgroundTest, cuts_the_border_gap_on_the_dock_edge_only) {
    DockCardBackground::Inputs in = plain(DockCardState::focused);
    in.showStroke = true;
    in.strokeGapWidth = 20;
    in.strokeGapPosition = DockPosition::bottom;
    const QImage withGap = draw(in);
    in.strokeGapWidth = 0;
    const QImage whole = draw(in);
    // The bottom edge's middle row: the border is gone there, the fill stays; the top edge keeps its border.
    EXPECT_LT(alphaAt(withGap, 40, 69), alphaAt(whole, 40, 69));
    EXPECT_EQ(alphaAt(withGap, 40, 10), alphaAt(whole, 40, 10));
    EXPECT_EQ(alphaAt(withGap, 20, 69), alphaAt(whole, 20, 69)) << "outside the gap the border is whole";

    // A negative width and NaN must both count as no gap at all, so the images are compared whole,
    // pixel for pixel, with the one drawn for width 0.
    for (double width : {-5.0, std::nan("")}) {
        in.strokeGapWidth = width;
        EXPECT_EQ(draw(in), whole) << "no gap for a width of " << width;
    }
    in.strokeGapWidth = 20;
    in.strokeGapPosition = DockPosition::left;
    const QImage left = draw(in);
    EXPECT_LT(alphaAt(left, 10, 40), alphaAt(whole, 10, 40));
    EXPECT_EQ(alphaAt(left, 40, 69), alphaAt(whole, 40, 69));
}

TEST(DockCardBackgroundTest, border_and_glimmer_follow_their_switches) {
    DockCardBackground::Inputs in = plain(DockCardState::idle);
    const QImage none = draw(in);
    in.showGlimmer = true;
    const QImage glimmer = draw(in);
    EXPECT_GT(alphaAt(glimmer, 14, 11), alphaAt(none, 14, 11)) << "the glimmer is bright at the top-leading end";
    EXPECT_EQ(alphaAt(glimmer, 40, 40), alphaAt(none, 40, 40));
    in.showGlimmer = false;
    in.showStroke = true;
    EXPECT_GT(alphaAt(draw(in), 40, 10), alphaAt(none, 40, 10));
    // Premultiplied rounding on the antialiased edge only.
    EXPECT_LE(largestDifference(draw(in, true), draw(in)), 8) << "the cached card is the card";
}

// The pulse on the virtual clock: opacity by time after a card is shown launching.
class DockCardPulseTest : public ::testing::Test {
protected:
    double opacityAfter(std::chrono::milliseconds wait) {
        desktop.advance(wait);
        return pulse.opacity();
    }

    // Members are destroyed in reverse order, so the pulse goes first, while the desktop it runs
    // on, the counter its callback raises and the settings are still there.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    int changes = 0;
    DockCardPulse pulse{desktop.platform(), [this] { ++changes; }};
};

TEST_F(DockCardPulseTest, fades_to_a_quarter_and_back_in_one_point_two_seconds) {
    pulse.setLaunching(true);
    struct Row {
        std::chrono::milliseconds at;
        double opacity;
    };
    // Ease in and out: half way through a fade it is half way.
    const Row rows[] = {{0ms, 1.0}, {300ms, 0.625}, {600ms, 0.25}, {900ms, 0.625}, {1200ms, 1.0}, {1500ms, 0.625}};
    // Each row gives a moment since the launch, so the clock moves by the difference: from 300 ms
    // to 600 ms is another 300 ms. Each fade takes 600 ms, and half way it stands at (1 + 0.25) /
    // 2 = 0.625.
    std::chrono::milliseconds now = 0ms;
    for (const Row& row : rows) {
        EXPECT_NEAR(opacityAfter(row.at - now), row.opacity, 0.01) << "at " << row.at.count() << " ms";
        now = row.at;
    }
    EXPECT_GT(changes, 30) << "the owner repaints on every frame of a fade";
}

TEST_F(DockCardPulseTest, stops_back_to_full_opacity_over_a_fifth_of_a_second) {
    pulse.setLaunching(true);
    // 600 ms is the low point, so the way back starts from 0.25 without a jump. After 100 ms it is
    // still on the way; 110 ms more makes 210 ms, just past the fifth of a second.
    desktop.advance(600ms);
    pulse.setLaunching(false);
    EXPECT_FALSE(pulse.hasTask());
    EXPECT_NEAR(pulse.opacity(), 0.25, 0.01);
    EXPECT_GT(opacityAfter(100ms), 0.25);
    EXPECT_LT(pulse.opacity(), 1.0);
    EXPECT_DOUBLE_EQ(opacityAfter(110ms), 1.0);
    const int settled = changes;
    desktop.advance(5s);
    EXPECT_EQ(changes, settled) << "nothing runs once it rests";
}

TEST_F(DockCardPulseTest, ends_after_32_seconds_and_starts_again_only_after_leaving_launching) {
    pulse.setLaunching(true);
    desktop.advance(33s);
    EXPECT_DOUBLE_EQ(pulse.opacity(), 1.0);
    EXPECT_FALSE(pulse.isFading());
    pulse.setLaunching(true); // still launching: the ended task is held
    EXPECT_DOUBLE_EQ(opacityAfter(600ms), 1.0);
    // Leaving the state drops the held task, so the next launch begins a new pulse, at its low
    // point after 600 ms as on a first run.
    pulse.setLaunching(false);
    pulse.setLaunching(true);
    EXPECT_NEAR(opacityAfter(600ms), 0.25, 0.01);
}

struct SpeedCase {
    const char* name;
    double speed;
    std::chrono::milliseconds at;
    double opacity;
};

class DockCardPulseSpeed : public DockCardPulseTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DockCardPulseSpeed, follows_the_animation_speed_once) {
    // The speed divides the time of a fade once: at 2 the 600 ms fade takes 300 ms and ends at
    // 0.25. Divided twice it would take 150 ms, and the card would be back at full by then. At 4
    // animations are off and the opacity stays at 1.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    pulse.setLaunching(true);
    EXPECT_NEAR(opacityAfter(GetParam().at), GetParam().opacity, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DockCardPulseSpeed,
                         ::testing::Values(SpeedCase{"DoubleSpeedFadeEndsWithItsWait", 2, 300ms, 0.25},
                                           SpeedCase{"DoubleSpeedBackAfterOneCycle", 2, 600ms, 1.0},
                                           SpeedCase{"HalfSpeedHalfWay", 0.5, 600ms, 0.625},
                                           SpeedCase{"AnimationsOffHoldsFull", 4, 300ms, 1.0},
                                           SpeedCase{"AnimationsOffStillFull", 4, 5000ms, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockCardPulseTest, with_animations_off_looks_at_the_setting_again_every_quarter_second) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    pulse.setLaunching(true);
    // With looks at 0.25, 0.5, 0.75 and 1 s behind it, the pulse notices the new speed only at the
    // next one, 1.25 s. The fade starts there, so 300 ms later it is half way.
    desktop.advance(1100ms);
    EXPECT_DOUBLE_EQ(pulse.opacity(), 1.0);
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    desktop.advance(150ms); // the look at 1.25 s starts a fade
    EXPECT_NEAR(opacityAfter(300ms), 0.625, 0.05);
}

// The folder card steps aside for a panel on the dock's shared ease-out curve, sampled on virtual time.
TEST(MagnificationAwareCardBackgroundTest, fades_out_for_a_panel_on_the_shared_ease_out_curve) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    PanelCoordinator panels(desktop.platform());
    MagnificationAwareCardBackground card(desktop.platform(), [] {});
    MagnificationAwareCardBackground::Inputs inputs;
    inputs.panels = &panels;
    card.setInputs(inputs);
    ASSERT_EQ(card.opacity(), 1);
    PanelCoordinator::ShowRequest request;
    request.id = QStringLiteral("another-icon");
    panels.show(request);
    for (const double elapsed : {0.03, 0.06, 0.09, 0.12}) {
        // Four steps of 30 ms match the elapsed seconds in the list, so the opacity is compared at
        // the same instants the curve is evaluated. The fifth step, to 150 ms, must give exactly
        // 0.
        desktop.advance(30ms);
        EXPECT_NEAR(card.opacity(), 1 - easeOutCurve.value(elapsed / MagnificationAwareCardBackground::fadeDuration),
                    1e-9)
            << elapsed;
    }
    desktop.advance(30ms);
    EXPECT_EQ(card.opacity(), 0);
}

} // namespace
