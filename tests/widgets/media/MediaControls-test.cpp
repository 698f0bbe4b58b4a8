/*
 * Checks the media progress bar, the transport button and the skip button against a fake service
 * that records seeks. Most tests send pointer events or taps straight to the control and read its
 * state back. The bar and the skip button take their time from the simulated desktop's scheduler,
 * so the tests advance it by exact steps; the transport button is given no scheduler and is waited
 * for in real time. The last test sends real mouse clicks through a host widget.
 */
#include "FakeMediaService.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/BuiltInWidgetFaceHost.h"
#include "widgets/media/AnimatedSkipButton.h"
#include "widgets/media/MediaButtonStyle.h"
#include "widgets/media/MediaControlButton.h"
#include "widgets/media/MediaProgressBar.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Type = BuiltInWidgetFaceEvent::Type;

// Builds a pointer event as a control would get it: no button is held any more on release. The
// default y of 5 is the middle of the bar's 10 point height.
BuiltInWidgetFaceEvent at(Type type, double x, double y = 5) {
    BuiltInWidgetFaceEvent event;
    event.type = type;
    event.position = QPointF(x, y);
    event.buttons = type == Type::release ? Qt::NoButton : Qt::LeftButton;
    return event;
}

// Paints into an image that is thrown away. The bar isn't told its size when it is built, so it
// needs one paint before pointer positions can be turned into times.
void paintOnce(BuiltInWidgetFace& face, QSizeF size) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    face.paint(painter, size);
}

class MediaControlsTest : public ::testing::Test {
protected:
    // The title is the same each time, so the tests differ in duration and rate alone. A rate of 0
    // is a paused track.
    MediaInfo track(double duration, double rate) {
        MediaInfo media;
        media.title = QStringLiteral("Song");
        media.duration = duration;
        media.playbackRate = rate;
        return media;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    FakeMediaService service;
};

// Press, moves and release are x positions in points, while the expected seek and the shown
// position are in seconds.
struct DragCase {
    const char* name;
    double duration;
    double press;
    std::vector<double> moves;
    double release;
    double expectedSeek;
    std::optional<double> shownWhileDragging; // the position drawn after the last move, when dragging
};

class MediaProgressBarDrag : public MediaControlsTest, public ::testing::WithParamInterface<DragCase> {};

// The bar is 200 points wide.
TEST_P(MediaProgressBarDrag, seeks_where_the_pointer_lets_go_and_shows_a_drag_only_past_two_points) {
    const DragCase& row = GetParam();
    service.setMedia(track(row.duration, 0));
    // With no drag under way the bar must go on showing the service's position, so 10 is what the
    // cases without a shown position expect.
    service.position = 10;
    MediaProgressBar bar(service, desktop.platform().scheduler());
    paintOnce(bar, {200, 30});
    bar.handleEvent(at(Type::press, row.press));
    for (const double x : row.moves)
        bar.handleEvent(at(Type::move, x));
    EXPECT_EQ(bar.isDragging(), row.shownWhileDragging.has_value());
    EXPECT_DOUBLE_EQ(bar.position(), row.shownWhileDragging.value_or(10));
    bar.handleEvent(at(Type::release, row.release));
    // A single seek, sent on release: the moves before it change what is drawn but never reach the
    // service.
    ASSERT_EQ(service.seeks.size(), 1);
    EXPECT_DOUBLE_EQ(service.seeks[0], row.expectedSeek);
    EXPECT_FALSE(bar.isDragging());
}

// A position maps to x / 200 × duration, so 50 on a 100 s track is 25 s. Moving from 50 to 52 or
// 48 is exactly two points and no drag, yet the release still seeks to 26 s; 53 is three points
// away and starts one. Releases at 260 and -50 are held to the ends, 100 and 0 s. With no duration
// the result is 0.
INSTANTIATE_TEST_SUITE_P(Cases, MediaProgressBarDrag,
                         ::testing::Values(DragCase{"click_seeks_to_the_point", 100, 50, {}, 50, 25, std::nullopt},
                                           DragCase{"two_points_is_no_drag", 100, 50, {52, 48}, 52, 26, std::nullopt},
                                           DragCase{"a_drag_shows_its_position", 100, 50, {53, 100}, 100, 50, 50},
                                           DragCase{"beyond_the_end_clamps", 100, 150, {250}, 260, 100, 100},
                                           DragCase{"before_the_start_clamps", 100, 20, {-40}, -50, 0, 0},
                                           DragCase{"no_duration_seeks_to_zero", 0, 120, {}, 120, 0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaControlsTest, the_bar_shows_progress_and_times_and_redraws_only_while_playing) {
    service.setMedia(track(0, 0));
    MediaProgressBar empty(service, desktop.platform().scheduler());
    EXPECT_EQ(empty.progress(), 0) << "no duration: an empty fill";

    service.setMedia(track(200, 0));
    // The position equals the duration: progress is full, 200 s reads as 3:20 and nothing remains.
    service.position = 200;
    MediaProgressBar bar(service, desktop.platform().scheduler(), {.showRemainingTime = true});
    EXPECT_EQ(bar.progress(), 1);
    EXPECT_EQ(bar.elapsedText(), "3:20");
    EXPECT_EQ(bar.endText(), "-0:00");

    int repaints = 0;
    QObject::connect(&bar, &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    desktop.advance(1s);
    EXPECT_FALSE(bar.isRefreshing());
    EXPECT_EQ(repaints, 0) << "a paused item is not redrawn on a timer";
    service.setMedia(track(200, 1));
    // Setting the media may itself ask for a repaint, so the count starts again here and covers
    // just the timer.
    repaints = 0;
    desktop.advance(1s);
    EXPECT_TRUE(bar.isRefreshing());
    EXPECT_EQ(repaints, 4) << "every 0.25 s while playing";
    // Pausing has to stop the timer that playing started, which is a different case from never
    // having started it.
    service.setMedia(track(200, 0));
    repaints = 0;
    desktop.advance(1s);
    EXPECT_EQ(repaints, 0);
}

TEST_F(MediaControlsTest, the_fill_covers_the_played_share_of_the_track) {
    service.setMedia(track(100, 0));
    service.position = 50;
    MediaProgressBar bar(service, desktop.platform().scheduler());
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.paint(painter, QSizeF(200, 30));
    // The painting is finished before the pixels are read.
    painter.end();
    // Half of the track has been played, so the fill ends at x = 100 and the samples at 50 and 150
    // lie well inside each part. A bar 6 points high, centred in 10, covers y from 2 to 8, which
    // leaves row 0 empty.
    const QColor played = image.pixelColor(50, 5);
    const QColor ahead = image.pixelColor(150, 5);
    EXPECT_EQ(played.alpha(), 255) << "the fill is drawn in the full primary colour";
    EXPECT_EQ(played.rgb(), MediaButtonStyle::primaryColour().rgb());
    EXPECT_NEAR(ahead.alphaF(), 0.45, 0.02) << "the rest of the track is the faint grey";
    EXPECT_EQ(image.pixelColor(100, 0).alpha(), 0) << "a resting bar is 6 points high, centred in its 10";
}

TEST_F(MediaControlsTest, a_transport_button_bounces_on_a_new_trigger_but_not_without_animations) {
    MediaControlButton button({.systemName = QStringLiteral("play.fill"), .isPrimary = false});
    EXPECT_EQ(button.frameSize(), QSizeF(24, 28));
    // A change of the trigger value starts the bounce. The scale has to rise above 1 and then
    // settle back, so the two waits can't be swapped.
    button.setTrigger(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.bounceScale() > 1.01; }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(button.bounceScale() - 1.0) < 0.001; }, 3000));

    // This speed setting turns the animations off. The trigger then changes back to false, which
    // would otherwise bounce again, and the scale must be 1 at once.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    button.setTrigger(false);
    EXPECT_EQ(button.bounceScale(), 1.0);
}

TEST_F(MediaControlsTest, skip_taps_run_the_action_each_time_and_settle_back_to_full_size) {
    int actions = 0;
    AnimatedSkipButton skip({.action = [&] { ++actions; }}, desktop.platform().scheduler());
    const QString before = skip.glyphIdentity(0);
    // The second tap comes 10 ms into the first animation and restarts it. At 30 ms the button is
    // shrunk to 0.85 by the second tap's run, and 200 ms later it is back at full size with
    // nothing left running.
    skip.tap();
    desktop.advance(10ms);
    skip.tap();
    EXPECT_EQ(actions, 2) << "the action does not wait for the animation";
    EXPECT_NE(skip.glyphIdentity(0), before);
    desktop.advance(20ms);
    EXPECT_EQ(skip.phase(), 1) << "the first tap's animation was cancelled";
    EXPECT_EQ(skip.scaleTarget(), 0.85);
    desktop.advance(200ms);
    EXPECT_EQ(skip.scaleTarget(), 1.0);
    EXPECT_FALSE(skip.isAnimating());
}

TEST_F(MediaControlsTest, without_animations_the_skip_glyphs_swap_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    int actions = 0;
    AnimatedSkipButton skip({.direction = AnimatedSkipButton::SkipDirection::backward, .action = [&] { ++actions; }},
                            desktop.platform().scheduler());
    skip.tap();
    EXPECT_EQ(actions, 1);
    // The glyph still moves on to phase 1 through the scheduler, so time has to be advanced; what
    // is missing is the slide between glyphs.
    desktop.advance(20ms);
    EXPECT_EQ(skip.phase(), 1);
    EXPECT_EQ(skip.transition(), 1.0) << "no slide";
    EXPECT_TRUE(skip.glyphIdentity(1).endsWith("-1-1"));
}

TEST_F(MediaControlsTest, buttons_hosted_in_a_panel_take_clicks_through_the_host) {
    int plays = 0;
    // The host takes ownership of the button, which is why the test later reaches it through
    // host.face().
    BuiltInWidgetFaceHost host(
        std::make_unique<MediaControlButton>(MediaControlButton::Inputs{
            .systemName = QStringLiteral("play.fill"), .isPrimary = true, .action = [&] { ++plays; }}),
        QSize(36, 36));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(18, 18));
    EXPECT_EQ(plays, 1);
    // The 32 × 28 frame is centred in the 36 × 36 host and covers x from 2 to 34 and y from 4 to
    // 32. The point (1, 1) is inside the widget but outside the button, while (18, 18) is its
    // centre.
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(plays, 1) << "outside the 32 × 28 frame";
    auto& button = static_cast<MediaControlButton&>(host.face());
    EXPECT_EQ(button.frameSize(), QSizeF(32, 28));
}

} // namespace
} // namespace quayline
