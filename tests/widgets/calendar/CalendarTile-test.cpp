/*
 * Tests the calendar tile and the panel behind it at a fixed moment, noon on a Wednesday in
 * Berlin. The tile part asks a layout value for its shape, upcoming events and texts, and paints
 * it into an image to look for the accent dot. The panel part runs a real panel on a store fed by
 * a fake calendar, waits for its loads, then pages and taps the month view and watches the day
 * section and the callbacks. Events are identified by their titles throughout. Both fixtures run
 * under United States English, which the expected day names rely on, and restore the earlier
 * locale.
 */
#include "widgets/calendar/CalendarPanel.h"
#include "platform/Calendars.h"
#include "widgets/calendar/CalendarWidgetContent.h"

#include "FakeCalendarEventSource.h"
#include "kit/DockAccentColor.h"
#include "support/WaitUntil.h"
#include "widgets/calendar/CalendarEventRow.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarMonthView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QThreadPool>
#include <QTimeZone>

namespace quayline {
namespace {

const QTimeZone zone{"Europe/Berlin"};
// Wednesday 3 June 2026, 12:00 in Berlin.
const QDateTime noon{QDate(2026, 6, 3), QTime(12, 0), zone};

// The title doubles as the id, so events in a test need different titles to be distinct.
CalendarFamilyEvent event(const char* title, const QDateTime& start, const QDateTime& end, bool allDay = false) {
    CalendarFamilyEvent made;
    made.id = QString::fromLatin1(title);
    made.title = made.id;
    made.start = start;
    made.end = end;
    made.isAllDay = allDay;
    return made;
}
// Both times fall on the date of noon, so an event made this way can't cross midnight.
CalendarFamilyEvent today(const char* title, QTime start, QTime end) {
    return event(title, QDateTime(noon.date(), start, zone), QDateTime(noon.date(), end, zone));
}

// Comparing titles checks which events are in a list and in what order, and a failure prints
// readable names.
QStringList titles(const QList<CalendarFamilyEvent>& events) {
    QStringList result;
    for (const CalendarFamilyEvent& e : events)
        result.append(e.title);
    return result;
}

// Fixes the locale for each test and restores it afterwards; the panel fixture below builds on it.
class CalendarTileTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // Built with the fixture, before SetUp runs, so it captures the default locale that was in
    // force until then.
    QLocale m_previous;
};

// The flag says whether the dock runs vertically, and so which side of the size is the slot's
// length.
struct ShapeCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    CalendarUpcomingLayout::Arrangement arrangement;
    bool veryLong;
};

class CalendarTileShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CalendarTileShape, follows_the_slot_length_against_its_short_side) {
    EXPECT_EQ(CalendarUpcomingLayout::arrangement(GetParam().size, GetParam().isVertical), GetParam().arrangement);
    EXPECT_EQ(CalendarUpcomingLayout::isVeryLong(GetParam().size, GetParam().isVertical), GetParam().veryLong);
}

using Arrangement = CalendarUpcomingLayout::Arrangement;
// The length is the height in a vertical slot and the width in a horizontal one. 140 by 60 is a
// ratio of about 2.33 and is not yet very long, while 160 by 60, about 2.67, is; the vertical 100
// and 160 fall on the same two sides.
INSTANTIATE_TEST_SUITE_P(Slots, CalendarTileShape,
                         ::testing::Values(ShapeCase{"square_60", {60, 60}, false, Arrangement::square, false},
                                           ShapeCase{"vertical_100", {60, 100}, true, Arrangement::tall, false},
                                           ShapeCase{"vertical_160", {60, 160}, true, Arrangement::tall, true},
                                           ShapeCase{"horizontal_140", {140, 60}, false, Arrangement::wide, false},
                                           ShapeCase{"horizontal_160", {160, 60}, false, Arrangement::wide, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarTileTest, the_tile_lists_the_next_three_events_not_yet_ended_and_names_their_day) {
    CalendarUpcomingLayout layout{{160, 60}, false, {}};
    // At noon the event that ended at 11:59 is dropped and the one running until 12:30 stays. Four
    // events remain, and the limit of three cuts off "c".
    layout.state.events = {today("ended a minute ago", QTime(11, 0), QTime(11, 59)),
                           today("in progress", QTime(11, 30), QTime(12, 30)), today("a", QTime(13, 0), QTime(14, 0)),
                           today("b", QTime(15, 0), QTime(16, 0)), today("c", QTime(17, 0), QTime(18, 0))};
    EXPECT_EQ(titles(layout.upcomingEvents(noon)), QStringList({"in progress", "a", "b"}));
    EXPECT_EQ(CalendarUpcomingLayout::relativeDayText(noon.date(), noon.date()), QStringLiteral("Today"));
    EXPECT_EQ(CalendarUpcomingLayout::relativeDayText(noon.date().addDays(1), noon.date()), QStringLiteral("Tomorrow"));
    // 9 June is six days ahead, past today and tomorrow, so the text changes to weekday and date.
    EXPECT_EQ(CalendarUpcomingLayout::relativeDayText(QDate(2026, 6, 9), noon.date()), QStringLiteral("Tue, Jun 9"));
    const CalendarFamilyEvent holiday =
        event("holiday", noon.date().addDays(1).startOfDay(zone), noon.date().addDays(2).startOfDay(zone), true);
    EXPECT_EQ(CalendarUpcomingLayout::eventTimeText(holiday), QStringLiteral("All day"));
    // The message is asked for while events are present: here it follows the access state and not
    // the list.
    EXPECT_EQ(layout.emptyMessage(), QStringLiteral("No upcoming events"));
    layout.state.access = CalendarFamilyAccess::denied;
    EXPECT_EQ(layout.emptyMessage(), QStringLiteral("No calendar access"));
}

// Paints the layout at noon and counts nearly opaque accent pixels in the area. The area is in
// image pixels and must lie inside the layout's size.
int accentPixels(const CalendarUpcomingLayout& layout, const QRect& area) {
    QImage image(layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        layout.paint(painter, noon, QApplication::palette());
    }
    const QColor accent = dockAccentColor(QApplication::palette());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha test leaves out the transparent background and faint edge pixels, so that
            // only solid accent colour counts.
            if (c.alpha() > 200 && std::abs(c.red() - accent.red()) < 30 && std::abs(c.green() - accent.green()) < 30 &&
                std::abs(c.blue() - accent.blue()) < 30)
                ++count;
        }
    return count;
}

// The square tile's dot under the date shows only while an event is coming.
TEST_F(CalendarTileTest, the_square_tile_marks_coming_events_with_its_dot) {
    CalendarUpcomingLayout layout{{60, 60}, false, {}};
    // Covers x 20 to 39 and y 40 to 59, the middle of the tile's bottom third. The empty tile is
    // measured first to show that nothing else there uses the accent colour.
    const QRect underDate(20, 40, 20, 20);
    EXPECT_EQ(accentPixels(layout, underDate), 0);
    layout.state.events = {today("later", QTime(15, 0), QTime(16, 0))};
    EXPECT_GT(accentPixels(layout, underDate), 4);
}

class CalendarPanelTest : public CalendarTileTest {
protected:
    // Fetches run on a thread pool and may still use the calendar and the store. This body runs
    // before those members are destroyed, so waiting here keeps them alive until the work is done.
    ~CalendarPanelTest() override { platform::Calendars::fetchPool().waitForDone(); }

    test::FakeCalendarEventSource calendar;
    // Built from the calendar above, which therefore has to be declared first and is destroyed
    // last.
    CalendarFamilyStore store{calendar};
    QDateTime now = noon;
};

TEST_F(CalendarPanelTest, an_overnight_event_shows_on_both_days_and_a_zero_length_one_on_its_own_day) {
    // The second event starts and ends at midnight on 4 June, the boundary between the two days
    // asked about, and must appear only on the later one.
    const QList<CalendarFamilyEvent> events = {
        event("overnight", QDateTime(noon.date(), QTime(23, 0), zone),
              QDateTime(noon.date().addDays(1), QTime(1, 0), zone)),
        event("at midnight", noon.date().addDays(1).startOfDay(zone), noon.date().addDays(1).startOfDay(zone))};
    EXPECT_EQ(titles(CalendarPanel::selectedDayEvents(events, noon.date(), zone)), QStringList{"overnight"});
    EXPECT_EQ(titles(CalendarPanel::selectedDayEvents(events, noon.date().addDays(1), zone)),
              QStringList({"overnight", "at midnight"}));
    EXPECT_EQ(CalendarPanel::dayHeader(noon.date()), QStringLiteral("Wednesday, Jun 3"));
}

TEST_F(CalendarPanelTest, loads_the_shown_month_lists_the_selected_day_and_opens_a_day_clicked_twice) {
    calendar.setEvents(
        {test::FakeCalendarEventSource::event("today", noon.addSecs(3600), noon.addSecs(7200), "Review"),
         test::FakeCalendarEventSource::event("july", QDateTime(QDate(2026, 7, 3), QTime(9, 0), zone),
                                              QDateTime(QDate(2026, 7, 3), QTime(10, 0), zone), "Trip")});
    // Both callbacks write to one list, so their order is tested along with the fact that they
    // ran.
    QStringList done;
    CalendarPanel panel([this] { return now; }, [&] { done << QStringLiteral("dismissed"); }, &store,
                        [&](const QDateTime& date) { done << date.date().toString(Qt::ISODate); });
    panel.show();
    // There is no day section until the first load has brought in events for the selected day.
    ASSERT_TRUE(test::waitUntil([&] { return panel.daySection() != nullptr; }));
    QStringList rows;
    for (const CalendarEventRow* row : panel.daySection()->findChildren<CalendarEventRow*>())
        rows.append(row->event().title);
    EXPECT_EQ(rows, QStringList{"Review"});

    // Another month: its events come, and today's section empties since today is not in it.
    panel.monthView()->page(1);
    // The list must equal just "Trip", so the new month's events replace those of June instead of
    // joining them.
    ASSERT_TRUE(test::waitUntil([&] { return titles(panel.loader()->events()) == QStringList{"Trip"}; }));
    EXPECT_EQ(panel.daySection(), nullptr);
    panel.monthView()->tapDay(QDate(2026, 7, 3));
    // July's events are already loaded, so a tap fills the section at once and no wait is needed.
    ASSERT_NE(panel.daySection(), nullptr);
    EXPECT_TRUE(done.isEmpty()) << "a first click only selects";
    panel.monthView()->tapDay(QDate(2026, 7, 3));
    // The second tap dismisses the panel first and then opens the day.
    EXPECT_EQ(done, QStringList({"dismissed", "2026-07-03"}));
}

TEST_F(CalendarPanelTest, without_access_a_day_without_events_shows_the_access_row) {
    calendar.access = CalendarEventSource::Status::denied;
    CalendarPanel panel([this] { return now; }, [] {}, &store);
    panel.show();
    // The section appears here although the day has no events, because it has to carry the access
    // row.
    ASSERT_TRUE(test::waitUntil([&] { return panel.daySection() != nullptr; }));
    EXPECT_FALSE(panel.daySection()->findChildren<CalendarFamilyAccessRow*>().isEmpty());
}

} // namespace
} // namespace quayline
