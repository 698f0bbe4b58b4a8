/*
 * Checks that widget faces do periodic work only while they can be seen. A WidgetVisibilityView
 * combines its window's exposure with flags for scrolling, the dock and the screen, and
 * WidgetTimeline and WidgetTickModifier start and stop by what it reports. Intervals pass in
 * virtual time through scheduler.advance(), but the windows are real QWindow objects, so tests
 * wait with waitUntil() for exposure to change. The clock and the scheduler share one VirtualTime,
 * so advancing the scheduler also moves the wall time that dates are taken from.
 */
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include "TestWidgetModule.h"
#include "support/WaitUntil.h"

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimeZone>
#include <QWindow>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class WidgetRefreshTest : public ::testing::Test {
protected:
    WidgetRefreshTest() {
        scheduler.takeControl();
        // Starts between two whole minutes, so that a date rounded down to the minute grid,
        // 10:15:00, can be told from the unrounded 10:15:42.
        time->setWallNow(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 42), Qt::UTC));
    }

    // A window the offscreen platform has mapped and exposed.
    void show(QWindow& window) {
        window.resize(40, 40);
        window.show();
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    }
    void hide(QWindow& window) {
        window.hide();
        ASSERT_TRUE(test::waitUntil([&] { return !window.isExposed(); }));
        QCoreApplication::processEvents(); // the queued look after the hide
    }
    // A face that sees its window.
    void showFace(BuiltInWidgetFace& face) {
        show(window);
        face.visibility().attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    }
    QString wall() const { return clock.wallNow().time().toString("hh:mm:ss"); }

    // Must stay above the clock and the scheduler: members are initialised in the order declared,
    // and both take this pointer.
    std::shared_ptr<platform::sim::VirtualTime> time = std::make_shared<platform::sim::VirtualTime>();
    platform::sim::VirtualClock clock{time};
    platform::sim::VirtualScheduler scheduler{time};
    QWindow window;
};

TEST_F(WidgetRefreshTest, visibility_reports_its_first_state_then_only_changes_of_any_input) {
    WidgetVisibilityView view;
    QSignalSpy reports(&view, &WidgetVisibilityView::visibilityChanged);
    show(window);

    view.attach(&window);
    ASSERT_EQ(reports.count(), 1);
    // takeFirst() also empties the spy, so the next count starts from zero.
    EXPECT_TRUE(reports.takeFirst().at(0).toBool());

    view.setOnScreen(true);
    view.attach(&window);
    EXPECT_EQ(reports.count(), 0) << "an unchanged state is reported once";

    // Six calls give four reports. Scrolling out and back gives false and true, and hiding the
    // dock gives false. Leaving the screen and showing the dock again change nothing, as another
    // input still hides the view each time. The last call clears the last obstacle and gives true.
    view.setScrolledOut(true);
    view.setScrolledOut(false);
    view.setDockAutoHidden(true);
    view.setOnScreen(false);
    view.setDockAutoHidden(false);
    view.setOnScreen(true);
    QList<bool> seen;
    for (const auto& report : reports)
        seen << report.at(0).toBool();
    EXPECT_EQ(seen, QList<bool>({false, true, false, true}));
    reports.clear();

    hide(window);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_FALSE(reports.takeFirst().at(0).toBool()) << "an unmapped window hides its widgets";

    view.attach(nullptr);
    show(window);
    // Gives a queued notification the chance to arrive before the count of zero is trusted.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.count(), 0) << "leaving the window drops the watch and reports nothing";

    // Never shown, so its state equals the last report, false, and attaching to it is silent. The
    // first window is exposed again by now, so going back to it reports true.
    QWindow other;
    view.attach(&other);
    EXPECT_EQ(reports.count(), 0) << "a hidden window reports only when it differs from the last report";
    view.attach(&window);
    EXPECT_EQ(reports.count(), 1);
}

TEST_F(WidgetRefreshTest, a_timeline_draws_on_the_grid_while_visible_and_holds_its_date_while_hidden) {
    BlankWidgetFace face;
    WidgetTimeline timeline(60, face.visibility(), clock, scheduler);
    QStringList drawn;
    QObject::connect(&timeline, &WidgetTimeline::dateChanged,
                     [&](const QDateTime& date) { drawn << date.time().toString("hh:mm:ss"); });
    EXPECT_TRUE(timeline.schedule().paused) << "a face starts hidden";

    showFace(face);
    // 18 seconds lead from 10:15:42 to the next grid point, 10:16:00, and the following 60 to
    // 10:17:00. The first date, 10:15:00, comes from showing the face, rounded down.
    scheduler.advance(18s);
    scheduler.advance(60s);
    EXPECT_EQ(drawn, QStringList({"10:15:00", "10:16:00", "10:17:00"}));

    hide(window);
    EXPECT_TRUE(timeline.schedule().paused);
    scheduler.advance(10min);
    EXPECT_EQ(drawn.size(), 3) << "nothing is redrawn while hidden";
    EXPECT_EQ(timeline.date().time().toString("hh:mm:ss"), "10:17:00");
    EXPECT_FALSE(scheduler.nextDueTime()) << "and nothing is scheduled";

    show(window);
    ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    EXPECT_EQ(wall(), "10:27:00");
    scheduler.advance(60s);
    // mid(3) skips the dates drawn before the window was hidden. The nine grid points missed
    // meanwhile, 10:18 to 10:26, are not made up for: the date jumps straight to 10:27:00.
    EXPECT_EQ(drawn.mid(3), QStringList({"10:27:00", "10:28:00"}));
}

TEST_F(WidgetRefreshTest, a_face_timeline_asks_its_face_to_repaint_at_each_new_date_only) {
    auto face = std::make_unique<BlankWidgetFace>();
    WidgetTimeline* timeline = widgetTimeline(*face, clock, scheduler, 60);
    QSignalSpy repaints(face.get(), &BuiltInWidgetFace::repaintRequested);
    // A paused schedule keeps its start as it is, which is why the seconds are still 42 and not
    // rounded down to the grid.
    EXPECT_EQ(timeline->date().time().toString("hh:mm:ss"), "10:15:42") << "drawn once at its start while hidden";

    showFace(*face);
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(timeline->date().time().toString("hh:mm:ss"), "10:15:00");
    // Reaches 10:15:59, one second short of the grid point that the next advance meets.
    scheduler.advance(17s);
    EXPECT_EQ(repaints.count(), 1) << "nothing between grid points";
    scheduler.advance(1s);
    EXPECT_EQ(repaints.count(), 2);
    // The timeline belongs to the face, so its pointer must not be used after this.
    face.reset();
    EXPECT_FALSE(scheduler.nextDueTime()) << "the timeline went with its face";
}

TEST(WidgetPeriodicSchedule, rounds_down_to_the_grid_from_2001_and_pauses_on_the_start) {
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 15, 42, 500), Qt::UTC);
    QStringList minutes;
    for (const QDateTime& entry : WidgetPeriodicSchedule{60, false}.entries(start, 3))
        minutes << entry.time().toString("hh:mm:ss.zzz");
    EXPECT_EQ(minutes, QStringList({"10:15:00.000", "10:16:00.000", "10:17:00.000"}));
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // Seven seconds don't divide a minute evenly, so this shows that the grid is counted from the
    // start of 2001 and not from the current minute.
    const WidgetPeriodicSchedule sevens{7, false};
    EXPECT_EQ(reference.secsTo(sevens.firstEntry(start)) % 7, 0);
    EXPECT_LE(sevens.firstEntry(start), start);
    const WidgetPeriodicSchedule paused{60, true};
    // Three entries are asked for, but a paused schedule has just the one, the start with its half
    // second intact.
    EXPECT_EQ(paused.entries(start, 3), std::vector<QDateTime>({start}));
    const WidgetPeriodicSchedule zero{0, false};
    EXPECT_EQ(zero.effectiveInterval(), WidgetPeriodicSchedule::minimumInterval);
}

TEST_F(WidgetRefreshTest, a_tick_runs_at_once_when_shown_waits_the_interval_after_each_run_and_stops_when_hidden) {
    BlankWidgetFace face;
    QStringList runs;
    // Two seconds of work every second: a run about every three seconds.
    new WidgetTickModifier(
        1,
        [&](std::function<void()> done) {
            // A run ends only when done is called, two seconds later, and the interval of one
            // second is counted from there. The first run at 10:15:47 is done at :49, so the next
            // starts at :50.
            runs << wall();
            scheduler.scheduleAfter(2s, done);
        },
        face.visibility(), clock, scheduler, &face);
    scheduler.advance(5s);
    EXPECT_TRUE(runs.isEmpty()) << "a face starts hidden";

    showFace(face);
    scheduler.advance(7s);
    EXPECT_EQ(runs, QStringList({"10:15:47", "10:15:50", "10:15:53"}));

    // The advance above ended at 10:15:54, in the middle of the third run. Its done arrives at
    // :55, while the face is hidden, and must not lead to a fourth run.
    hide(window);
    scheduler.advance(30s);
    EXPECT_EQ(runs.size(), 3) << "a hidden face does no periodic work";

    show(window);
    // Waiting here doesn't move virtual time, so the run is stamped 10:16:24, which is 10:15:54
    // plus the 30 hidden seconds.
    ASSERT_TRUE(test::waitUntil([&] { return runs.size() == 4; }));
    EXPECT_EQ(runs.last(), "10:16:24") << "runs at once when it shows again";
}

TEST_F(WidgetRefreshTest, a_face_tick_dies_with_its_face_and_a_tiny_interval_is_no_busy_loop) {
    auto face = std::make_unique<BlankWidgetFace>();
    int runs = 0;
    widgetTick(*face, clock, scheduler, 0, [&] { ++runs; });
    showFace(*face);
    EXPECT_EQ(runs, 1);
    scheduler.advance(1s);
    // The interval of 0 is raised to the minimum. One run on showing plus those that fit in a
    // second make 11, the number that must still stand after the face is gone.
    EXPECT_EQ(runs, 1 + int(1 / WidgetTickModifier::minimumInterval));
    face.reset();
    scheduler.advance(1s);
    EXPECT_EQ(runs, 11);
}

} // namespace
} // namespace quayline
