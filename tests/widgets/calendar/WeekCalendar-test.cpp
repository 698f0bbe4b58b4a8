/*
 * Tests the week calendar from its date arithmetic up to the finished widget, around Wednesday 11
 * March 2026. The static helpers of WeekCalendarView are checked first, then its face is laid out
 * and painted for a table of slots, with layout rectangles and pixels compared. WeekAgendaPanel is
 * tested for grouping, scrolling and its messages. The last test taps the widget on a simulated
 * desktop and reads its tooltip, whose count comes from events cached under the widget's instance
 * id.
 */
#include "widgets/calendar/WeekCalendarWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/calendar/WeekAgendaPanel.h"
#include "widgets/calendar/WeekCalendarView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

const QDate wednesday(2026, 3, 11);
// Has no explicit zone, so it is in local time, as are the times made by at() and by startOfDay()
// without an argument. They have to agree, because days are compared by their local midnight.
const QDateTime noon(wednesday, QTime(12, 0));

// The id is also the title. The all-day flag is set apart from the times, so a caller who wants a
// real all-day event must pass midnight to midnight as well.
CalendarFamilyEvent event(const QString& id, const QDateTime& start, const QDateTime& end,
                          const QColor& colour = QColor(255, 0, 0), bool allDay = false) {
    CalendarFamilyEvent made;
    made.id = id;
    made.title = id;
    made.start = start;
    made.end = end;
    made.color = colour;
    made.isAllDay = allDay;
    return made;
}

// A local time counted from that Wednesday: at(1, 1) is Thursday 12 March at 01:00, and at(-1, 9)
// is Tuesday at 09:00.
QDateTime at(int dayOffset, int hour, int minute = 0) {
    return QDateTime(wednesday.addDays(dayOffset), QTime(hour, minute));
}

// The locale decides on which day a week starts and is global to the process. The destructor
// resets it to the system's, which also happens when an assertion ends a test early.
class WeekTest : public ::testing::Test {
protected:
    void setLocale(QLocale::Language language, QLocale::Territory territory) {
        QLocale::setDefault(QLocale(language, territory));
    }
    ~WeekTest() override { QLocale::setDefault(QLocale::system()); }
};

// The same Wednesday lies in two different weeks: Monday 9 March onwards in Germany, and Sunday 8
// to Saturday 14 March in the United States. Each day is given as its midnight.
TEST_F(WeekTest, the_week_starts_on_the_locales_first_day) {
    setLocale(QLocale::German, QLocale::Germany); // Monday first
    QList<QDateTime> days = WeekCalendarView::weekDays(noon);
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.front().date(), QDate(2026, 3, 9));
    EXPECT_EQ(days.front().time(), QTime(0, 0));
    setLocale(QLocale::English, QLocale::UnitedStates); // Sunday first
    days = WeekCalendarView::weekDays(noon);
    EXPECT_EQ(days.front().date(), QDate(2026, 3, 8));
    EXPECT_EQ(days.back().date(), QDate(2026, 3, 14));
}

TEST_F(WeekTest, events_fall_on_the_days_they_touch) {
    const QDateTime today = wednesday.startOfDay();
    const QDateTime tomorrow = wednesday.addDays(1).startOfDay();
    const CalendarFamilyEvent overnight = event("o", at(0, 23), at(1, 1));
    EXPECT_TRUE(WeekCalendarView::fallsOn(overnight, today));
    EXPECT_TRUE(WeekCalendarView::fallsOn(overnight, tomorrow));
    // The end is exclusive: an event from 22:00 to midnight does not touch the following day.
    const CalendarFamilyEvent toMidnight = event("m", at(0, 22), tomorrow);
    EXPECT_FALSE(WeekCalendarView::fallsOn(toMidnight, tomorrow));
    // An event without length needs its own rule, because with an exclusive end it would overlap
    // no day at all. It belongs to the day on which it starts, here Thursday and not Wednesday.
    const CalendarFamilyEvent zeroAtMidnight = event("z", tomorrow, tomorrow);
    EXPECT_TRUE(WeekCalendarView::fallsOn(zeroAtMidnight, tomorrow));
    EXPECT_FALSE(WeekCalendarView::fallsOn(zeroAtMidnight, today));
}

TEST_F(WeekTest, a_day_shows_up_to_three_distinct_colours_in_event_order) {
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(128, 128, 128);
    const QList<CalendarFamilyEvent> events{event("1", at(0, 8), at(0, 9), red), event("2", at(0, 9), at(0, 10), red),
                                            event("3", at(0, 10), at(0, 11), green),
                                            event("4", at(0, 11), at(0, 12), blue),
                                            event("5", at(0, 12), at(0, 13), grey)};
    // The second red event adds nothing, and grey is dropped as the fourth distinct colour.
    EXPECT_EQ(WeekCalendarView::dayColors(events, wednesday.startOfDay()), QList<QColor>({red, green, blue}));
}

struct WeekFaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    WeekCalendarView::Kind kind;
    int dotsPerDay; // the most any day shows
};

class WeekFaceTable : public WeekTest, public ::testing::WithParamInterface<WeekFaceCase> {};

TEST_P(WeekFaceTable, draws_the_week_in_the_slot_with_today_circled_and_past_days_faded) {
    const WeekFaceCase& c = GetParam();
    setLocale(QLocale::English, QLocale::UnitedStates);
    // All three events are on Wednesday and differ in colour, so today is the day with the most
    // dots, and that number shows how many the slot has room for.
    const QList<CalendarFamilyEvent> events{event("1", at(0, 8), at(0, 9), QColor(0, 200, 0)),
                                            event("2", at(0, 9), at(0, 10), QColor(0, 0, 200)),
                                            event("3", at(0, 10), at(0, 11), QColor(200, 0, 200))};
    const WeekCalendarView view{c.size, c.isVertical, {events, CalendarFamilyAccess::granted, true}, noon};
    const WeekCalendarView::Layout parts = view.layout();
    EXPECT_EQ(parts.kind, c.kind);
    // Half a point of leeway on each side, so that rounding in the layout does not count as
    // leaving the slot.
    const QRectF slot = QRectF(QPointF(0, 0), c.size).adjusted(-0.5, -0.5, 0.5, 0.5);
    // One pixel per point, unlike a high-density image, so positions from the layout can be used
    // directly as pixel coordinates further down.
    QImage image(c.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        view.paint(painter, QApplication::palette());
    }
    // The square face shows the date of today instead of a row of days, so it is checked on its
    // own and returns before the per-day checks.
    if (c.kind == WeekCalendarView::Kind::square) {
        EXPECT_EQ(parts.todayDots.size(), 3);
        EXPECT_TRUE(slot.contains(parts.dateBlock));
        return;
    }
    ASSERT_EQ(parts.days.size(), 7);
    int most = 0;
    for (const WeekCalendarView::Day& day : parts.days) {
        EXPECT_TRUE(slot.contains(day.circle)) << day.start.toString().toStdString();
        for (const QRectF& dot : day.dots)
            EXPECT_TRUE(slot.contains(dot));
        most = std::max(most, int(day.dots.size()));
        // Past means strictly before Wednesday, so today is not faded even though half of it is
        // over at noon.
        EXPECT_EQ(day.isPast, day.start.date() < wednesday);
        EXPECT_EQ(day.isToday, day.start.date() == wednesday);
    }
    EXPECT_EQ(most, c.dotsPerDay);
    // Today's circle is filled with the accent colour; its first dot is green.
    const WeekCalendarView::Day& today = parts.days[3];
    ASSERT_TRUE(today.isToday);
    const QColor accent = calendarFamilyAccentColor();
    // Samples the circle at the middle of its top edge, 1.2 points inside, to hit the fill and
    // stay clear of the number in the centre. The tolerance of 40 allows for a smoothed edge.
    const QColor edge = image.pixelColor((today.circle.topLeft() + QPointF(today.circle.width() * 0.5, 1.2)).toPoint());
    EXPECT_NEAR(edge.red(), accent.red(), 40);
    EXPECT_NEAR(edge.blue(), accent.blue(), 40);
    // The first event has the colour (0, 200, 0), so the centre of the first dot must be strongly
    // green with little red.
    const QColor dot = image.pixelColor(today.dots[0].center().toPoint());
    EXPECT_GT(dot.green(), 150);
    EXPECT_LT(dot.red(), 60);
}

// A tall slot 100 points long has room for one dot a day, while 120 points hold three. The same 44
// by 100 on a horizontal dock turns into the square face, since the direction of the dock decides
// along with the size.
INSTANTIATE_TEST_SUITE_P(
    Slots, WeekFaceTable,
    ::testing::Values(WeekFaceCase{"square44", {44, 44}, false, WeekCalendarView::Kind::square, 3},
                      WeekFaceCase{"wide120x44", {120, 44}, false, WeekCalendarView::Kind::wide, 3},
                      WeekFaceCase{"wide96x44", {96, 44}, false, WeekCalendarView::Kind::wide, 3},
                      WeekFaceCase{"tall44x100OneDot", {44, 100}, true, WeekCalendarView::Kind::tall, 1},
                      WeekFaceCase{"tall44x120ThreeDots", {44, 120}, true, WeekCalendarView::Kind::tall, 3},
                      WeekFaceCase{"horizontal44x100", {44, 100}, false, WeekCalendarView::Kind::square, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The constructor body runs once desktop exists and the destructor body runs before it is
// destroyed, so the shared calendar object never holds a platform that is gone.
class WeekPanelTest : public WeekTest {
protected:
    WeekPanelTest() { CalendarFamilyShared::install(&desktop.platform()); }
    ~WeekPanelTest() override { CalendarFamilyShared::install(nullptr); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(WeekPanelTest, groups_the_seven_days_from_today_all_day_first) {
    const QList<CalendarFamilyEvent> events{
        event("yesterday", at(-1, 9), at(-1, 10)),
        event("eight", at(0, 8), at(0, 9)),
        event("allDay", wednesday.startOfDay(), wednesday.addDays(1).startOfDay(), QColor(1, 2, 3), true),
        event("overnight", at(0, 22), at(1, 2)),
        event("seventh", at(6, 9), at(6, 10)),
        event("eighth", at(7, 9), at(7, 10)),
    };
    // The seven days run from Wednesday 11 to Tuesday 17 March, which drops "yesterday" and
    // "eighth". Days without events get no group, so three remain: Wednesday, Thursday and
    // Tuesday.
    const QList<WeekAgendaPanel::DayGroup> groups = WeekAgendaPanel::dayGroups(events, noon);
    ASSERT_EQ(groups.size(), 3);
    QStringList today;
    for (const CalendarFamilyEvent& e : groups[0].events)
        today.append(e.id);
    // The all-day event comes first, then the rest by start time. "overnight" is listed here and
    // again on Thursday, since it runs until 02:00.
    EXPECT_EQ(today, QStringList({"allDay", "eight", "overnight"}));
    EXPECT_EQ(groups[1].day.date(), wednesday.addDays(1));
    EXPECT_EQ(groups[1].events.front().id, "overnight");
    EXPECT_EQ(groups[2].day.date(), wednesday.addDays(6));
    // Each group adds one row for its day heading to the rows of its events, which makes 8 here.
    EXPECT_EQ(WeekAgendaPanel::rowCount(groups), (1 + 3) + (1 + 1) + (1 + 1));
}

TEST_F(WeekPanelTest, twelve_rows_scroll_within_360_points_and_eleven_do_not) {
    // Two events on each of four days give 8 event rows and 4 headings, together 12. Removing the
    // last event leaves its day with one, so the heading stays and the count falls to exactly 11.
    QList<CalendarFamilyEvent> events;
    for (int day = 0; day < 4; ++day)
        for (int i = 0; i < 2; ++i)
            events.append(event(QString("%1-%2").arg(day).arg(i), at(day, 13 + i), at(day, 14 + i)));
    WeekAgendaPanel twelve({events, CalendarFamilyAccess::granted, true}, noon, {});
    ASSERT_NE(twelve.list(), nullptr);
    EXPECT_EQ(twelve.list()->rows().size(), 12);
    ASSERT_TRUE(twelve.list()->scrolls());
    EXPECT_EQ(twelve.list()->scrollArea()->height(), 360);
    events.removeLast();
    WeekAgendaPanel eleven({events, CalendarFamilyAccess::granted, true}, noon, {});
    EXPECT_FALSE(eleven.list()->scrolls());
}

TEST_F(WeekPanelTest, access_loading_and_empty_states) {
    WeekAgendaPanel denied({{}, CalendarFamilyAccess::denied, true}, noon, {});
    EXPECT_NE(denied.accessRow(), nullptr);
    EXPECT_NE(denied.openCalendar(), nullptr);
    WeekAgendaPanel loading({{}, CalendarFamilyAccess::granted, false}, noon, {});
    EXPECT_EQ(loading.message()->text(), QString::fromUtf8("Loading events…"));
    // The event is eight days ahead and so outside the week: the panel must judge emptiness by
    // what it would list, not by whether it was given events.
    WeekAgendaPanel empty({{event("late", at(8, 9), at(8, 10))}, CalendarFamilyAccess::granted, true}, noon, {});
    ASSERT_NE(empty.message(), nullptr);
    EXPECT_EQ(empty.message()->text(), "Nothing on your calendar this week.");
}

TEST_F(WeekPanelTest, a_click_opens_the_calendar_app_and_the_tooltip_counts_todays_events) {
    desktop.fileViewer().installApplication({"org.example.Planner", "/apps/org.example.Planner.desktop", "Planner"});
    // The tap is meant to open whichever application handles text/calendar, so the test registers
    // one for that type and expects it to be launched.
    desktop.fileViewer().setTypeHandlers("text/calendar", {"org.example.Planner"});
    const WeekCalendarWidget widget;
    BuiltInWidgetContext context;
    context.instanceId = "week-1";
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    const BuiltInWidgetTap tap = widget.tap(context);
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    // tap only describes what to do; nothing starts until the returned action is run.
    tap.action();
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests()[0].bundleIdentifier, "org.example.Planner");

    setLocale(QLocale::English, QLocale::UnitedStates);
    const QDateTime wall = desktop.platform().clock().wallNow();
    const QString date = QLocale().toString(wall.date(), QStringLiteral("dddd, MMMM d"));
    // Nothing is cached under "week-1" yet, so the tooltip is the date alone, without a count of
    // zero.
    EXPECT_EQ(widget.tooltip(context), date);
    // Today in the clock's own zone, as the widget counts it, whatever the machine's zone.
    const QDateTime start = wall.date().startOfDay(wall.timeZone()).addSecs(3600);
    CalendarFamilyShared::cacheEvents("week-1", {event("a", start, start.addSecs(600))});
    EXPECT_EQ(widget.tooltip(context), date + ", 1 event");
    // Event "a" is passed a second time, and the count of 2 instead of 3 shows that a new list
    // replaces the one cached before. The plural appears from two events on.
    CalendarFamilyShared::cacheEvents(
        "week-1", {event("a", start, start.addSecs(600)), event("b", start.addSecs(900), start.addSecs(1200))});
    EXPECT_EQ(widget.tooltip(context), date + ", 2 events");
}

} // namespace
} // namespace quayline
