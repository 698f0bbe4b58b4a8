// The recurrences expanded without the calendar server: events as another program writes them, expanded over the
// days shown, with the per-event bound, their EXDATE and RDATE, and their TZID read in its own zone.
#include "platform/x11/calendar/EventRecurrence.h"

#include "support/ScopedEnvironmentVariable.h"

#include <libecal/libecal.h>

#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace quayline {
namespace {

using platform::x11::EventsCollection;

// The parsed value is in local time, and setTimeZone keeps its clock digits while changing the
// zone they belong to. toUTC would shift them instead: under Asia/Kolkata, 5 hours 30 minutes
// ahead, 20300107T000000 would come out as 20300106T183000.
QDateTime utc(const char* text) {
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd'T'HHmmss"));
    time.setTimeZone(QTimeZone::utc());
    return time;
}

// Converts the instant rather than relabelling it, so starts in New York, Berlin or local time
// compare as plain strings with the table's UTC texts.
QString utcText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// One VEVENT and what its expansion over the range must give. The rows fill the members by
// position, so a new member belongs at the end, with a default. Texts are held as bare pointers
// and must be literals or have static lifetime.
struct RecurrenceCase {
    const char* name;
    // The VEVENT's lines between UID and SUMMARY.
    const char* lines;
    // Both bounds are UTC, written without the Z. The end is exclusive: an hourly rule from 00:00
    // over a range ending at 04:00, with 02:00 excluded, must give 00:00, 01:00 and 03:00, and no
    // 04:00.
    const char* rangeStart;
    const char* rangeEnd;
    // False: an ordinary rule, left to libecal.
    bool expandedHere;
    // The first starts, in UTC, and how many occurrences there are in all (the starts' number when -1).
    QStringList starts;
    // Set where the starts are too many to list: the per-second rows name two and expect
    // occurrencesPerEvent in total. Left at -1, the listed starts must be the whole result, so an
    // empty list demands that nothing comes out.
    int count = -1;
    // The first occurrence's end, when it matters.
    const char* firstEnd = nullptr;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failure would show the row as raw bytes.
void PrintTo(const RecurrenceCase& row, std::ostream* out) {
    *out << row.name;
}

// Pins the process's zone for each case, so that no result hangs on the machine's own setting. The
// floating row shows the effect: 09:00 with neither Z nor TZID, read in Asia/Kolkata, must start
// at 03:30 UTC.
class EventRecurrenceTest : public ::testing::TestWithParam<RecurrenceCase> {
protected:
    // Floating times read as local time: a zone of its own, away from every TZID of the table.
    EventRecurrenceTest() { tzset(); }
    // The C library keeps the zone it last read, so the override has to end first and tzset
    // follow. In the other order Asia/Kolkata would stay cached for later tests in this process.
    ~EventRecurrenceTest() override {
        m_zone.reset();
        tzset();
    }

    // Members are initialised before the constructor's body, so TZ is in place when tzset runs
    // there. The optional lets the destructor end the override early: a plain member would live on
    // until after the destructor's body, too late for its tzset.
    std::optional<test::ScopedEnvironmentVariable> m_zone{std::in_place, "TZ", QByteArray("Asia/Kolkata")};
};

// Rows with BYSETPOS check that positions count over the whole period, even the part before
// DTSTART. With MO,WE at 8 and 12 and DTSTART on Wednesday 9 January at 08:00, the week holds
// Monday 08:00, Monday 12:00, Wednesday 08:00 and Wednesday 12:00. Position 3 is therefore
// Wednesday 08:00, although no earlier one of that week is an occurrence of the event.
TEST_P(EventRecurrenceTest, expands_the_occurrences_of_the_range_shown) {
    const RecurrenceCase& row = GetParam();
    // The row's lines are pasted in as they are, so each must end in its own CRLF; without the
    // last one SUMMARY would run on into the property before it. No VTIMEZONE goes along, which
    // leaves a TZID to be resolved by its name.
    const QByteArray text = QByteArray("BEGIN:VEVENT\r\nUID:event\r\n") + row.lines + "SUMMARY:Event\r\nEND:VEVENT\r\n";
    ICalComponent* component = i_cal_component_new_from_string(text.constData());
    ASSERT_TRUE(component) << text.constData();
    QList<platform::Calendars::Event> events;
    // The occurrences arrive in the list through this pointer, so the list is declared first and
    // outlives the collection. The expansion itself returns just whether it took the event on.
    EventsCollection collection{{QStringLiteral("calendar"), QStringLiteral("Calendar"), {}}, &events};
    const bool expanded =
        platform::x11::expandCostlyRecurrence(component, utc(row.rangeStart), utc(row.rangeEnd), {}, collection);
    g_object_unref(component);

    EXPECT_EQ(expanded, row.expandedHere);
    QStringList starts;
    for (const auto& event : events)
        starts << utcText(event.start);
    // Compares as many starts as the row names, so a row can give the first two of a long result.
    // If fewer came out, mid returns the shorter list and the comparison fails. The message stops
    // at ten starts.
    EXPECT_EQ(starts.mid(0, row.starts.size()), row.starts) << starts.mid(0, 10).join(u' ').toStdString();
    // Catches extra occurrences, which the prefix above lets through. For an empty list this is
    // the real check: the last MO,TU time of February 2030 is the 26th at 17:00, so a range ending
    // on the 15th must give nothing. Cutting the month off at the range's end would wrongly pick
    // the 12th at 17:00.
    EXPECT_EQ(starts.size(), row.count >= 0 ? row.count : row.starts.size());
    // The emptiness test keeps front() off an empty list, where it is undefined. The RDATE period
    // row shows why the end matters: 00:10 plus PT20M ends at 00:30, whereas the five minutes from
    // DTSTART to DTEND would give 00:15.
    if (row.firstEnd && !events.isEmpty()) EXPECT_EQ(utcText(events.front().end), QString::fromLatin1(row.firstEnd));
    for (const auto& event : events)
        EXPECT_EQ(event.title, QStringLiteral("Event"));
}

// Every hour, minute and second of each day, as one BYHOUR, BYMINUTE and BYSECOND list each.
QByteArray everyTimeOfDay() {
    QByteArray hours, minutes;
    for (int hour = 0; hour < 24; ++hour)
        hours += (hour ? "," : "") + QByteArray::number(hour);
    // The same list serves BYMINUTE and BYSECOND, as both run from 0 to 59 here. With the 24 hours
    // that makes 24 x 60 x 60 = 86400 occurrences a day from a rule whose frequency is just DAILY.
    for (int minute = 0; minute < 60; ++minute)
        minutes += (minute ? "," : "") + QByteArray::number(minute);
    return "RRULE:FREQ=DAILY;BYHOUR=" + hours + ";BYMINUTE=" + minutes + ";BYSECOND=" + minutes + "\r\n";
}
// The table keeps a pointer into this array, so it needs static lifetime and a place above the
// table. It starts 30 days before the range its row shows, with 30 x 86400 = 2592000 occurrences
// in between. An expansion that counted its bound from DTSTART would use it up before the range
// began; the row expects the first start at midnight on 7 January.
const QByteArray everySecondDaily = "DTSTART:20291208T000000Z\r\nDTEND:20291208T000001Z\r\n" + everyTimeOfDay();

// 7 January 2030 is a Monday; New York is 5 hours behind UTC then, Berlin 1 hour ahead.
INSTANTIATE_TEST_SUITE_P(
    Rules, EventRecurrenceTest,
    ::testing::Values(
        RecurrenceCase{"ExdateLeavesOutAnOccurrence",
                       "DTSTART:20300107T000000Z\r\nDTEND:20300107T001500Z\r\nRRULE:FREQ=HOURLY\r\n"
                       "EXDATE:20300107T020000Z\r\n",
                       "20300107T000000",
                       "20300107T040000",
                       true,
                       {"20300107T000000", "20300107T010000", "20300107T030000"}},
        RecurrenceCase{"ExdateListLeavesOutEach",
                       "DTSTART:20300107T000000Z\r\nRRULE:FREQ=HOURLY\r\n"
                       "EXDATE:20300107T010000Z,20300107T020000Z\r\n",
                       "20300107T000000",
                       "20300107T040000",
                       true,
                       {"20300107T000000", "20300107T030000"}},
        RecurrenceCase{"RdateAddsAnOccurrenceInOrder",
                       "DTSTART:20300107T000000Z\r\nDTEND:20300107T000500Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=30\r\n"
                       "RDATE:20300107T001000Z\r\n",
                       "20300107T000000",
                       "20300107T010000",
                       true,
                       {"20300107T000000", "20300107T001000", "20300107T003000"}},
        RecurrenceCase{"RdatePeriodHasItsOwnEnd",
                       "DTSTART:20300107T000000Z\r\nDTEND:20300107T000500Z\r\nRRULE:FREQ=HOURLY;COUNT=1\r\n"
                       "RDATE;VALUE=PERIOD:20300107T001000Z/PT20M\r\n",
                       "20300107T000900",
                       "20300107T010000",
                       true,
                       {"20300107T001000"},
                       -1,
                       "20300107T003000"},
        RecurrenceCase{"RdateAfterTheRulesEndAndOneAnExdateRemoves",
                       "DTSTART:20300107T000000Z\r\nRRULE:FREQ=HOURLY;COUNT=2\r\n"
                       "RDATE:20300107T050000Z\r\nRDATE:20300107T060000Z\r\nEXDATE:20300107T060000Z\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T000000", "20300107T010000", "20300107T050000"}},
        RecurrenceCase{"HourlyIntervalKeepsInStepWithItsStart",
                       "DTSTART:20291228T010000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=2\r\n",
                       "20300107T000000",
                       "20300107T060000",
                       true,
                       {"20300107T010000", "20300107T030000", "20300107T050000"}},
        RecurrenceCase{"SecondlyFromAMonthAgoStartsAtTheRange",
                       "DTSTART:20291208T000000Z\r\nDTEND:20291208T000001Z\r\nRRULE:FREQ=SECONDLY\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T000000", "20300107T000001"},
                       EventsCollection::occurrencesPerEvent},
        RecurrenceCase{"DailyWithEveryTimeOfDayIsBoundedAndStartsAtTheRange",
                       everySecondDaily.constData(),
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T000000", "20300107T000001"},
                       EventsCollection::occurrencesPerEvent},
        RecurrenceCase{"DailyTimesEveryOtherDay",
                       "DTSTART:20300104T090000Z\r\nRRULE:FREQ=DAILY;INTERVAL=2;BYHOUR=9,17\r\n",
                       "20300106T000000",
                       "20300109T000000",
                       true,
                       {"20300106T090000", "20300106T170000", "20300108T090000", "20300108T170000"}},
        RecurrenceCase{"DailyTimesCountFromTheFirstDay",
                       "DTSTART:20300105T080000Z\r\nRRULE:FREQ=DAILY;COUNT=5;BYHOUR=8,12\r\n",
                       "20300106T000000",
                       "20300110T000000",
                       true,
                       {"20300106T080000", "20300106T120000", "20300107T080000"}},
        RecurrenceCase{"DailyTimesUntil",
                       "DTSTART:20300106T080000Z\r\nRRULE:FREQ=DAILY;UNTIL=20300107T100000Z;BYHOUR=8,12\r\n",
                       "20300101T000000",
                       "20300110T000000",
                       true,
                       {"20300106T080000", "20300106T120000", "20300107T080000"}},
        RecurrenceCase{"DailyTimesLastOfEachDay",
                       "DTSTART:20300106T080000Z\r\nRRULE:FREQ=DAILY;BYHOUR=8,12,16;BYSETPOS=-1\r\n",
                       "20300106T000000",
                       "20300108T000000",
                       true,
                       {"20300106T160000", "20300107T160000"}},
        // Positions pick among a whole week's, month's or year's occurrences once the times are added.
        RecurrenceCase{"MonthlyTimesLastOfTheMonth",
                       "DTSTART:20300129T170000Z\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYHOUR=9,17;BYSETPOS=-1\r\n",
                       "20300101T000000",
                       "20300401T000000",
                       true,
                       {"20300129T170000", "20300226T170000", "20300326T170000"}},
        RecurrenceCase{"MonthlyTimesLastOfAMonthTheRangeEndsIn",
                       "DTSTART:20300129T170000Z\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYHOUR=9,17;BYSETPOS=-1\r\n",
                       "20300201T000000",
                       "20300215T000000",
                       true,
                       {}},
        RecurrenceCase{"WeeklyTimesSecondOfTheWeek",
                       "DTSTART:20300107T120000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;BYHOUR=8,12;BYSETPOS=2\r\n",
                       "20300101T000000",
                       "20300121T000000",
                       true,
                       {"20300107T120000", "20300114T120000"}},
        RecurrenceCase{"WeeklyTimesCountFromTheWeeksStartBeforeDtstart",
                       "DTSTART:20300109T080000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;BYHOUR=8,12;BYSETPOS=3\r\n",
                       "20300101T000000",
                       "20300117T000000",
                       true,
                       {"20300109T080000", "20300116T080000"}},
        RecurrenceCase{"WeeklyTimesOnDtstartsWeekday",
                       "DTSTART:20300109T080000Z\r\nRRULE:FREQ=WEEKLY;BYHOUR=8,12;BYSETPOS=-1\r\n",
                       "20300101T000000",
                       "20300117T000000",
                       true,
                       {"20300109T120000", "20300116T120000"}},
        RecurrenceCase{"WeeklyTimesWeekStartsOnSunday",
                       "DTSTART:20300106T080000Z\r\nRRULE:FREQ=WEEKLY;WKST=SU;BYDAY=SU,MO;BYHOUR=8,12;BYSETPOS=1\r\n",
                       "20300101T000000",
                       "20300114T000000",
                       true,
                       {"20300106T080000", "20300113T080000"}},
        RecurrenceCase{"WeeklyLastOfTheWeekWithoutTimes",
                       "DTSTART:20300109T080000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;BYSETPOS=-1\r\n",
                       "20300101T000000",
                       "20300120T000000",
                       true,
                       {"20300109T080000", "20300116T080000"}},
        RecurrenceCase{"MonthlyTimesFirstAndLastCounted",
                       "DTSTART:20300107T090000Z\r\nRRULE:FREQ=MONTHLY;COUNT=3;BYDAY=MO;BYHOUR=9,17;BYSETPOS=1,-1\r\n",
                       "20300101T000000",
                       "20300601T000000",
                       true,
                       {"20300107T090000", "20300128T170000", "20300204T090000"}},
        RecurrenceCase{"MonthlyTimesOnDtstartsDay",
                       "DTSTART:20300115T090000Z\r\nRRULE:FREQ=MONTHLY;BYHOUR=9,17;BYSETPOS=1\r\n",
                       "20300101T000000",
                       "20300301T000000",
                       true,
                       {"20300115T090000", "20300215T090000"}},
        RecurrenceCase{"YearlyTimesLastFridayOfMarch",
                       "DTSTART:20300329T150000Z\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=FR;BYHOUR=10,15;BYSETPOS=-1\r\n",
                       "20300101T000000",
                       "20320101T000000",
                       true,
                       {"20300329T150000", "20310328T150000"}},
        RecurrenceCase{"MonthlyTimesLongAgoStartAtTheRange",
                       "DTSTART:20000131T170000Z\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYHOUR=9,17;BYSETPOS=-1\r\n",
                       "20300101T000000",
                       "20300201T000000",
                       true,
                       {"20300129T170000"}},
        RecurrenceCase{"DailyTimesWithExdate",
                       "DTSTART:20300106T080000Z\r\nRRULE:FREQ=DAILY;BYHOUR=8,12\r\nEXDATE:20300106T120000Z\r\n",
                       "20300106T000000",
                       "20300107T000000",
                       true,
                       {"20300106T080000"}},
        RecurrenceCase{"WeeklyTimesOnMondays",
                       "DTSTART:20291231T090000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO;BYHOUR=9,10\r\n",
                       "20300101T000000",
                       "20300115T000000",
                       true,
                       {"20300107T090000", "20300107T100000", "20300114T090000", "20300114T100000"}},
        RecurrenceCase{"TzidStartInItsOwnZone",
                       "DTSTART;TZID=America/New_York:20300107T090000\r\n"
                       "DTEND;TZID=America/New_York:20300107T093000\r\nRRULE:FREQ=HOURLY;COUNT=2\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T140000", "20300107T150000"},
                       -1,
                       "20300107T143000"},
        RecurrenceCase{"TzidDailyTimesInItsOwnZone",
                       "DTSTART;TZID=America/New_York:20300107T090000\r\nRRULE:FREQ=DAILY;COUNT=2;BYHOUR=9,10\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T140000", "20300107T150000"}},
        RecurrenceCase{"TzidExdateInItsOwnZone",
                       "DTSTART;TZID=Europe/Berlin:20300107T000000\r\nRRULE:FREQ=HOURLY\r\n"
                       "EXDATE;TZID=Europe/Berlin:20300107T010000\r\n",
                       "20300106T230000",
                       "20300107T020000",
                       true,
                       {"20300106T230000", "20300107T010000"}},
        RecurrenceCase{"FloatingStartIsLocalTime",
                       "DTSTART:20300107T090000\r\nRRULE:FREQ=HOURLY;COUNT=1\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       true,
                       {"20300107T033000"}},
        RecurrenceCase{"DailyWithoutTimeListsIsLibecals",
                       "DTSTART:20300107T090000Z\r\nRRULE:FREQ=DAILY;BYHOUR=9\r\n",
                       "20300107T000000",
                       "20300108T000000",
                       false,
                       {}},
        RecurrenceCase{
            "OneEventIsLibecals", "DTSTART:20300107T090000Z\r\n", "20300107T000000", "20300108T000000", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pair names the occurrence that a changed instance stands in for: its UID and its original
// start in seconds since the epoch. That start comes from RECURRENCE-ID, 12:00 in New York or
// 17:00 UTC, and not from the moved DTSTART, which is 18:00 UTC. No fixture sets TZ here, so the
// zone named in the text has to decide.
TEST(EventRecurrenceReplaced, a_saved_instances_recurrence_id_is_read_in_its_own_zone) {
    ICalComponent* component =
        i_cal_component_new_from_string("BEGIN:VEVENT\r\nUID:lunch\r\n"
                                        "RECURRENCE-ID;TZID=America/New_York:20300107T120000\r\n"
                                        "DTSTART;TZID=America/New_York:20300107T130000\r\nEND:VEVENT\r\n");
    ASSERT_TRUE(component);
    const auto replaced = platform::x11::replacedOccurrence(component, {});
    // Released before the next assertion, because a failing ASSERT returns from the test at once
    // and would leak it.
    g_object_unref(component);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->first, QStringLiteral("lunch"));
    EXPECT_EQ(replaced->second, utc("20300107T170000").toSecsSinceEpoch());
}

} // namespace
} // namespace quayline
