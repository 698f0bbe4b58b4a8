#include "dock/icon/PageIndicatorStrip.h"

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockFrameStore.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace quayline {
namespace {

struct StripCase {
    const char* name;
    int count;
    int activeIndex;
    double measured;
    double available, inset, track, thumbLength, thumbOffset;
};

void PrintTo(const StripCase& row, std::ostream* os) {
    *os << row.name;
}

class StripGeometry : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripGeometry, places_the_thumb_on_the_inset_track) {
    const StripCase& row = GetParam();
    PageIndicatorView::Inputs inputs;
    inputs.count = row.count;
    inputs.activeIndex = row.activeIndex;
    const PageIndicatorView::Geometry g = PageIndicatorView::geometry(inputs, row.measured, std::nullopt);
    EXPECT_NEAR(g.available, row.available, 1e-3);
    EXPECT_NEAR(g.inset, row.inset, 1e-3);
    EXPECT_NEAR(g.track, row.track, 1e-3);
    EXPECT_NEAR(g.thumbLength, row.thumbLength, 1e-3);
    EXPECT_NEAR(g.thumbOffset, row.thumbOffset, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripGeometry,
                         ::testing::Values(StripCase{"OnePageFillsTheTrackAtOffsetZero", 1, 0, 40, 40, 3, 34, 34, 0},
                                           StripCase{"FirstOfThree", 3, 0, 40, 40, 3, 34, 11.3333, 3},
                                           StripCase{"SecondOfThree", 3, 1, 40, 40, 3, 34, 11.3333, 14.3333},
                                           StripCase{"ThirdOfThree", 3, 2, 40, 40, 3, 34, 11.3333, 25.6667},
                                           StripCase{"IndexBelowZeroIsTheStart", 3, -1, 40, 40, 3, 34, 11.3333, 3},
                                           StripCase{"IndexPastTheEndIsTheEnd", 3, 10, 40, 40, 3, 34, 11.3333, 25.6667},
                                           StripCase{"ShorterThanTheThickness", 3, 1, 2, 3, 0, 3, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StripRoundedEnds, shorten_the_strip_near_the_end_of_the_dock_only_inside_the_container) {
    PageIndicatorView::Inputs inputs;
    inputs.isVerticalDock = false;
    inputs.dockBackgroundRadius = 12;
    inputs.sizeBarsInsideDockContainer = true;
    inputs.dockFrame = QRectF(0, 0, 400, 60);
    // The strip's centre 2 points from the dock's left end: m = 2, shrink = 2 × (12 − √44).
    const QRectF strip(0.5, 10, 3, 40);
    EXPECT_NEAR(PageIndicatorView::roundedAvailableLength(40, inputs, strip), 40 - 10.734, 1e-3);
    // Far from the ends nothing is cut.
    EXPECT_NEAR(PageIndicatorView::roundedAvailableLength(40, inputs, strip.translated(200, 0)), 40, 1e-9);

    PageIndicatorView::Inputs outside = inputs;
    outside.sizeBarsInsideDockContainer = false;
    EXPECT_EQ(PageIndicatorView::roundedAvailableLength(40, outside, strip), 40);
    PageIndicatorView::Inputs noFrame = inputs;
    noFrame.dockFrame = QRectF();
    EXPECT_EQ(PageIndicatorView::roundedAvailableLength(40, noFrame, strip), 40);
    // A fixed length (while magnifying) knows no position.
    PageIndicatorView::Inputs fixed = inputs;
    fixed.fixedAvailableLength = 48;
    EXPECT_EQ(PageIndicatorView::geometry(fixed, 40, strip).available, 48);
}

TEST(MagnificationAwarePageIndicator, is_the_icon_size_long_while_the_dock_magnifies_unpaused) {
    platform::sim::SimDesktop desktop;
    MagnificationCoordinator coordinator(desktop.platform());
    DockFrameStore store;
    store.update(QRectF(0, 0, 400, 60));
    MagnificationAwarePageIndicator::Inputs inputs;
    inputs.count = 3;
    inputs.iconSize = 48;
    inputs.magnificationCoordinator = &coordinator;
    inputs.dockFrameStore = &store;
    inputs.dockBackgroundRadius = 12;
    inputs.sizeBarsInsideDockContainer = true;
    DockNode bar; // the root, in the dock frame's coordinates
    auto& indicator = bar.emplaceChild<MagnificationAwarePageIndicator>(inputs);
    indicator.setFrame(QRectF(0.5, 10, 3, 40));
    int repaints = 0;
    bar.setUpdateHook([&](const QRectF&) { ++repaints; });

    EXPECT_NEAR(indicator.geometry().available, 40 - 10.734, 1e-3);
    coordinator.state().setMagnifying(true);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(indicator.geometry().available, 48);
    coordinator.state().setPaused(true);
    EXPECT_NEAR(indicator.geometry().available, 40 - 10.734, 1e-3);
}

TEST(MagnificationAwarePageIndicator, springs_the_thumb_to_a_new_page_and_then_stops_ticking) {
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    MagnificationAwarePageIndicator::Inputs inputs;
    inputs.count = 3;
    MagnificationAwarePageIndicator indicator(inputs, &desktop.platform());
    indicator.setFrame(QRectF(0, 0, 3, 40));
    EXPECT_NEAR(indicator.geometry().thumbOffset, 3, 1e-9);

    inputs.activeIndex = 2;
    indicator.setInputs(inputs);
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_NEAR(indicator.geometry().thumbOffset, 3, 1e-6); // still where it was
    desktop.advance(std::chrono::milliseconds(100));
    const double midway = indicator.geometry().thumbOffset;
    EXPECT_GT(midway, 3);
    EXPECT_LT(midway, 25.6667);
    desktop.advance(std::chrono::seconds(1));
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_NEAR(indicator.geometry().thumbOffset, 25.6667, 1e-3);
}

class StripPixels : public ::testing::TestWithParam<platform::ColorScheme> {};

// A vertical dock's strip is horizontal: 40 long, 3 thick; the second of three pages.
TEST_P(StripPixels, draw_a_faint_track_and_a_strong_thumb_in_the_schemes_colours) {
    const platform::ColorScheme scheme = GetParam();
    PageIndicatorView::Inputs inputs;
    inputs.count = 3;
    inputs.activeIndex = 1;
    inputs.isVerticalDock = true;
    const PageIndicatorView::Geometry g = PageIndicatorView::geometry(inputs, 40, std::nullopt);
    QImage canvas(40, 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    PageIndicatorView::paint(painter, QRectF(0, 0, 40, 3), g, true, scheme);
    painter.end();

    const QColor thumb = canvas.pixelColor(20, 1); // thumb spans 14.33 … 25.67
    const QColor track = canvas.pixelColor(8, 1);  // track spans 3 … 37
    EXPECT_GT(thumb.alpha(), 150);
    EXPECT_GT(track.alpha(), 0);
    EXPECT_LT(track.alpha(), 60);
    EXPECT_EQ(canvas.pixelColor(1, 1).alpha(), 0); // the inset before the track
    EXPECT_EQ(canvas.pixelColor(39, 1).alpha(), 0);
    EXPECT_EQ(thumb.lightness() > 128, scheme == platform::ColorScheme::dark);
}

INSTANTIATE_TEST_SUITE_P(Schemes, StripPixels,
                         ::testing::Values(platform::ColorScheme::light, platform::ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == platform::ColorScheme::dark ? std::string("Dark")
                                                                              : std::string("Light");
                         });

} // namespace
} // namespace quayline
