/*
 * Checks what the Pomodoro's views make of a given state, configuration and moment, with no
 * program or display server session driven from outside. Small builders turn seconds left into a
 * state relative to one fixed `now`, so the expected texts and ring angles don't depend on when
 * the tests run. The dock tile is checked twice: first through the values its `content` returns,
 * then by painting it into an image and counting pixels near the phase tints. The panel is built
 * with recording callbacks, and its texts, buttons and day row are read back. Expected texts are
 * English, so those tests share a fixture that sets the default locale.
 */
#include "widgets/clocks/PomodoroDockView.h"
#include "widgets/clocks/PomodoroPanelContent.h"

#include "core/SymbolCatalog.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/clocks/PomodoroSessionDots.h"
#include "widgets/clocks/PomodoroWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace quayline {
namespace {

// Running states end relative to this instant and the views are handed the same one, so the
// seconds left come out exactly as a test gave them.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);

// The end is stored as a moment, not a duration: 3725 seconds left becomes `now` plus 3,725,000
// ms. `pausedRemaining` keeps its default, which sets this state apart from a paused one.
PomodoroState running(PomodoroPhase phase, double secondsLeft, int completed = 0) {
    PomodoroState state;
    state.phase = phase;
    state.completedInCycle = completed;
    state.endsAt = now.addMSecs(qint64(secondsLeft * 1000));
    return state;
}
// The counterpart of `running`: the remainder is kept in seconds and `endsAt` stays at its
// default, so `now` plays no part in the time left.
PomodoroState paused(PomodoroPhase phase, double secondsLeft) {
    PomodoroState state;
    state.phase = phase;
    state.pausedRemaining = secondsLeft;
    return state;
}
// Minutes go in and seconds are stored: 25 becomes 1500. The break lengths keep the
// configuration's defaults.
PomodoroConfig withSessions(int sessions, double focusMinutes = 25) {
    PomodoroConfig config;
    config.sessions = sessions;
    config.focus = focusMinutes * 60;
    return config;
}

class PomodoroEnglishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // Initialised when the fixture is constructed, before `SetUp` runs, so it holds the default
    // locale from before the change and `TearDown` can put it back.
    QLocale m_previous;
};

// One slot and state with the face expected for it. An empty `centre` means no text inside the
// ring, and `dotSizeOverM` is a fraction of the slot's shorter side.
struct FaceCase {
    const char* name;
    PomodoroState state;
    PomodoroConfig config;
    QSizeF size;
    bool isVertical;
    PomodoroDockView::Shape shape;
    bool cycle;
    std::optional<QString> centre;
    const char* symbol;
    const char* time;
    const char* phase;
    double dotSizeOverM;
};

class PomodoroFace : public PomodoroEnglishLocale, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(PomodoroFace, arranges_the_ring_the_time_and_the_cycle_by_the_slot) {
    const FaceCase& c = GetParam();
    const PomodoroDockView view{c.state, c.config, now, {c.size, c.isVertical}};
    const auto shown = view.content(QApplication::palette());
    EXPECT_EQ(shown.shape, c.shape);
    EXPECT_EQ(shown.showsCycle, c.cycle);
    EXPECT_EQ(shown.centreText, c.centre);
    EXPECT_EQ(shown.symbol, QString::fromLatin1(c.symbol));
    EXPECT_EQ(shown.timeText, QString::fromLatin1(c.time));
    EXPECT_EQ(shown.phaseText, QString::fromLatin1(c.phase));
    // The shorter side sets the scale: a 110 by 40 slot at 0.08 expects dots of 3.2, and the same
    // height at 0.11 expects 4.4.
    EXPECT_NEAR(shown.dotSize, c.dotSizeOverM * std::min(c.size.width(), c.size.height()), 1e-9);
}

using Shape = PomodoroDockView::Shape;
// The cases sit on edges. A remainder of 61.2 s reads 1:02, as a started second counts whole. 3725
// s is 1 h 2 min 5 s: the full time reads 1:02:05 while the centre drops the seconds to 1:02. A
// width of 100 with five sessions shows no cycle, and 110 with six shows it with smaller dots.
INSTANTIATE_TEST_SUITE_P(
    Faces, PomodoroFace,
    ::testing::Values(
        FaceCase{"compact_ready", {}, withSessions(4), {40, 40}, false, Shape::compact, false, "25:00", "play.fill",
                 "25:00", "Focus", 0.11},
        FaceCase{"compact_paused", paused(PomodoroPhase::focus, 61.2), withSessions(4), {40, 40}, false,
                 Shape::compact, false, "1:02", "pause.fill", "1:02", "Focus", 0.11},
        FaceCase{"compact_running_over_an_hour", running(PomodoroPhase::focus, 3725), withSessions(4), {40, 40},
                 false, Shape::compact, false, "1:02", "", "1:02:05", "Focus", 0.11},
        FaceCase{"wide_without_the_cycle", running(PomodoroPhase::shortBreak, 100), withSessions(5), {100, 40},
                 false, Shape::wide, false, std::nullopt, "cup.and.saucer.fill", "1:40", "Short Break", 0.11},
        FaceCase{"wide_with_the_cycle", running(PomodoroPhase::longBreak, 100), withSessions(6), {110, 40}, false,
                 Shape::wide, true, std::nullopt, "leaf.fill", "1:40", "Long Break", 0.08},
        FaceCase{"tall_on_a_vertical_dock_uses_the_short_title", paused(PomodoroPhase::shortBreak, 30),
                 withSessions(4), {40, 70}, true, Shape::tall, false, std::nullopt, "pause.fill", "0:30", "Break",
                 0.11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PomodoroSessionDots, mark_completed_sessions_and_ring_the_one_in_progress) {
    PomodoroState first;
    const PomodoroSessionDots start{first, withSessions(4), 8};
    EXPECT_FALSE(start.isFilled(0));
    EXPECT_TRUE(start.hasBorder(0));
    // Four dots of 8 and three gaps of half a dot make 44.
    EXPECT_EQ(start.width(), 4 * 8 + 3 * 4);
    const PomodoroSessionDots longBreak{running(PomodoroPhase::longBreak, 60, 4), withSessions(4), 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(longBreak.isFilled(i)) << i;
        EXPECT_FALSE(longBreak.hasBorder(i)) << i;
    }
    // With four of four sessions completed the number stays at 4 and doesn't move on to 5.
    EXPECT_EQ(PomodoroWidget::sessionNumber(longBreak.state, longBreak.config), 4);
}

// The image has two pixels per logical unit, so the view paints in slot coordinates while the
// areas passed to `countNear` are in pixels: a 44 by 44 slot gives 88 by 88. The file lands in the
// working directory, and a failed save doesn't fail the test.
QImage render(const PomodoroDockView& view, const char* file) {
    QImage image(view.layout.size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    painter.end();
    image.save(QString::fromLatin1(file));
    return image;
}

// Pixels near the colour (each channel within 40, opaque enough).
int countNear(const QImage& image, QColor colour, const QRect& area) {
    // `bottom()` and `right()` are the last row and column inside the rectangle, hence `<=` in
    // both loops. The area has to lie within the image.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200) continue;
            const QColor straight =
                QColor::fromRgbF(c.redF() / c.alphaF(), c.greenF() / c.alphaF(), c.blueF() / c.alphaF());
            if (std::abs(straight.red() - colour.red()) < 40 && std::abs(straight.green() - colour.green()) < 40 &&
                std::abs(straight.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

const QColor red = pomodoroPhaseTint(PomodoroPhase::focus);
const QColor teal = pomodoroPhaseTint(PomodoroPhase::shortBreak);
const QColor blue = pomodoroPhaseTint(PomodoroPhase::longBreak);

// The three faces at the sizes of a dock slot, in pixels at scale 2, saved beside the test for a look.
TEST_F(PomodoroEnglishLocale, the_painted_faces_carry_the_phase_colour_where_each_arrangement_puts_it) {
    // 750 of 1500 seconds are left, so half the ring is coloured. The second area ends at x 35,
    // short of the middle at 44, which keeps the arc's lower end out of the zero count.
    const QImage compact = render({running(PomodoroPhase::focus, 750), withSessions(4), now, {{44, 44}, false}},
                                  "pomodoro-44x44.png");
    EXPECT_GT(countNear(compact, red, QRect(44, 0, 44, 88)), 200) << "half left: the right half of the ring";
    EXPECT_EQ(countNear(compact, red, QRect(0, 44, 36, 44)), 0) << "the lower left quarter is still track";

    const QImage ready = render({{}, withSessions(4), now, {{44, 44}, false}}, "pomodoro-44x44-ready.png");
    EXPECT_EQ(countNear(ready, red, QRect(0, 0, 88, 40)), 0) << "the ready ring is faint";
    EXPECT_GT(countNear(ready, red, QRect(0, 40, 88, 48)), 10) << "the play symbol in the full tint";

    // The image is 240 by 88 pixels. Dots stay in the focus red during a break, so red right of x
    // 150 and none left of it tells them from the teal ring and phase name.
    const QImage wide = render({running(PomodoroPhase::shortBreak, 150, 2), withSessions(4), now, {{120, 44}, false}},
                               "pomodoro-120x44.png");
    EXPECT_GT(countNear(wide, teal, QRect(0, 0, 84, 88)), 200) << "the ring at the leading end";
    EXPECT_GT(countNear(wide, teal, QRect(88, 0, 60, 88)), 10) << "the phase name in the tint";
    EXPECT_GT(countNear(wide, red, QRect(150, 0, 90, 88)), 20) << "two completed sessions in the dots";
    EXPECT_EQ(countNear(wide, red, QRect(0, 0, 150, 88)), 0);

    const QImage tall = render({running(PomodoroPhase::longBreak, 300, 4), withSessions(4), now, {{44, 120}, true}},
                               "pomodoro-44x120.png");
    EXPECT_GT(countNear(tall, blue, QRect(0, 0, 88, 90)), 200) << "the ring on top";
    EXPECT_GT(countNear(tall, red, QRect(0, 180, 88, 60)), 40) << "four full dots at the bottom";
    EXPECT_EQ(countNear(tall, red, QRect(0, 0, 88, 150)), 0);
}

class PomodoroPanelTest : public PomodoroEnglishLocale {
protected:
    // Each call replaces the panel held by the fixture, so a reference from an earlier call must
    // not be used after the next one.
    PomodoroPanelContent& panel(PomodoroState state, PomodoroConfig config = withSessions(4)) {
        m_panel = std::make_unique<PomodoroPanelContent>(std::move(state), config, now, actions,
                                                         PomodoroPanelContent::Timers{});
        return *m_panel;
    }
    // Records the callbacks in the order they ran, so a test can check both which button acted and
    // the sequence.
    QStringList called;
    PomodoroPanelActions actions{[this] { called << QStringLiteral("toggle"); },
                                 [this] { called << QStringLiteral("skip"); },
                                 [this] { called << QStringLiteral("reset"); }};

private:
    std::unique_ptr<PomodoroPanelContent> m_panel;
};

TEST_F(PomodoroPanelTest, a_fresh_instance_offers_start_and_skip_but_nothing_to_reset) {
    PomodoroPanelContent& shown = panel({});
    EXPECT_EQ(shown.sessionText(), QStringLiteral("Session 1 of 4"));
    EXPECT_EQ(shown.timeText(), QStringLiteral("25:00"));
    EXPECT_EQ(shown.statusText(), QStringLiteral("Ready"));
    EXPECT_FALSE(shown.resetButton()->isEnabled());
    EXPECT_TRUE(shown.skipButton()->isEnabled());
    EXPECT_EQ(shown.primaryButton()->text(), QStringLiteral("Start"));
    shown.primaryButton()->click();
    shown.skipButton()->click();
    EXPECT_EQ(called, QStringList({QStringLiteral("toggle"), QStringLiteral("skip")}));

    // The same panel takes the new state, so this also checks that existing buttons change their
    // text, tint and enabled state in place.
    shown.setState(running(PomodoroPhase::focus, 600));
    EXPECT_TRUE(shown.resetButton()->isEnabled());
    EXPECT_EQ(shown.primaryButton()->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(shown.statusText().startsWith(QStringLiteral("Ends ")));
    EXPECT_EQ(std::get<FocusPanelButtonStyle>(shown.primaryButton()->style()).tint, red);
    shown.resetButton()->click();
    EXPECT_EQ(called.last(), QStringLiteral("reset"));

    shown.setState(paused(PomodoroPhase::shortBreak, 30));
    EXPECT_EQ(shown.statusText(), QStringLiteral("Paused"));
    EXPECT_EQ(std::get<FocusPanelButtonStyle>(shown.skipButton()->style()).tint, teal) << "the full tint while paused";
}

TEST_F(PomodoroPanelTest, the_long_break_shows_the_last_session_of_the_cycle) {
    EXPECT_EQ(panel(running(PomodoroPhase::longBreak, 60, 4)).sessionText(), QStringLiteral("Session 4 of 4"));
    EXPECT_TRUE(panel(running(PomodoroPhase::shortBreak, 60, 1)).resetButton()->isEnabled());
}

// Minutes are the count times the configured focus length: 3 × 25 = 75, and 3 × 30 = 90 for the
// same state. A count stored under another day's key reads as 0, though `completedToday` still
// holds 3.
TEST_F(PomodoroPanelTest, the_day_row_counts_only_todays_sessions_at_the_configured_length) {
    PomodoroState today;
    today.countDay = dayKeyString(now);
    today.completedToday = 3;
    EXPECT_EQ(panel(today).todayCount(), 3);
    EXPECT_EQ(panel(today).todayMinutes(), 75);
    EXPECT_EQ(panel(today, withSessions(4, 30)).todayMinutes(), 90) << "derived from the length, not measured";
    PomodoroState yesterday = today;
    yesterday.countDay = dayKeyString(now.addDays(-1));
    EXPECT_EQ(panel(yesterday).todayCount(), 0);
    EXPECT_EQ(panel(yesterday).todayMinutes(), 0);
}

TEST_F(PomodoroPanelTest, a_fixed_date_draws_the_panel_as_of_that_moment) {
    PomodoroPanelContent& shown = panel(running(PomodoroPhase::focus, 90));
    EXPECT_EQ(shown.date(), now);
    EXPECT_EQ(shown.timeText(), QStringLiteral("1:30"));
    // The panel is never shown, so it gets its size here before it is grabbed.
    shown.resize(shown.sizeHint());
    const QImage image = shown.grab().toImage();
    EXPECT_GT(countNear(image, red, image.rect()), 100) << "the ring and the header in the focus tint";
}

TEST(PomodoroSymbols, resolve_in_the_symbol_catalogue) {
    // A symbol name is a plain string that the compiler can't check against the catalogue, so each
    // phase's name is looked up here, and the widget's own after the loop.
    for (const PomodoroPhase phase : {PomodoroPhase::focus, PomodoroPhase::shortBreak, PomodoroPhase::longBreak})
        EXPECT_TRUE(SymbolCatalog::has(pomodoroPhaseSymbolName(phase))) << rawValue(phase).toStdString();
    EXPECT_TRUE(SymbolCatalog::has(PomodoroWidget().symbol()));
}

} // namespace
} // namespace quayline
