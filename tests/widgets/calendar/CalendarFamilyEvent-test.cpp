/*
 * Checks the value side of calendar events: classifying a URL as a meeting link, finding such a
 * link in an event's fields, writing labels, and converting a store record. The link tests call
 * plain functions on literal input and need no set-up. The label tests share a fixture that pins
 * the default locale, the zone and the moment `now`, because the expected texts depend on them.
 * They build their events through the same from() conversion that the last test checks directly.
 */
#include "widgets/calendar/CalendarFamilyEvent.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// One row: an address and the provider it must give; std::nullopt marks an address that is no
// meeting to join.
struct ClassifyCase {
    const char* url;
    std::optional<MeetingProvider> provider;
};

class MeetingClassification : public ::testing::TestWithParam<ClassifyCase> {};

// The address goes into the failure message, because the index of the parameter alone would not
// tell which row broke.
TEST_P(MeetingClassification, gives_the_provider_of_join_links_only) {
    EXPECT_EQ(classifyMeetingUrl(QUrl(QString::fromUtf8(GetParam().url))), GetParam().provider) << GetParam().url;
}

// Several rows pair up to fix the edge of a rule: the scheme (zoomus against ftp), the path
// (/l/meetup-join against /l/channel on one Teams host), and a bare "/", which gives nothing for
// meet.google.com and webex.com. Host and path match without regard to case, as
// Example.ZOOM.us/J/123 shows.
INSTANTIATE_TEST_SUITE_P(
    Links, MeetingClassification,
    ::testing::Values(ClassifyCase{"ZOOMMTG://zoom.us/join?confno=1", MeetingProvider::zoom},
                      ClassifyCase{"zoomus://zoom.us/join", MeetingProvider::zoom},
                      ClassifyCase{"msteams:/l/meetup-join/19", MeetingProvider::teams},
                      ClassifyCase{"ftp://zoom.us/j/1", std::nullopt},
                      ClassifyCase{"https://Example.ZOOM.us/J/123", MeetingProvider::zoom},
                      ClassifyCase{"https://zoom.us/my/room", MeetingProvider::zoom},
                      ClassifyCase{"https://agency.zoomgov.com/s/9", MeetingProvider::zoom},
                      // A webinar page is no meeting, and no later host is tried for it.
                      ClassifyCase{"https://zoom.us/webinar/register", std::nullopt},
                      ClassifyCase{"https://notzoom.us/j/1", std::nullopt},
                      ClassifyCase{"https://meet.google.com/abc-defg-hij", MeetingProvider::googleMeet},
                      ClassifyCase{"https://meet.google.com/", std::nullopt},
                      ClassifyCase{"https://teams.microsoft.com/l/meetup-join/19%3a", MeetingProvider::teams},
                      ClassifyCase{"https://teams.live.com/meet/93", MeetingProvider::teams},
                      ClassifyCase{"https://teams.microsoft.com/l/channel/19", std::nullopt},
                      ClassifyCase{"https://company.webex.com/meet/pr", MeetingProvider::webex},
                      ClassifyCase{"https://webex.com/join/x", MeetingProvider::webex},
                      ClassifyCase{"https://webex.com/", std::nullopt},
                      // Only the domain and hosts below it: letters that merely end the same are another site.
                      ClassifyCase{"https://evilwebex.com/join/x", std::nullopt},
                      ClassifyCase{"https://facetime.apple.com/join#v=1", MeetingProvider::faceTime},
                      ClassifyCase{"https://example.com/j/1", std::nullopt},
                      ClassifyCase{"mailto:someone@zoom.us", std::nullopt}));

TEST(MeetingLinkDetection, takes_the_url_then_the_location_then_the_notes) {
    const QString zoom = QStringLiteral("https://zoom.us/j/42");
    const QString teams = QStringLiteral("https://teams.microsoft.com/l/meetup-join/1");
    // A plain web page as the URL gives way to a join link in the notes.
    auto link = MeetingLink::detect(QUrl("https://intranet.example/page"), std::nullopt,
                                    QStringLiteral("Agenda\nJoin: ") + zoom + QStringLiteral(".\nThanks"));
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->provider, MeetingProvider::zoom);
    // The full stop that follows the link in the notes is not part of the URL.
    EXPECT_EQ(link->url, QUrl(zoom));

    // Both fields hold a join link, Zoom in the location and Teams in the notes. The location is
    // read first, and the brackets around its link do not hide it.
    link = MeetingLink::detect(std::nullopt, QStringLiteral("Room 4 (") + zoom + u')', teams);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->provider, MeetingProvider::zoom);

    // The event URL wins, unchanged.
    link = MeetingLink::detect(QUrl(teams), zoom, zoom);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, QUrl(teams));

    // A bare host and path reads as https.
    link = MeetingLink::detect(std::nullopt, QStringLiteral("meet.google.com/abc-defg-hij"), std::nullopt);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, QUrl("https://meet.google.com/abc-defg-hij"));

    // A port or user part does not hide the host.
    link = MeetingLink::detect(std::nullopt, std::nullopt, QStringLiteral("at https://me@Zoom.US:443/j/9 now"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->provider, MeetingProvider::zoom);

    // An empty location is passed over like an absent one, and a /j/ path on some other host is no
    // join link.
    EXPECT_FALSE(MeetingLink::detect(std::nullopt, QString(), QStringLiteral("see https://example.com/j/1")));
}

TEST(MeetingLinkDetection, an_endless_token_costs_one_pass_and_finds_nothing) {
    // 65536 letters, then a path that looks like a join link, then a space that ends the token.
    // The space matters for the last check, where a real link has to begin a token of its own.
    const QString junk = QString(1 << 16, u'a') + QStringLiteral(".com/j/1 ");
    // Joined straight onto a Zoom address, the letters make one overlong token, which is not taken
    // as a link although it begins like one.
    EXPECT_FALSE(MeetingLink::detect(std::nullopt, QStringLiteral("https://zoom.us/j/") + junk, junk));
    EXPECT_TRUE(MeetingLink::detect(std::nullopt, junk + QStringLiteral("https://zoom.us/j/1"), std::nullopt));
}

TEST(MeetingProviderTable, raw_values_round_trip_and_others_give_none) {
    for (MeetingProvider provider : {MeetingProvider::zoom, MeetingProvider::googleMeet, MeetingProvider::teams,
                                     MeetingProvider::webex, MeetingProvider::faceTime})
        EXPECT_EQ(meetingProviderFromRaw(meetingProviderRaw(provider)), provider);
    // Raw values are compared exactly, so a capital letter is enough to give none.
    EXPECT_FALSE(meetingProviderFromRaw(u"Zoom"));
    EXPECT_EQ(meetingProviderDisplayName(MeetingProvider::teams), QStringLiteral("Microsoft Teams"));
    // Comparing names compares #rrggbb text, so differences finer than 8 bits a channel do not
    // count; both sides must read #009ed1.
    EXPECT_EQ(meetingProviderTint(MeetingProvider::webex).name(), QColor::fromRgbF(0.0f, 0.62f, 0.82f).name());
}

// Labels at a fixed locale and zone.
class EventLabels : public ::testing::Test {
protected:
    // The labels read the default locale, which is global to the process, so it is changed here
    // and put back afterwards to leave other tests unaffected.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

    // Declared before `now`, whose initialiser reads it: members are initialised in the order of
    // their declaration.
    const QTimeZone zone{"Europe/Berlin"};
    // Wednesday 3 June 2026, 09:00 in Berlin.
    const QDateTime now{QDate(2026, 6, 3), QTime(9, 0), zone};

    // Builds an event that starts startOffset seconds from `now` and lasts length seconds. An
    // all-day event takes the whole days of the offset and begins at midnight: 86400 / 86400 = 1
    // gives 4 June, 00:00. A length of 86400 then ends it at the next midnight, as no clock change
    // falls in these days.
    CalendarFamilyEvent event(qint64 startOffset, qint64 length, bool allDay = false) const {
        CalendarStoreEvent store;
        store.eventIdentifier = QStringLiteral("E");
        store.start =
            allDay ? QDateTime(now.date().addDays(startOffset / 86400), QTime(0, 0), zone) : now.addSecs(startOffset);
        store.end = store.start->addSecs(length);
        store.isAllDay = allDay;
        // The dereference relies on from() giving a value, which needs a start and an end; both
        // are set above.
        return *CalendarFamilyEvent::from(store, Qt::blue);
    }

private:
    // Built with the fixture, before SetUp() runs, so it copies the default locale in force until
    // then.
    QLocale m_previous;
};

TEST_F(EventLabels, relative_and_compact_labels_follow_the_lead_time) {
    struct Case {
        qint64 start, length;
        bool allDay;
        const char *relative, *compact;
    };
    // Lead times round up: 30 s reads as 1 min, 90 s left as 2 min, and an hour and a half as 2h
    // in the compact form. Close to three hours the clock time takes over: 10799 s after 09:00 is
    // 11:59:59, written 11:59 with the seconds dropped. Six days ahead still has a weekday name;
    // seven days ahead would repeat today's Wednesday, so it becomes a date.
    const Case cases[] = {
        {30, 1800, false, "in 1 min", "1m"},
        {-600, 3600, false, "Now, ends in 50 min", "Now"},
        {-1, 91, false, "Now, ends in 2 min", "Now"},
        {3600, 600, false, "in 1 hr", "1h"},
        {5400, 600, false, "in 1 hr, 30 min", "2h"},
        {10799, 600, false, "Today at 11:59\u202fAM", "11:59\u202fAM"},
        {10800, 600, false, "Today at 12:00\u202fPM", "12:00\u202fPM"},
        {86400, 600, false, "Tomorrow at 9:00\u202fAM", "Tomorrow"},
        {86400, 86400, true, "Tomorrow", "Tomorrow"},
        {0, 86400, true, "All day", "Now"},
        {6 * 86400, 600, false, "Tuesday at 9:00\u202fAM", "Tue"},
        {7 * 86400, 600, false, "Jun 10 at 9:00\u202fAM", "Jun 10"},
    };
    for (const Case& c : cases) {
        const CalendarFamilyEvent e = event(c.start, c.length, c.allDay);
        // Some locales data write a plain space before AM/PM: compare with it folded.
        auto folded = [](QString text) { return text.replace(u'\u202f', u' '); };
        EXPECT_EQ(folded(e.relativeLabel(now)), folded(QString::fromUtf8(c.relative))) << c.start;
        EXPECT_EQ(folded(e.compactLabel(now)), folded(QString::fromUtf8(c.compact))) << c.start;
    }
}

TEST_F(EventLabels, relative_day_names_cover_the_week_ahead_then_month_and_day) {
    EXPECT_EQ(relativeDayLabel(now, now, false), QStringLiteral("Today"));
    EXPECT_EQ(relativeDayLabel(now.addDays(1), now, false), QStringLiteral("Tomorrow"));
    // A day just past goes by its weekday name as well: 1 June 2026 is a Monday.
    EXPECT_EQ(relativeDayLabel(now.addDays(-2), now, false), QStringLiteral("Monday"));
    // The last argument asks for the short form of the day name.
    EXPECT_EQ(relativeDayLabel(now.addDays(6), now, true), QStringLiteral("Tue"));
    EXPECT_EQ(relativeDayLabel(now.addDays(7), now, true), QStringLiteral("Jun 10"));
    // 23:30 UTC is already the next day in Berlin.
    EXPECT_EQ(relativeDayLabel(QDateTime(QDate(2026, 6, 3), QTime(23, 30), QTimeZone::utc()), now, false),
              QStringLiteral("Tomorrow"));
}

TEST_F(EventLabels, titles_locations_and_ranges) {
    CalendarFamilyEvent e = event(3600, 5400);
    EXPECT_EQ(e.displayTitle(), QStringLiteral("Untitled Event"));
    // The placeholder stands in for an empty title; a single blank is a title and is kept.
    e.title = QStringLiteral(" ");
    EXPECT_EQ(e.displayTitle(), QStringLiteral(" "));
    EXPECT_EQ(e.timeRangeLabel().replace(u'\u202f', u' '), QStringLiteral("10:00 AM \u2013 11:30 AM"));
    EXPECT_EQ(event(0, 86400, true).timeRangeLabel(), QStringLiteral("All day"));
    // The C locale's short time carries seconds, which a range of times never shows.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(e.timeRangeLabel(), QStringLiteral("10:00 \u2013 11:30"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_EQ(e.displayLocation(), std::nullopt);
    e.location = QStringLiteral("  \n ");
    EXPECT_EQ(e.displayLocation(), std::nullopt);
    e.location = QStringLiteral(" Room 4\n");
    EXPECT_EQ(e.displayLocation(), QStringLiteral("Room 4"));
    // A location that is a web address is not shown, whatever the case of its scheme. Once the
    // event has a meeting link, the provider's name takes its place.
    e.location = QStringLiteral("HTTPS://meet.google.com/abc");
    EXPECT_EQ(e.displayLocation(), std::nullopt);
    e.meeting = MeetingLink{MeetingProvider::googleMeet, QUrl("https://meet.google.com/abc")};
    EXPECT_EQ(e.displayLocation(), QStringLiteral("Google Meet"));
}

TEST(EventConversion, ids_colours_and_notes) {
    CalendarStoreEvent store;
    store.calendarItemIdentifier = QStringLiteral("item");
    // One second after the start of 2001 in UTC, the moment from which the id counts its seconds,
    // hence 1.0 below.
    store.start = QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1), QTimeZone::utc());
    store.end = store.start->addSecs(60);
    store.hasNotes = false;
    store.notes = QStringLiteral("https://zoom.us/j/1");
    auto event = CalendarFamilyEvent::from(store, Qt::red);
    ASSERT_TRUE(event);
    // With no event identifier, the item identifier takes its place in the id. The record names no
    // calendar either, so the colour is the fallback passed in.
    EXPECT_EQ(event->id, QStringLiteral("item|1.0"));
    EXPECT_EQ(event->color, QColor(Qt::red));
    EXPECT_FALSE(event->meeting) << "notes are read only when the event has notes";

    store.eventIdentifier = QStringLiteral("ev");
    store.hasNotes = true;
    store.hasCalendar = true;
    store.calendarColor = QColor(Qt::green);
    store.start = store.start->addMSecs(500);
    event = CalendarFamilyEvent::from(store, Qt::red);
    // Both identifiers are set now, and the event identifier wins. The half second stays in the id
    // as a fraction.
    EXPECT_EQ(event->id, QStringLiteral("ev|1.5"));
    EXPECT_EQ(event->color, QColor(Qt::green));
    ASSERT_TRUE(event->meeting);
    EXPECT_EQ(*CalendarFamilyEvent::from(store, Qt::red), *event);

    // 9284 days and 7 hours after the start of 2001: 9284 * 86400 + 25200 = 802162800. The end
    // still lies in 2001, before this start: conversion needs both times, not their order.
    store.start = QDateTime(QDate(2026, 6, 3), QTime(7, 0), QTimeZone::utc());
    EXPECT_EQ(CalendarFamilyEvent::from(store, Qt::red)->id, QStringLiteral("ev|802162800.0"));
    // The start is part of the id, so occurrences that share one event identifier stay distinct.
    EXPECT_NE(CalendarFamilyEvent::from(store, Qt::red)->id, event->id);

    store.end.reset();
    EXPECT_FALSE(CalendarFamilyEvent::from(store, Qt::red));
}

} // namespace
} // namespace quayline
