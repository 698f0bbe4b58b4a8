/*
 * Checks how CalendarAppLauncher picks a calendar app and which way it goes to show a day: a
 * script, an address opened through the desktop, or a plain launch. The fixture prepares a
 * simulated desktop with apps, type handlers and scheme handlers, calls open(), then reads back
 * the launches, the addresses and the scripts that were handed over. A table covers the choice and
 * its fallbacks, and separate tests cover the script's text, the picker's list and the day shown
 * in different time zones.
 */
#include "widgets/calendar/CalendarAppLauncher.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"

#include "support/ScopedEnvironmentVariable.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace quayline {
namespace {

using platform::sim::SimFileViewer;

constexpr const char* ical = "com.apple.iCal";
constexpr const char* fileHandler = "com.apple.CalendarFileHandler";
// The capitals matter: the launcher has to recognise this identifier whatever its case, and the
// table's cases for it would fail with an exact comparison against lower case.
constexpr const char* fantastical = "com.flexibits.FANTASTICAL3.mac";

class CalendarLauncherTest : public ::testing::Test {
protected:
    void install(const QString& id, const QString& name) {
        files().installApplication({id, QStringLiteral("/apps/") + id + QStringLiteral(".desktop"), name});
    }
    SimFileViewer& files() { return desktop.fileViewer(); }
    // Scripts are collected instead of run. Each call builds a new launcher, so what carries over
    // between two calls is the desktop and the scripts, not the launcher's own state. The callback
    // holds this fixture by pointer, so a launcher must not outlive it.
    CalendarAppLauncher launcher() {
        return {desktop.fileViewer(), desktop.workspace(), [this](const QString& source) { scripts.append(source); }};
    }
    QStringList launched() const {
        QStringList ids;
        for (const auto& request : desktop.workspace().launchRequests())
            ids.append(request.bundleIdentifier);
        return ids;
    }
    // Takes only the requests to open with the default application and joins their addresses in
    // call order; other calls to the file viewer are skipped.
    QList<QUrl> opened() const {
        QList<QUrl> urls;
        for (const auto& call : desktop.fileViewer().calls())
            if (call.request == SimFileViewer::Request::openWithDefaultApplication) urls += call.urls;
        return urls;
    }

    platform::sim::SimDesktop desktop;
    QStringList scripts;
};

// One desktop setup and what open() must do with it. The launches, addresses and script are all
// checked every time, so a case also proves that the other ways were not taken.
struct LaunchCase {
    const char* name;
    QStringList installed;
    QString defaultHandler;
    QString stored;
    bool withDate;
    QStringList schemes; // schemes that have a handler
    QStringList launched;
    QStringList opened;
    bool scripted;
};

class CalendarLaunchTable : public CalendarLauncherTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(CalendarLaunchTable, opens_the_chosen_or_default_app_and_shows_the_day_where_it_can) {
    const LaunchCase& c = GetParam();
    for (const QString& id : c.installed)
        install(id, id);
    // Installing an app does not make it the calendar app in this setup: the handlers and the
    // default for the calendar type are set separately, so a case can name a default that differs
    // from the stored choice.
    files().setTypeHandlers(QString(CalendarAppLauncher::calendarMimeType), c.installed);
    files().setDefaultTypeHandler(QString(CalendarAppLauncher::calendarMimeType), c.defaultHandler);
    for (const QString& scheme : c.schemes)
        files().setSchemeHandler(scheme, QString::fromLatin1(fantastical));

    // The last second of the day is used so that rounding up or a shift in zone would show as 8
    // March instead of 7 March.
    launcher().open(c.stored,
                    c.withDate ? std::optional(QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59))) : std::nullopt);

    EXPECT_EQ(launched(), c.launched);
    QList<QUrl> expectedUrls;
    for (const QString& url : c.opened)
        expectedUrls.append(QUrl(url));
    EXPECT_EQ(opened(), expectedUrls);
    EXPECT_EQ(!scripts.isEmpty(), c.scripted);
}

// Read together, the cases give the order of decisions. A stored app wins if it is installed, and
// otherwise the default is used, with the calendar file handler replaced by Calendar itself. A day
// then goes by script to Calendar or by address to Fantastical, neither with an extra launch.
// Other apps, and Fantastical without a scheme handler, are just launched, and with no app at all
// the fallback address is opened.
INSTANTIATE_TEST_SUITE_P(
    Launcher, CalendarLaunchTable,
    ::testing::Values(
        LaunchCase{"calendar_default_with_a_day_runs_the_script_only", {ical}, ical, "", true, {}, {}, {}, true},
        LaunchCase{"calendar_default_without_a_day_is_launched", {ical}, ical, "", false, {}, {ical}, {}, false},
        LaunchCase{"the_file_handler_falls_back_to_calendar",
                   {ical, fileHandler},
                   fileHandler,
                   "",
                   false,
                   {},
                   {ical},
                   {},
                   false},
        LaunchCase{"a_chosen_app_wins_over_the_default",
                   {ical, "org.gnome.Calendar"},
                   ical,
                   "org.gnome.Calendar",
                   true,
                   {},
                   {"org.gnome.Calendar"},
                   {},
                   false},
        LaunchCase{"an_uninstalled_choice_uses_the_default",
                   {"org.gnome.Calendar"},
                   "org.gnome.Calendar",
                   "gone",
                   false,
                   {},
                   {"org.gnome.Calendar"},
                   {},
                   false},
        LaunchCase{"fantastical_in_any_case_gets_the_day_by_its_newest_scheme",
                   {fantastical},
                   fantastical,
                   "",
                   true,
                   {"x-fantastical3", "x-fantastical2"},
                   {},
                   {"x-fantastical3://show/calendar/2026-03-07"},
                   false},
        LaunchCase{"fantastical_falls_back_to_the_older_scheme",
                   {fantastical},
                   fantastical,
                   "",
                   true,
                   {"x-fantastical2"},
                   {},
                   {"x-fantastical2://show/calendar/2026-03-07"},
                   false},
        LaunchCase{"fantastical_without_schemes_is_launched",
                   {fantastical},
                   fantastical,
                   "",
                   true,
                   {},
                   {fantastical},
                   {},
                   false},
        LaunchCase{"no_app_opens_the_fallback_address", {}, "", "", true, {}, {}, {"ical://"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarLauncherTest, the_day_script_names_the_local_day_in_plain_numbers) {
    install(ical, QStringLiteral("Calendar"));
    launcher().open({}, QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    ASSERT_EQ(scripts.size(), 1);
    // The order of the script's lines matters. The day goes to 1 first because AppleScript carries
    // a day that the month doesn't have into the next one: on the 31st, setting the month to
    // February would end up in March. The real day is set last, when year and month are in place.
    EXPECT_EQ(scripts.front(), QStringLiteral("tell application \"Calendar\"\nactivate\nset targetDate to current "
                                              "date\nset day of targetDate to 1\nset year of targetDate to 2026\nset "
                                              "month of targetDate to 12\nset day of targetDate to 31\nview calendar "
                                              "at targetDate\nend tell"));
}

TEST_F(CalendarLauncherTest, the_picker_lists_each_handler_once_by_name_and_a_stale_choice_last) {
    install(QStringLiteral("b.second"), QStringLiteral("Agenda"));
    install(QStringLiteral("a.first"), QStringLiteral("agenda"));
    install(QStringLiteral("z.cal"), QStringLiteral("Calendar"));
    install(QString::fromLatin1(fileHandler), QStringLiteral("Calendar File Handler"));
    install(QString(), QStringLiteral("No identifier"));
    // The handlers come unsorted, with z.cal twice and the file handler among them. The list must
    // drop the repeat and the file handler, and sort by name without regard to case. Both agendas
    // thus come before Calendar, with b.second ahead of a.first, so identifiers don't decide the
    // order.
    files().setTypeHandlers(QString(CalendarAppLauncher::calendarMimeType),
                            {"z.cal", fileHandler, "b.second", "z.cal", "a.first"});

    using Choice = CalendarAppLauncher::Choice;
    // The stored app old.app is not among the handlers, so it is added at the end with its
    // identifier as its name, and the picker can still show the current choice.
    EXPECT_EQ(
        launcher().loadInstalledApps(QStringLiteral("old.app")),
        (QList<Choice>{{"b.second", "Agenda"}, {"a.first", "agenda"}, {"z.cal", "Calendar"}, {"old.app", "old.app"}}));
    // A stored choice that is already a handler adds no entry of its own, which leaves the three
    // handlers.
    EXPECT_EQ(launcher().loadInstalledApps(QStringLiteral("z.cal")).size(), 3);
}

// The day shown is the local day of the moment, whatever the zone: local midnight and the second before it.
class CalendarLaunchZones : public CalendarLauncherTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CalendarLaunchZones, a_moment_at_or_just_before_local_midnight_shows_that_local_day) {
    std::optional<test::ScopedEnvironmentVariable> zone;
    zone.emplace("TZ", QByteArray(GetParam()));
    // The C library keeps the zone it has read, so it must be told to read TZ again before a local
    // time is worked out.
    tzset();
    install(QString::fromLatin1(fantastical), QStringLiteral("Fantastical"));
    install(QString::fromLatin1(ical), QStringLiteral("Calendar"));
    files().setSchemeHandler("x-fantastical3", QString::fromLatin1(fantastical));
    // Handed over in UTC, as a moment from another part of the program may be.
    const QDateTime midnight = QDateTime(QDate(2026, 3, 7), QTime(0, 0)).toUTC();
    // In UTC these moments can fall on a neighbouring day. Midnight in Kiritimati, 14 hours ahead,
    // is 10:00 on 6 March, and the last second in Los Angeles, 8 hours behind, is 07:59:59 on 8
    // March. Taking the date without converting to local time first would give the wrong day.
    const QDateTime lastSecond = QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)).toUTC();
    launcher().open(QString::fromLatin1(fantastical), midnight);
    launcher().open(QString::fromLatin1(fantastical), lastSecond);
    EXPECT_EQ(opened(), QList<QUrl>({QUrl("x-fantastical3://show/calendar/2026-03-07"),
                                     QUrl("x-fantastical3://show/calendar/2026-03-07")}));
    launcher().open(QString::fromLatin1(ical), lastSecond);
    // The two Fantastical calls before must not have produced a script, so the only one here comes
    // from Calendar.
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_TRUE(scripts.front().contains("set day of targetDate to 7\n"));
    // The variable is restored before the zone is read again; in the other order the C library
    // would keep the test's zone for the tests that follow.
    zone.reset();
    tzset();
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarLaunchZones,
                         ::testing::Values("UTC", "Pacific/Kiritimati", "America/Los_Angeles", "Asia/Kolkata"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "America/Los_Angeles" becomes "America_Los_Angeles".
                             std::string name(info.param);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace
} // namespace quayline
