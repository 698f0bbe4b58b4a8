/*
 * Tests the page indicator's strip at three levels: the pure geometry of track and thumb, the
 * indicator that swaps its length while the dock magnifies and springs its thumb between pages,
 * and the strip as painted by a profile button. The geometry comes from inputs, a measured length
 * and an optional strip rectangle, which matters only where the dock's rounded ends can shorten
 * the strip. Animation runs on a simulated desktop whose time moves when a test advances it.
 */
#include "dock/icon/PageIndicatorStrip.h"

#include "dock/cells/DockProfileButton.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockFrameStore.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace quayline {
namespace {

// One row holds the inputs first and the expected geometry after them. All lengths run along the
// strip.
struct StripCase {
    const char* name;
    int count;
    int activeIndex;
    double measured;
    double available, inset, track, thumbLength, thumbOffset;
};

// GoogleTest finds this through the argument's namespace; without it a failing row would be
// printed as raw bytes.
void PrintTo(const StripCase& row, std::ostream* os) {
    *os << row.name;
}

class StripGeometry : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripGeometry, places_the_thumb_on_the_inset_track) {
    const StripCase& row = GetParam();
    PageIndicatorView::Inputs inputs;
    inputs.count = row.count;
    inputs.activeIndex = row.activeIndex;
    // Without a strip rectangle there is no position to compare with the dock's ends, so no
    // rounding enters these rows.
    const PageIndicatorView::Geometry g = PageIndicatorView::geometry(inputs, row.measured, std::nullopt);
    EXPECT_NEAR(g.available, row.available, 1e-3);
    EXPECT_NEAR(g.inset, row.inset, 1e-3);
    EXPECT_NEAR(g.track, row.track, 1e-3);
    EXPECT_NEAR(g.thumbLength, row.thumbLength, 1e-3);
    EXPECT_NEAR(g.thumbOffset, row.thumbOffset, 1e-3);
}

// With length 40 and inset 3 the track is 34 and a thumb of three pages 34 / 3 = 11.3333. The
// offsets are 3, 3 + 11.3333 and 3 + 22.6667; the last thumb ends at 37, the end of the track.
// Indices outside the pages are held at the first or last. A measured 2 is raised to 3, which
// leaves no inset and no room for the thumb to move.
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
    // The ends lie at x 0 and 400. Moved by 200, the strip's centre is at 202, much further from
    // both than the radius of 12.
    inputs.dockFrame = QRectF(0, 0, 400, 60);
    // The strip's centre 2 points from the dock's left end: m = 2, shrink = 2 × (12 − √44).
    const QRectF strip(0.5, 10, 3, 40);
    // The 44 is 12² − (12 − 2)², the squared half chord of the corner circle 2 points in. √44 is
    // 6.633, so each end loses 5.367 and both together 10.734.
    EXPECT_NEAR(PageIndicatorView::roundedAvailableLength(40, inputs, strip), 40 - 10.734, 1e-3);
    // Far from the ends nothing is cut.
    EXPECT_NEAR(PageIndicatorView::roundedAvailableLength(40, inputs, strip.translated(200, 0)), 40, 1e-9);

    PageIndicatorView::Inputs outside = inputs;
    outside.sizeBarsInsideDockContainer = false;
    EXPECT_EQ(PageIndicatorView::roundedAvailableLength(40, outside, strip), 40);
    PageIndicatorView::Inputs noFrame = inputs;
    noFrame.dockFrame = QRectF();
    // An empty dock frame means that the position is not known, and the length is then left as
    // measured.
    EXPECT_EQ(PageIndicatorView::roundedAvailableLength(40, noFrame, strip), 40);
    // A fixed length (while magnifying) knows no position.
    PageIndicatorView::Inputs fixed = inputs;
    fixed.fixedAvailableLength = 48;
    // The fixed length wins over both the measured 40 and the rounding, although the strip's
    // rectangle is passed.
    EXPECT_EQ(PageIndicatorView::geometry(fixed, 40, strip).available, 48);
}

TEST(MagnificationAwarePageIndicator, is_the_icon_size_long_while_the_dock_magnifies_unpaused) {
    // The inputs keep plain pointers to the coordinator and the store. Both are declared before
    // the bar, so they are destroyed after the indicator that uses them.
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
    // Set after the frame, so the count covers just what follows. The indicator has to ask for a
    // repaint itself when magnifying starts, since nothing else in the test touches it.
    bar.setUpdateHook([&](const QRectF&) { ++repaints; });

    EXPECT_NEAR(indicator.geometry().available, 40 - 10.734, 1e-3);
    coordinator.state().setMagnifying(true);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(indicator.geometry().available, 48);
    // Pausing brings back the measured length with its rounding, even though the dock still counts
    // as magnifying.
    coordinator.state().setPaused(true);
    EXPECT_NEAR(indicator.geometry().available, 40 - 10.734, 1e-3);
}

TEST(MagnificationAwarePageIndicator, springs_the_thumb_to_a_new_page_and_then_stops_ticking) {
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    MagnificationAwarePageIndicator::Inputs inputs;
    inputs.count = 3;
    // The platform is passed here because the spring needs its scheduler; the test before does
    // without one.
    MagnificationAwarePageIndicator indicator(inputs, &desktop.platform());
    indicator.setFrame(QRectF(0, 0, 3, 40));
    EXPECT_NEAR(indicator.geometry().thumbOffset, 3, 1e-9);

    inputs.activeIndex = 2;
    // The new inputs give the spring a new target and leave its position alone: the thumb still
    // reads 3 and then travels to 25.6667. Setting the position at once would make it jump.
    indicator.setInputs(inputs);
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_NEAR(indicator.geometry().thumbOffset, 3, 1e-6); // still where it was
    desktop.advance(std::chrono::milliseconds(100));
    const double midway = indicator.geometry().thumbOffset;
    EXPECT_GT(midway, 3);
    EXPECT_LT(midway, 25.6667);
    desktop.advance(std::chrono::seconds(1));
    // Once settled the spring must also stop, or the dock would keep waking up for a thumb that no
    // longer moves.
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_NEAR(indicator.geometry().thumbOffset, 25.6667, 1e-3);
}

struct StripPixelCase {
    const char* name;
    platform::ColorScheme scheme;
    ProfileButtonMode mode;
    bool showsStrip;
};

class StripPixels : public ::testing::TestWithParam<StripPixelCase> {
protected:
    // The order matters: the manager is built from the desktop's platform, so the desktop has to
    // exist before it and outlive it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
};

// The profile button of a bottom dock, a full icon square, showing the second of three profiles: its strip runs
// down its trailing side (x 43 … 46), the thumb over y 17 … 31 of the track's 3 … 45.
TEST_P(StripPixels, the_profile_button_draws_a_faint_track_and_a_strong_thumb_in_the_schemes_colours) {
    const StripPixelCase& row = GetParam();
    // The cast is unchecked and relies on the simulated desktop providing a simulated appearance.
    // The scheme is set before the button is built and painted.
    static_cast<platform::sim::SimAppearance&>(desktop.platform().appearance()).setSystemColorScheme(row.scheme);
    // The display shows the second profile: the button's strip follows the display's profile.
    manager.setActiveProfileId(manager.createProfile(QStringLiteral("Work"), {}).id);
    manager.createProfile(QStringLiteral("Home"), {});
    DockProfileButton::Inputs in;
    in.profileManager = &manager;
    // Index 1 is the second enabled profile, the one just made active, which puts the thumb in the
    // middle third.
    in.activeProfile = manager.enabledProfiles().at(1);
    in.compactProfileButton = false;
    in.profileButtonMode = row.mode;
    in.showProfileButtonIndicator = true;
    in.cardRadius = 10;
    DockProfileButton button(desktop.platform(), in);
    // The sampled coordinates below hold for a square of 48: the track is 48 − 2 × 3 = 42, a thumb
    // 14, and the second one starts at 3 + 14 = 17.
    ASSERT_EQ(button.frame().size(), QSizeF(48, 48));

    QImage shot(48, 48, QImage::Format_ARGB32_Premultiplied);
    // Middle grey leaves room for the strip to be lighter as well as darker than what lies around
    // it.
    shot.fill(QColor(128, 128, 128));
    QPainter painter(&shot);
    button.paintTree(painter);
    painter.end();
    // The picture is written to the working directory for looking at; no check depends on it.
    shot.save(QStringLiteral("profile-button-strip-%1.png").arg(row.name));

    // Each against the card beside the strip on the same row.
    const auto contrast = [&](int y) {
        // x 44 lies in the strip and x 40 beside it. Taking the difference on one row cancels the
        // shade of the card itself.
        return shot.pixelColor(44, y).lightness() - shot.pixelColor(40, y).lightness();
    };
    // Row 24 is the middle of the thumb, row 8 is bare track above it.
    const int thumb = contrast(24), track = contrast(8);
    // In panel mode the strip is missing even though the indicator is switched on, so the two
    // columns must match exactly.
    if (!row.showsStrip) {
        EXPECT_EQ(thumb, 0);
        EXPECT_EQ(track, 0);
        return;
    }
    // Multiplying by the sign turns both schemes into "stands out by this much", so one set of
    // limits serves light and dark.
    const int sign = row.scheme == platform::ColorScheme::dark ? 1 : -1; // lighter in dark, darker in light
    EXPECT_GT(sign * thumb, 60);
    EXPECT_GT(sign * track, 0);
    EXPECT_LT(sign * track, 25);
    EXPECT_LT(sign * contrast(15), 25) << "the thumb begins at 17";
    EXPECT_GT(sign * contrast(18), 60);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, StripPixels,
    ::testing::Values(StripPixelCase{"Light", platform::ColorScheme::light, ProfileButtonMode::inline_, true},
                      StripPixelCase{"Dark", platform::ColorScheme::dark, ProfileButtonMode::inline_, true},
                      StripPixelCase{"PanelMode", platform::ColorScheme::light, ProfileButtonMode::panel, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
