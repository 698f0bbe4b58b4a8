// The loaders over the desktop's calendar server, on a bus of the test's own that starts the server's
// registry and calendar factory in a temporary home.

#include "platform/Calendars.h"
#include "platform/x11/EdsCalendars.h"
#include "platform/x11/calendar/EdsCalendarStore.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <csignal>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Serves twice: the fixture skips its tests when one of the files is missing, and otherwise hands
// the list to the private bus as the services it may start.
const QStringList serverServices{
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Sources5.service"),
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Calendar8.service")};

// Reads the process state from /proc. A process that has ended but has not been reaped by its
// parent is in state Z and counts as not running.
bool isRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.read(4096);
    // The name in parentheses may itself contain spaces or parentheses, so the search is for the
    // last closing one. In "42 (a b) S 1" it is at index 7 and the state letter two further on, at
    // 9.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Another program writing to the same calendars: the built-in calendar and task list, through libecal.
class OtherClient {
public:
    // Opens the registry, then the calendar, then the task list, and stops connecting at the first
    // failure, so that m_error keeps the reason. The object is built either way; callers check
    // isOpen().
    OtherClient() {
        m_registry = e_source_registry_new_sync(nullptr, &m_error);
        if (!m_registry) return;
        ESource* calendar = e_source_registry_ref_builtin_calendar(m_registry);
        ESource* tasks = e_source_registry_ref_builtin_task_list(m_registry);
        m_events = E_CAL_CLIENT(
            e_cal_client_connect_sync(calendar, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &m_error));
        if (m_events)
            m_tasks = E_CAL_CLIENT(
                e_cal_client_connect_sync(tasks, E_CAL_CLIENT_SOURCE_TYPE_TASKS, guint32(-1), nullptr, &m_error));
        // The ref functions hand over references that belong to the caller. They are dropped here
        // whether or not the connections succeeded.
        g_object_unref(calendar);
        g_object_unref(tasks);
    }
    // Releases in the reverse order of opening. Any of the pointers may be null after a failed
    // constructor.
    ~OtherClient() {
        if (m_tasks) g_object_unref(m_tasks);
        if (m_events) g_object_unref(m_events);
        if (m_registry) g_object_unref(m_registry);
        g_clear_error(&m_error);
    }
    // The task list is opened last and only after the others, so having it means that all of them
    // are open.
    bool isOpen() const { return m_tasks; }
    QString error() const { return QString::fromUtf8(m_error ? m_error->message : ""); }

    // Saves the component in the task list or the calendar and returns the UID under which the
    // server stored it, or an empty string if parsing or saving failed.
    QString create(bool task, const QString& ical) {
        ICalComponent* component = i_cal_component_new_from_string(ical.toUtf8().constData());
        gchar* uid = nullptr;
        // Text that does not parse gives a null component, and the && then keeps it from reaching
        // the server.
        const bool created =
            component && e_cal_client_create_object_sync(task ? m_tasks : m_events, component,
                                                         E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &m_error);
        if (component) g_object_unref(component);
        const QString result = created ? QString::fromUtf8(uid) : QString();
        // Accepts the null that uid still holds after a failure.
        g_free(uid);
        return result;
    }
    // Saves one occurrence of a recurring event on its own (the component has a RECURRENCE-ID).
    bool modifyOccurrence(const QString& ical) {
        ICalComponent* component = i_cal_component_new_from_string(ical.toUtf8().constData());
        // The THIS mode limits the change to the occurrence named by the RECURRENCE-ID and leaves
        // the rest of the series alone.
        const bool modified =
            component && e_cal_client_modify_object_sync(m_events, component, E_CAL_OBJ_MOD_THIS,
                                                         E_CAL_OPERATION_FLAG_NONE, nullptr, &m_error);
        if (component) g_object_unref(component);
        return modified;
    }
    // An empty result means that the task could not be fetched. A task without a STATUS still
    // yields a value, so testing the optional itself asks whether the server has the task, and
    // comparing it with a status asks for more.
    std::optional<ICalPropertyStatus> taskStatus(const QString& uid) {
        ICalComponent* component = nullptr;
        if (!e_cal_client_get_object_sync(m_tasks, uid.toUtf8().constData(), nullptr, &component, nullptr, &m_error))
            return std::nullopt;
        const ICalPropertyStatus status = i_cal_component_get_status(component);
        g_object_unref(component);
        return status;
    }

private:
    GError* m_error = nullptr;
    ESourceRegistry* m_registry = nullptr;
    ECalClient* m_events = nullptr;
    ECalClient* m_tasks = nullptr;
};

// Writes a time in iCalendar's UTC form, so the components need no time zone definition: noon on 3
// June 2026 in Berlin becomes 20260603T100000Z.
QString utc(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Gives each test its own home and its own session bus. The environment members are set while the
// fixture is constructed, so they are in place when SetUp starts the bus and, through it, the
// server.
class EdsCalendarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp at once with bus still null. GoogleTest calls TearDown even then,
        // which is why that checks for it.
        for (const QString& service : serverServices)
            if (!QFile::exists(service))
                GTEST_SKIP() << "the calendar server is not installed: " << service.toStdString();
        ASSERT_TRUE(home.isValid());
        for (const char* folder : {"config", "data", "cache", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        // A runtime directory is expected to be open to its owner alone.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bus = std::make_unique<test::PrivateSessionBus>(serverServices);
        ASSERT_TRUE(bus->isRunning()) << bus->errorMessage().toStdString();
        // GLib's one session connection of the process, shared with the server's client code: the bus ends
        // before the test does, which must not end the test.
        connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_TRUE(connection);
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    }
    void TearDown() override {
        // Running fetches still talk to the server, so they have to end before its bus does.
        platform::Calendars::fetchPool().waitForDone();
        if (!bus) return;
        // The process ids are asked for while the bus object exists; after the reset there would
        // be nothing left to ask.
        const QList<qint64> server = bus->activatedProcesses();
        bus.reset();
        EXPECT_FALSE(server.isEmpty());
        // Ending the bus must take the started servers with it, or each test would leave processes
        // behind that work in a deleted home.
        for (qint64 pid : server)
            EXPECT_FALSE(isRunning(pid)) << "process " << pid << " outlived the bus";
        if (connection) g_object_unref(connection);
    }

    // Must stay above the variables below, whose initial values are built from its path.
    QTemporaryDir home;
    test::ScopedEnvironmentVariable homeVariable{"HOME", home.path().toUtf8()};
    test::ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8()};
    test::ScopedEnvironmentVariable data{"XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8()};
    test::ScopedEnvironmentVariable cache{"XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8()};
    test::ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toUtf8()};
    // Keeps settings in memory, so the tests neither read nor change those of the user's desktop.
    test::ScopedEnvironmentVariable settings{"GSETTINGS_BACKEND", QByteArray("memory")};
    std::unique_ptr<test::PrivateSessionBus> bus;
    GDBusConnection* connection = nullptr;
};

// Follows data in both directions: what another program saves shows up in the loaders, and what
// the reminder loader changes shows up for the other program. Five events are expected at first:
// three daily occurrences of Standup, one Review and one Holiday.
TEST_F(EdsCalendarsTest, events_with_occurrences_and_links_list_and_a_to_do_completes) {
    OtherClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime first = now.addSecs(3600);
    // The doubled backslash leaves an escaped line break in the iCalendar text, so the link stands
    // in the middle of a description. The word after it must not become part of the address
    // checked below.
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:standup\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Standup\r\n"
                                                   "DESCRIPTION:Agenda\\nJoin: https://zoom.us/j/987654 please\r\n"
                                                   "END:VEVENT\r\n")
                                        .arg(utc(first), utc(first.addSecs(900))))
                     .isEmpty())
        << other.error().toStdString();
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:review\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "SUMMARY:Review\r\nLOCATION:Room 4\r\nEND:VEVENT\r\n")
                                        .arg(utc(now.addSecs(7200)), utc(now.addSecs(9000))))
                     .isEmpty());
    // The end of a DATE event is the first day that no longer belongs to it, so tomorrow to the
    // day after makes a single day.
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:holiday\r\nDTSTART;VALUE=DATE:%1\r\n"
                                                   "DTEND;VALUE=DATE:%2\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\n")
                                        .arg(now.date().addDays(1).toString(QStringLiteral("yyyyMMdd")),
                                             now.date().addDays(2).toString(QStringLiteral("yyyyMMdd"))))
                     .isEmpty());
    const QString todo = other.create(
        true, QStringLiteral("BEGIN:VTODO\r\nUID:notes\r\nSUMMARY:Send notes\r\nDUE;VALUE=DATE:%1\r\nEND:VTODO\r\n")
                  .arg(now.date().toString(QStringLiteral("yyyyMMdd"))));
    ASSERT_FALSE(todo.isEmpty()) << other.error().toStdString();

    auto calendars = std::make_shared<platform::x11::EdsCalendars>();
    CalendarFamilyStore store(calendars);
    CalendarFamilyEventLoader events(
        store, [] { return QDateTime::currentDateTime(); }, Qt::blue);
    CalendarFamilyReminderLoader reminders(store, [] { return QDateTime::currentDateTime(); });
    events.load(3, 0);
    reminders.refresh();
    // The two loaders finish independently of each other, so the wait is for both.
    ASSERT_TRUE(test::waitUntil([&] { return events.events().size() == 5 && reminders.items().size() == 1; }, 30s))
        << events.events().size() << " events, " << reminders.items().size() << " reminders";
    EXPECT_EQ(events.access(), CalendarFamilyAccess::granted);

    QStringList titles, ids;
    for (const CalendarFamilyEvent& event : events.events()) {
        titles.append(event.title);
        ids.append(event.id);
        if (event.title == u"Standup") {
            ASSERT_TRUE(event.meeting);
            EXPECT_EQ(event.meeting->provider, MeetingProvider::zoom);
            EXPECT_EQ(event.meeting->url, QUrl(QStringLiteral("https://zoom.us/j/987654")));
            // Only the minute is compared, because the three occurrences share it while their
            // dates differ, and their local hour can shift if the clocks change in between.
            EXPECT_EQ(event.start.time().minute(), first.time().minute());
        } else if (event.title == u"Holiday") {
            EXPECT_TRUE(event.isAllDay) << "a DATE start is a whole day";
            EXPECT_EQ(event.start, now.date().addDays(1).startOfDay());
            EXPECT_EQ(event.end, now.date().addDays(2).startOfDay());
            // The checks after the branches are for timed events and would fail for a whole day.
            continue;
        } else {
            EXPECT_FALSE(event.meeting);
            EXPECT_EQ(event.location, QStringLiteral("Room 4"));
        }
        EXPECT_FALSE(event.isAllDay);
        EXPECT_FALSE(event.calendarTitle.isEmpty());
    }
    EXPECT_EQ(titles.count(QStringLiteral("Standup")), 3);
    EXPECT_EQ(titles.count(QStringLiteral("Review")), 1);
    // The three occurrences come from one component with one UID, so five distinct ids mean that
    // something beyond the UID goes into each of them.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 5) << "each occurrence has its own id";

    // A copy, since the list is loaded again after the change below and a reference into it might
    // not survive.
    const CalendarFamilyReminder notes = reminders.items().front();
    EXPECT_EQ(notes.title, QStringLiteral("Send notes"));
    ASSERT_TRUE(notes.due);
    EXPECT_EQ(notes.due->date(), now.date());
    EXPECT_FALSE(notes.dueHasTime);

    reminders.setCompleted(notes, true);
    // First the server's own copy is checked through the other client, then the loader's list. The
    // second wait guards against an empty list, on which front() would be undefined.
    ASSERT_TRUE(test::waitUntil([&] { return other.taskStatus(todo) == I_CAL_STATUS_COMPLETED; }, 30s));
    ASSERT_TRUE(
        test::waitUntil([&] { return !reminders.items().isEmpty() && reminders.items().front().isCompleted; }, 30s));

    // Another program's change reloads the loaders without being asked.
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:later\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "SUMMARY:Added later\r\nEND:VEVENT\r\n")
                                        .arg(utc(now.addSecs(10800)), utc(now.addSecs(11700))))
                     .isEmpty());
    EXPECT_TRUE(test::waitUntil([&] { return events.events().size() == 6; }, 30s));
    // This to-do has no due date and must be listed all the same.
    other.create(true, QStringLiteral("BEGIN:VTODO\r\nUID:more\r\nSUMMARY:More\r\nEND:VTODO\r\n"));
    EXPECT_TRUE(test::waitUntil([&] { return reminders.items().size() == 2; }, 30s));

    // A to-do added here is due today, in the default list, and the server has it.
    reminders.addReminder(QStringLiteral("Water the plants"));
    ASSERT_TRUE(test::waitUntil([&] { return reminders.items().size() == 3; }, 30s));
    const CalendarFamilyReminder added = reminders.items().back();
    EXPECT_EQ(added.title, QStringLiteral("Water the plants"));
    ASSERT_TRUE(added.due);
    EXPECT_EQ(added.due->date(), QDate::currentDate());
    EXPECT_FALSE(added.dueHasTime);
    // Takes everything after the first slash of the loader's id as the server's UID, further
    // slashes included. The optional is tested for presence alone, so any status will do.
    EXPECT_TRUE(other.taskStatus(added.id.section(u'/', 1))) << "the server has it";
}

// The task lists are there by the time access is granted, though the server starts its calendars only then: a
// reminder added at that moment is saved to the default list, where another program finds it.
TEST_F(EdsCalendarsTest, a_reminder_added_as_access_is_granted_is_saved) {
    auto calendars = std::make_shared<platform::x11::EdsCalendars>();
    CalendarFamilyStore store(calendars);
    CalendarFamilyReminderLoader reminders(store, [] { return QDateTime::currentDateTime(); });
    // Adds the reminder from within the signal, the earliest moment at which a caller can know of
    // the access. Connecting before refresh() makes sure that the change is not missed.
    QObject::connect(&reminders, &CalendarFamilyReminderLoader::accessChanged, &reminders, [&] {
        if (reminders.access() == CalendarFamilyAccess::granted) reminders.addReminder(QStringLiteral("Buy milk"));
    });
    reminders.refresh();
    ASSERT_TRUE(test::waitUntil([&] { return reminders.access() == CalendarFamilyAccess::granted; }, 30s));
    // A size of 1 also rules out that the reminder was added twice.
    ASSERT_TRUE(test::waitUntil([&] { return reminders.items().size() == 1; }, 30s)) << "the reminder was dropped";
    EXPECT_EQ(reminders.items().front().title, QStringLiteral("Buy milk"));
    // Opened only now on purpose: a second client connecting earlier would itself have made the
    // server start its calendars, and the moment under test would be gone.
    OtherClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    EXPECT_TRUE(other.taskStatus(reminders.items().front().id.section(u'/', 1))) << "the server has it";
}

// Events that repeat every second, by their frequency or by a daily rule's time lists: each is expanded only over the
// days shown and only so far, so that the fetch ends promptly, with every other event still in it; a saved instance
// stands in for the occurrence it replaces.
TEST_F(EdsCalendarsTest, secondly_recurrences_are_bounded_and_leave_room_for_the_other_events) {
    OtherClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    const QDateTime midnight = QDate::currentDate().startOfDay();
    // Each of the seven starts 30 days back and has no end, so 30 times 86,400, or 2,592,000,
    // occurrences lie before today. Counting them off one by one from the start would use up any
    // reasonable limit before the first day shown.
    for (int i = 0; i < 7; ++i)
        ASSERT_FALSE(other
                         .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:tick%1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                                                       "RRULE:FREQ=SECONDLY\r\nSUMMARY:Tick\r\nEND:VEVENT\r\n")
                                            .arg(i)
                                            .arg(utc(midnight.addDays(-30)), utc(midnight.addDays(-30).addSecs(1))))
                         .isEmpty())
            << other.error().toStdString();
    // A daily rule whose time lists make it repeat every second too.
    QStringList everyMinute;
    // The numbers 0 to 59 serve as both the minutes and the seconds of the rule, and the first 24
    // of them as its hours. That is 24 times 60 times 60, or 86,400, occurrences a day from a rule
    // that calls itself daily.
    for (int i = 0; i < 60; ++i)
        everyMinute << QString::number(i);
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:daily-seconds\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "RRULE:FREQ=DAILY;BYHOUR=%3;BYMINUTE=%4;BYSECOND=%4\r\n"
                                                   "SUMMARY:Second\r\nEND:VEVENT\r\n")
                                        .arg(utc(midnight.addDays(-30)), utc(midnight.addDays(-30).addSecs(1)),
                                             everyMinute.mid(0, 24).join(u','), everyMinute.join(u',')))
                     .isEmpty())
        << other.error().toStdString();
    // Noon tomorrow, so both lunches, tomorrow's and the next day's, are still ahead whenever the
    // test runs.
    const QDateTime lunch = midnight.addDays(1).addSecs(12 * 3600);
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:lunch\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "RRULE:FREQ=DAILY;COUNT=2\r\nSUMMARY:Lunch\r\nEND:VEVENT\r\n")
                                        .arg(utc(lunch), utc(lunch.addSecs(3600))))
                     .isEmpty())
        << other.error().toStdString();
    // The RECURRENCE-ID names the second lunch by its original start, while DTSTART moves it one
    // hour later. The new title makes the replacement countable apart from the series.
    ASSERT_TRUE(other.modifyOccurrence(
        QStringLiteral("BEGIN:VEVENT\r\nUID:lunch\r\nRECURRENCE-ID:%1\r\n"
                       "DTSTART:%2\r\nDTEND:%3\r\nSUMMARY:Late lunch\r\nEND:VEVENT\r\n")
            .arg(utc(lunch.addDays(1)), utc(lunch.addDays(1).addSecs(3600)), utc(lunch.addDays(1).addSecs(7200)))))
        << other.error().toStdString();

    auto calendars = std::make_shared<platform::x11::EdsCalendars>();
    CalendarFamilyStore store(calendars);
    CalendarFamilyEventLoader events(
        store, [] { return QDateTime::currentDateTime(); }, Qt::blue);
    events.load(3, 0);
    // Counts in the loader's current list on each call, so it can be used again after a reload.
    const auto titled = [&](const QString& title) {
        return std::count_if(events.events().begin(), events.events().end(),
                             [&](const CalendarFamilyEvent& event) { return event.title == title; });
    };
    // Expanded without bound, these rules would keep the fetch from ending, or fill it before the lunches.
    ASSERT_TRUE(test::waitUntil([&] { return events.hasLoaded(); }, 30s));
    // Stops the test here if the lunches were crowded out, and prints how many events there were
    // instead.
    ASSERT_GT(titled(QStringLiteral("Lunch")), 0) << events.events().size() << " events";
    // The series has two occurrences and one of them was replaced. A count of 2 would mean that
    // the original is shown beside its replacement.
    EXPECT_EQ(titled(QStringLiteral("Lunch")), 1);
    EXPECT_EQ(titled(QStringLiteral("Late lunch")), 1) << "the saved instance replaces the second lunch";
    const auto ticks = titled(QStringLiteral("Tick"));
    EXPECT_GT(ticks, 0);
    // The limit applies to each event, so the seven together may reach seven times that number.
    // Only an upper bound and at least one occurrence are required of them.
    EXPECT_LE(ticks, 7 * qsizetype(platform::x11::EdsCalendarStore::occurrencesPerEvent));
    // Here the count is exact: the rule has far more seconds to offer, so it must run right up to
    // the limit and stop there.
    EXPECT_EQ(titled(QStringLiteral("Second")), platform::x11::EdsCalendarStore::occurrencesPerEvent);
    // The series began 30 days ago, so an expansion that started at DTSTART would show up here as
    // events that ended before today.
    for (const CalendarFamilyEvent& event : events.events())
        EXPECT_GE(event.end, midnight) << "only the days shown";
}

// The server stops answering while a fetch waits for it: the fetch ends at its deadline, kept by a thread of its
// own, while the main thread itself waits for the fetch (as it waited in Qt's painting for a pooled thread).
TEST_F(EdsCalendarsTest, a_fetch_from_a_server_that_stops_answering_ends_at_its_deadline_while_the_main_thread_waits) {
    OtherClient other;
    ASSERT_TRUE(other.isOpen()) << other.error().toStdString();
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_FALSE(other
                     .create(false, QStringLiteral("BEGIN:VEVENT\r\nUID:review\r\nDTSTART:%1\r\nDTEND:%2\r\n"
                                                   "SUMMARY:Review\r\nEND:VEVENT\r\n")
                                        .arg(utc(now.addSecs(3600)), utc(now.addSecs(7200))))
                     .isEmpty())
        << other.error().toStdString();
    auto calendars = std::make_shared<platform::x11::EdsCalendars>();
    CalendarFamilyStore store(calendars);
    CalendarFamilyEventLoader events(
        store, [] { return QDateTime::currentDateTime(); }, Qt::blue);
    events.load(3, 0);
    // The first load has to succeed, so that the later fetch waits on a connected calendar and not
    // on the connecting itself.
    ASSERT_TRUE(test::waitUntil([&] { return events.events().size() == 1; }, 30s)) << "the calendar is connected";

    const QList<qint64> server = bus->activatedProcesses();
    ASSERT_FALSE(server.isEmpty());
    // A stopped process keeps its connections open and simply does not reply. Killing it would
    // break the connection and give the fetch an error at once.
    for (qint64 pid : server)
        ::kill(pid_t(pid), SIGSTOP);
    // Also runs when an assertion leaves the test early. It is needed before TearDown, since a
    // stopped process cannot act on the end of its bus and would be reported as having outlived
    // it.
    const auto resume = qScopeGuard([&] {
        for (qint64 pid : server)
            ::kill(pid_t(pid), SIGCONT);
    });
    // Written by the pooled thread and read by the main one. It shows that the call came back, not
    // merely that the wait ended.
    std::atomic<bool> fetched = false;
    QElapsedTimer timer;
    timer.start();
    // Calls the calendars directly, without a loader, so the time measured is that of a single
    // fetch. Its result is not looked at.
    platform::Calendars::fetchPool().start([&] {
        calendars->events(now, now.addDays(1));
        fetched = true;
    });
    constexpr int deadline = platform::x11::EdsCalendarStore::fetchTimeoutMs;
    // Blocks the main thread without handling events, so a timeout that relied on the main event
    // loop could not fire. The ten extra seconds turn a fetch that hangs into a failure instead of
    // a test that does not end.
    EXPECT_TRUE(platform::Calendars::fetchPool().waitForDone(deadline + 10000));
    EXPECT_TRUE(fetched);
    // The lower bound shows that the fetch really waited, with 100 ms allowed for timer
    // inaccuracy. The upper bound leaves five seconds for it to wind up after the deadline.
    EXPECT_GE(timer.elapsed(), deadline - 100) << "the server answered after all";
    EXPECT_LT(timer.elapsed(), deadline + 5000);
}

// Stands outside the fixture, because it needs no server and so can run where none is installed.
TEST(EdsCalendarsWithoutServer, access_is_denied_without_a_session_bus) {
    // Set before the calendars are created, so that they find no usable bus address from the
    // start.
    test::ScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", QByteArray("disabled:"));
    auto calendars = std::make_shared<platform::x11::EdsCalendars>();
    CalendarFamilyStore store(calendars);
    CalendarFamilyEventLoader events(
        store, [] { return QDateTime::currentDateTime(); }, Qt::blue);
    events.refresh();
    // Denied access must still end the loading, or a widget would wait for an answer that does not
    // come.
    ASSERT_TRUE(test::waitUntil([&] { return events.hasLoaded(); }, 30s));
    EXPECT_EQ(events.access(), CalendarFamilyAccess::denied);
    // The loader above covers events; tasks are asked about separately and must give the same
    // answer.
    EXPECT_EQ(calendars->status(platform::Calendars::Entity::tasks), platform::Calendars::Status::denied);
}

} // namespace
} // namespace quayline
