/*
 * Checks when a text is shown plainly and when it scrolls, and how the scrolling view draws and
 * moves it. `MarqueeText` measures its text, compares the width with an optional limit and creates
 * a native view only if the text is wider; the settings reach that view as a
 * `MarqueeNativeBridge`. Choosing the presentation and computing the offset are static functions,
 * so tables of numbers test them without a widget or a running clock. The widget tests derive
 * their limits from the font's own metrics and so do not depend on which font is installed.
 */
#include "widgets/framework/MarqueeNativeView.h"
#include "widgets/framework/MarqueeText.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace {

using namespace quayline;
using Presentation = MarqueeText::Presentation;

// `measuredWidth` is compared with `maxWidth`, where no value means no limit; the height plays no
// part and is fixed at 14.
struct FitCase {
    const char* name;
    std::optional<double> maxWidth;
    double measuredWidth;
    Presentation expected;
};

class MarqueeFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MarqueeFit, scrolls_only_when_the_measured_width_is_strictly_wider) {
    EXPECT_EQ(MarqueeText::presentation(GetParam().maxWidth, QSizeF(GetParam().measuredWidth, 14)),
              GetParam().expected);
}

// Any comparison with NaN is false, so a strict "wider than" treats NaN on either side as fitting.
// An unmeasured text has width 0 and fits as well, so it does not scroll before its size is known.
INSTANTIATE_TEST_SUITE_P(Cases, MarqueeFit,
                         ::testing::Values(FitCase{"NoMaxWidthNeverScrolls", std::nullopt, 5000, Presentation::plain},
                                           FitCase{"Narrower", 100.0, 60, Presentation::plain},
                                           FitCase{"EqualFits", 100.0, 100, Presentation::plain},
                                           FitCase{"HalfAPointWiderScrolls", 100.0, 100.5, Presentation::scrolling},
                                           FitCase{"NotMeasuredYet", 10.0, 0, Presentation::plain},
                                           FitCase{"NaNWidthFits", 100.0, std::nan(""), Presentation::plain},
                                           FitCase{"NaNMaxWidthFits", std::nan(""), 100, Presentation::plain}),
                         [](const auto& info) { return std::string(info.param.name); });

QString longText() {
    return QStringLiteral("A rather long song title that will not fit on the tile");
}

TEST(MarqueeTextTest, a_long_text_scrolls_in_a_frame_exactly_max_width_wide_and_one_line_tall) {
    MarqueeText marquee;
    const QFontMetricsF metrics(marquee.font());
    const double natural = metrics.horizontalAdvance(longText());
    // Rounded down to a whole number, because the view's width is an integer and is compared with
    // this limit exactly.
    marquee.setMaxWidth(std::floor(natural / 2));
    marquee.setStartDelay(1.5);
    marquee.resize(400, 80); // the parent offers more than the frame takes
    marquee.setText(longText());

    // The measured size is that of the whole text, not cut down to the limit; otherwise it could
    // never be found too wide.
    EXPECT_DOUBLE_EQ(marquee.textSize().width(), natural);
    ASSERT_EQ(marquee.currentPresentation(), Presentation::scrolling);
    MarqueeNativeView* view = marquee.scrollingView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width(), int(std::floor(natural / 2)));
    EXPECT_EQ(view->height(), int(std::ceil(metrics.height())));
    EXPECT_EQ(view->geometry().center().y(), marquee.rect().center().y());
    const MarqueeNativeBridge bridge = view->configuration();
    EXPECT_EQ(bridge.text, longText());
    EXPECT_DOUBLE_EQ(bridge.textWidth, natural);
    EXPECT_EQ(bridge.maxWidth, std::floor(natural / 2));
    // The delay was set above; the speed, spacing and fade that follow are defaults, as this test
    // sets none of them.
    EXPECT_EQ(bridge.delay, 1.5);
    EXPECT_EQ(bridge.speed, 15.0);
    EXPECT_EQ(bridge.spacing, 8.0);
    EXPECT_EQ(bridge.fadeLength, 4.0);
}

TEST(MarqueeTextTest, a_magnified_tile_draws_the_scrolling_text_denser_and_never_below_the_screen) {
    MarqueeText marquee;
    marquee.setMaxWidth(std::floor(QFontMetricsF(marquee.font()).horizontalAdvance(longText()) / 2));
    marquee.setText(longText());
    MarqueeNativeView* view = marquee.scrollingView();
    ASSERT_TRUE(view);
    // Counts device pixels with any ink, so the same text gives a higher count in a denser layer.
    const auto inked = [](const QPixmap& layer) {
        const QImage pixels = layer.toImage();
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                count += pixels.pixelColor(x, y).alpha() > 0;
        return count;
    };
    const QPixmap atRest = view->layer();
    EXPECT_DOUBLE_EQ(atRest.devicePixelRatio(), view->devicePixelRatioF());
    view->applyContentsScaleBoost(3.2);
    const QPixmap boosted = view->layer();
    EXPECT_DOUBLE_EQ(boosted.devicePixelRatio(), 3.2);
    // The pixmap's width is in device pixels: the view's width times 3.2, with the fraction cut
    // off.
    EXPECT_EQ(boosted.width(), int(view->width() * 3.2));
    // Ink grows with the area: on a screen of ratio 1 about 3.2 × 3.2 = 10.24 times. A factor of 4
    // leaves room for soft glyph edges, which do not scale evenly.
    EXPECT_GT(inked(boosted), 4 * inked(atRest)) << "both copies drawn into the denser layer";
    // A boost below the screen's own ratio is raised to that ratio, so shrinking a tile does not
    // blur its text.
    view->applyContentsScaleBoost(0.5);
    EXPECT_DOUBLE_EQ(view->layer().devicePixelRatio(), view->devicePixelRatioF());
}

TEST(MarqueeTextTest, equal_width_shows_plain_text_and_a_shorter_text_returns_to_plain) {
    MarqueeText marquee;
    const double natural = QFontMetricsF(marquee.font()).horizontalAdvance(longText());
    marquee.setMaxWidth(natural);
    marquee.setText(longText());
    EXPECT_EQ(marquee.currentPresentation(), Presentation::plain);
    EXPECT_FALSE(marquee.scrollingView());

    // Half a unit less than the text is enough, and changing the limit alone switches the
    // presentation without a new text.
    marquee.setMaxWidth(natural - 0.5);
    EXPECT_TRUE(marquee.scrollingView());
    marquee.setText(QStringLiteral("Short"));
    EXPECT_EQ(marquee.currentPresentation(), Presentation::plain);
    EXPECT_FALSE(marquee.scrollingView());

    // Without a limit even the doubled text stays plain.
    marquee.setMaxWidth(std::nullopt);
    marquee.setText(longText() + longText());
    EXPECT_EQ(marquee.currentPresentation(), Presentation::plain);
}

TEST(MarqueeTextTest, measuring_the_same_size_again_stores_nothing) {
    MarqueeText marquee;
    int writes = 0;
    // Connected before the text is set, so the single signal is the change from 0 × 0 to the
    // text's size; the two explicit measurements find the same size and emit nothing.
    QObject::connect(&marquee, &MarqueeText::textSizeChanged, [&] { ++writes; });
    EXPECT_EQ(marquee.textSize(), QSizeF(0, 0));
    marquee.setText(longText());
    marquee.measure();
    marquee.measure();
    EXPECT_EQ(writes, 1);
}

// Seconds since the start and the expected horizontal shift, negative as the text moves left.
struct OffsetCase {
    const char* name;
    double elapsed;
    double offset;
};

class MarqueeScroll : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(MarqueeScroll, rests_then_moves_by_width_plus_spacing_and_starts_over) {
    // Width 100 + spacing 8 at 15 points a second after a 2-second rest: a 9.2-second cycle.
    const MarqueeNativeBridge bridge{QStringLiteral("x"), 100, 50, 2, 15, 8, 4};
    EXPECT_NEAR(MarqueeNativeView::offsetAt(GetParam().elapsed, bridge), GetParam().offset, 1e-9);
}

// One cycle is 2 + 108 / 15 = 9.2 seconds. At 9.1 the text has moved for 7.1 seconds, 7.1 × 15 =
// 106.5. At 10 the next cycle is 0.8 seconds old and still rests; at 12.2 it is 3 seconds old, one
// of them moving, hence -15.
INSTANTIATE_TEST_SUITE_P(Cases, MarqueeScroll,
                         ::testing::Values(OffsetCase{"AtStart", 0, 0}, OffsetCase{"Resting", 1.9, 0},
                                           OffsetCase{"OneSecondIn", 3, -15}, OffsetCase{"NearTheEnd", 9.1, -106.5},
                                           OffsetCase{"NextCycleRests", 10, 0},
                                           OffsetCase{"NextCycleMoves", 12.2, -15}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
