/*
 * Checks the countdown timer's two surfaces against a fixed moment: the dock face, first as
 * computed content and then as painted pixels, and the panel with its buttons. Small builders make
 * running, paused and finished states relative to that moment, so no clock runs. Panel tests pass
 * callbacks that log their names, which shows what a click asks for without changing the state; a
 * later state reaches the panel through setState. Texts are compared in English, so the fixtures
 * set the default locale and put it back.
 */
#include "widgets/clocks/CountdownTimerDockView.h"
#include "widgets/clocks/CountdownTimerPanelContent.h"

#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusRing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace quayline {
namespace {

// States and views share this constant as their present, so remaining times come out the same
// whenever the tests run.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);

// Encodes a run by its end: duration is the full length and seconds what is left at now. A
// negative value puts the end in the past, as -3 does in the table, while the state still counts
// as running.
CountdownTimerState runningFor(double seconds, double duration) {
    CountdownTimerState state;
    state.duration = duration;
    state.endsAt = now.addMSecs(qint64(seconds * 1000));
    return state;
}
// A pause stores the remaining seconds themselves and no end, so the passing of time cannot shrink
// them.
CountdownTimerState pausedWith(double seconds, double duration) {
    CountdownTimerState state;
    state.duration = duration;
    state.pausedRemaining = seconds;
    return state;
}
// Sets finishedAt with no end and no paused rest. The length of 300 s stays, which lets the panel
// keep its 5-minute chip.
CountdownTimerState finished() {
    CountdownTimerState state;
    state.duration = 300;
    state.finishedAt = now.addSecs(-20);
    return state;
}

// m_previous is filled when the fixture is constructed, before SetUp replaces the default, so
// TearDown restores the locale found at the start.
class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// One expected face. An empty centre means that no centre text may be set, which is not the same
// as an empty string. For a run, progress is the share still left, from 1 down to 0; an idle timer
// with a length stands at 1.
struct FaceCase {
    const char* name;
    CountdownTimerState state;
    double defaultDuration;
    QSizeF size;
    bool isVertical;
    CountdownTimerDockView::Shape shape;
    bool details;
    std::optional<QString> centre;
    const char* symbol;
    double progress;
    const char* time;
    const char* status;
    const char* detailLabel;
};

class CountdownTimerFace : public EnglishLocale, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(CountdownTimerFace, shows_the_phase_in_the_slot_shape) {
    const FaceCase& c = GetParam();
    const CountdownTimerDockView view{c.state, c.defaultDuration, now, {c.size, c.isVertical}};
    const auto shown = view.content(QApplication::palette());
    EXPECT_EQ(shown.shape, c.shape);
    EXPECT_EQ(shown.showsDetails, c.details);
    EXPECT_EQ(shown.centreText, c.centre);
    EXPECT_EQ(shown.symbol, QString::fromLatin1(c.symbol));
    // The tolerance is for fractions such as 42.3 / 300 = 0.141, which have no exact binary form.
    EXPECT_NEAR(shown.ringProgress, c.progress, 1e-9);
    EXPECT_EQ(shown.timeText, QString::fromLatin1(c.time));
    EXPECT_EQ(shown.statusText, QString::fromLatin1(c.status));
    EXPECT_EQ(shown.detailLabel, QString::fromLatin1(c.detailLabel));
}

using Shape = CountdownTimerDockView::Shape;
// Remaining seconds round up, so 42.3 reads 0:43 while the ring keeps the exact 0.141. For 5400 s
// the compact centre drops the seconds and reads 1:30, hours and minutes, beside 1:30:00 in the
// full time text. At 3 s past the end both text and ring stop at zero, yet the status remains
// Running, because passing the end does not by itself finish the state.
INSTANTIATE_TEST_SUITE_P(
    Faces, CountdownTimerFace,
    ::testing::Values(
        FaceCase{"no_length_compact", {}, 0, {40, 40}, false, Shape::compact, false, std::nullopt, "timer", 0, "--:--",
                 "Pick a length", "Duration"},
        FaceCase{"no_length_wide_with_details", {}, 0, {120, 40}, false, Shape::wide, true, std::nullopt, "timer", 0,
                 "--:--", "Pick a length", "Duration"},
        FaceCase{"five_minutes_idle_compact", {}, 300, {40, 40}, false, Shape::compact, false, QStringLiteral("5:00"),
                 "play.fill", 1, "5:00", "Ready", "Duration"},
        FaceCase{"five_minutes_idle_wide", {}, 300, {100, 40}, false, Shape::wide, false, std::nullopt, "play.fill", 1,
                 "5:00", "Ready", "Duration"},
        FaceCase{"ninety_minutes_running_compact", runningFor(5400, 5400), 300, {40, 40}, false, Shape::compact, false,
                 QStringLiteral("1:30"), "timer", 1, "1:30:00", "Running", "Ends"},
        FaceCase{"half_run_tall_with_details", runningFor(150, 300), 300, {40, 110}, true, Shape::tall, true,
                 std::nullopt, "timer", 0.5, "2:30", "Running", "Ends"},
        FaceCase{"paused_compact", pausedWith(42.3, 300), 300, {44, 44}, false, Shape::compact, false,
                 QStringLiteral("0:43"), "pause.fill", 42.3 / 300, "0:43", "Paused", "Duration"},
        FaceCase{"finished_compact", finished(), 300, {44, 44}, false, Shape::compact, false, std::nullopt, "bell.fill",
                 1, "0:00", "Done", "Finished"},
        FaceCase{"past_end_never_negative", runningFor(-3, 300), 300, {120, 44}, false, Shape::wide, true, std::nullopt,
                 "timer", 0, "0:00", "Running", "Ends"}),
    [](const auto& info) { return std::string(info.param.name); });

// Paints into an image of twice the size in points with a matching pixel ratio, so the view draws
// in points while the areas given to countNear are in pixels: a 44-point face fills 88 pixels. The
// transparent fill matters, since unpainted pixels must fail the alpha test.
QImage render(const CountdownTimerDockView& view) {
    QImage image(view.layout.size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// Pixels near the colour (each channel within 40, opaque enough).
int countNear(const QImage& image, QColor colour, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Leaves out faint pixels and thinly covered edges, and keeps an alpha of zero out of
            // the division below.
            if (c.alpha() < 200) continue;
            const QColor straight = QColor::fromRgbF(c.redF() / c.alphaF(), c.greenF() / c.alphaF(), c.blueF() / c.alphaF());
            if (std::abs(straight.red() - colour.red()) < 40 && std::abs(straight.green() - colour.green()) < 40 &&
                std::abs(straight.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// The ring's colour shows each phase: full orange running from the top, green when finished; the idle ring is a
// faint orange that never reaches full opacity.
TEST_F(EnglishLocale, the_painted_ring_carries_the_phase_colour_and_fills_from_the_top) {
    const QRect right(44, 0, 44, 88); // the right half of the 88 × 88 pixels of a 44-point face at scale 2
    const QImage half = render({runningFor(150, 300), 300, now, {{44, 44}, false}});
    EXPECT_GT(countNear(half, focusOrange(), right), 200) << "the right half is filled first";
    // Stops 8 pixels short of the centre line at 44, so the end of the half arc at the bottom is
    // not counted.
    EXPECT_EQ(countNear(half, focusOrange(), QRect(0, 44, 36, 44)), 0) << "the lower left quarter is still track";
    const QImage done = render({finished(), 300, now, {{44, 44}, false}});
    EXPECT_GT(countNear(done, focusGreen(), done.rect()), 400);
    EXPECT_EQ(countNear(done, focusOrange(), done.rect()), 0);
    // At 35% the alpha is about 89 of 255, below the limit of 200, so no pixel of the idle ring
    // counts.
    const QImage idle = render({{}, 300, now, {{44, 44}, false}});
    EXPECT_EQ(countNear(idle, focusOrange(), idle.rect()), 0) << "35% orange, not the running colour";
    const QImage wide = render({runningFor(150, 300), 300, now, {{120, 44}, false}});
    // The image is 240 pixels wide. A ring as high as the face fits in the first 88, so columns
    // 110 to 239 must be free of its orange.
    EXPECT_EQ(countNear(wide, focusOrange(), QRect(110, 0, 130, 88)), 0) << "the ring sits at the leading end";
}

// Holds one panel at a time and the log of the actions it triggered. m_panel is declared last and
// so destroyed first, while the log and the callbacks still exist.
class CountdownTimerPanelTest : public EnglishLocale {
protected:
    // A second call in the same test destroys the earlier panel, so a reference to that one must
    // not be used afterwards. The log carries on.
    CountdownTimerPanelContent& panel(CountdownTimerState state, double defaultDuration) {
        m_panel = std::make_unique<CountdownTimerPanelContent>(std::move(state), defaultDuration, now, actions,
                                                               CountdownTimerPanelContent::Timers{});
        return *m_panel;
    }
    QStringList called;
    CountdownTimerPanelActions actions{[this] { called << QStringLiteral("toggle"); },
                                       [this] { called << QStringLiteral("reset"); },
                                       [this] { called << QStringLiteral("addMinute"); },
                                       [this](int minutes) { called << QStringLiteral("start %1").arg(minutes); }};

private:
    std::unique_ptr<CountdownTimerPanelContent> m_panel;
};

TEST_F(CountdownTimerPanelTest, without_a_length_only_the_presets_and_the_custom_start_can_start) {
    CountdownTimerPanelContent& shown = panel({}, 0);
    EXPECT_FALSE(shown.primaryButton()->isEnabled());
    EXPECT_FALSE(shown.resetButton()->isEnabled());
    EXPECT_FALSE(shown.addMinuteButton()->isEnabled());
    EXPECT_EQ(shown.primaryButton()->text(), QStringLiteral("Start"));
    EXPECT_EQ(shown.headerTitle(), QStringLiteral("0:00"));
    EXPECT_EQ(shown.headerSubtitle(), QStringLiteral("Ready"));
    ASSERT_EQ(shown.presetButtons().size(), 8);
    EXPECT_EQ(shown.presetButtons()[5]->text(), QStringLiteral("25 min"));
    // The click logs "start 25", but no new state comes back to the panel, so the custom minutes
    // stay at 1.
    shown.presetButtons()[5]->click();
    EXPECT_EQ(shown.customMinutesShown(), 1);
    shown.stepCustomMinutes(-1);
    EXPECT_EQ(shown.customMinutesShown(), 1) << "the stepper stops at 1";
    // Start passes on the minutes the stepper shows, hence "start 1" in the log.
    shown.startButton()->click();
    EXPECT_EQ(called, QStringList({QStringLiteral("start 25"), QStringLiteral("start 1")}));
}

TEST_F(CountdownTimerPanelTest, a_running_and_a_finished_run_offer_their_controls) {
    // The run's own 1500 s pick the 25-minute chip; the default of 300 s would give 5.
    CountdownTimerPanelContent& running = panel(runningFor(25 * 60, 25 * 60), 300);
    EXPECT_EQ(running.selectedPresetMinutes(), 25);
    // std::get throws if the button holds another kind of style, so this also checks which style
    // is in use.
    EXPECT_TRUE(std::get<FocusChipButtonStyle>(running.presetButtons()[5]->style()).isSelected);
    EXPECT_FALSE(std::get<FocusChipButtonStyle>(running.presetButtons()[4]->style()).isSelected);
    EXPECT_EQ(running.primaryButton()->text(), QStringLiteral("Pause"));
    EXPECT_EQ(std::get<FocusPanelButtonStyle>(running.primaryButton()->style()).tint, focusOrange());
    EXPECT_EQ(running.headerTitle(), QStringLiteral("25:00"));
    EXPECT_TRUE(running.headerSubtitle().startsWith(QStringLiteral("Ends ")));
    EXPECT_EQ(running.customMinutesShown(), 25);
    running.addMinuteButton()->click();
    running.primaryButton()->click();

    // The same panel takes the new state, and its stepper drops from 25 to 1, as 30 s are less
    // than a minute.
    running.setState(pausedWith(30, 30));
    EXPECT_EQ(running.primaryButton()->text(), QStringLiteral("Resume"));
    EXPECT_EQ(running.headerSubtitle(), QStringLiteral("Paused"));
    EXPECT_TRUE(running.addMinuteButton()->isEnabled());
    EXPECT_EQ(running.customMinutesShown(), 1) << "follows the length until the user steps it";

    running.setState(finished());
    EXPECT_EQ(running.headerTitle(), QStringLiteral("Time's up"));
    EXPECT_EQ(running.primaryButton()->text(), QStringLiteral("Done"));
    EXPECT_FALSE(running.addMinuteButton()->isEnabled());
    EXPECT_EQ(running.selectedPresetMinutes(), 5) << "a finished run keeps its chip";
    // Once finished, the primary button logs "reset", where the click during the run logged
    // "toggle".
    running.primaryButton()->click();
    EXPECT_EQ(called, QStringList({QStringLiteral("addMinute"), QStringLiteral("toggle"), QStringLiteral("reset")}));
}

// Lengths become whole minutes with a floor of 1: 30 s open at 1 and 600 s at 10. Each call builds
// a new panel, so its result is read before the next call.
TEST_F(CountdownTimerPanelTest, the_stepper_opens_at_the_length_in_whole_minutes_and_at_least_one) {
    EXPECT_EQ(panel({}, 30).customMinutesShown(), 1);
    EXPECT_EQ(panel({}, 600).customMinutesShown(), 10);
    EXPECT_FALSE(panel({}, 600).selectedPresetMinutes()) << "an idle timer selects no chip";
}

} // namespace
} // namespace quayline
