// The quayline program with the desktop's calendar server on a private bus: a click on a joinable call's tile
// hands its link to the desktop's web handler, a click on the week tile starts the calendar application, and a
// reminder typed into the reminders panel reaches the server's task list. Both handlers are fake desktop entries of the
// test's own that note how they were started.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramDock.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <memory>
#include <optional>

namespace quayline {
namespace {

// The fixture skips its tests when one of these service files is absent, and passes the same list
// to the private bus.
const QStringList serverServices{
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Sources5.service"),
    QStringLiteral("/usr/share/dbus-1/services/org.gnome.evolution.dataserver.Calendar8.service")};

const QString meetingLink = QStringLiteral("https://zoom.us/j/5550001234");

// Gives the UTC form that iCalendar uses, so 14:05 at one hour ahead of UTC on 9 March 2026
// becomes 20260309T130500Z. The quotes keep T and Z as plain letters.
QString utc(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Creates missing parent folders and replaces old contents. A short write counts as failure, and
// empty permissions leave the file's rights as created.
bool writeFile(const QString& path, const QByteArray& contents, QFile::Permissions permissions = {}) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

// A file that cannot be opened reads as empty, so this can be polled before the file exists.
QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trimming matters for the notes: a handler started without arguments writes "started", a space
// and a newline, which must read back as "started". Only the first 4096 bytes are read.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(4096)).trimmed() : QString();
}

class CalendarLaunchProgramX11Test : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A failed ASSERT in the base class only leaves the base SetUp, so this one has to stop by
        // itself.
        if (HasFatalFailure()) return;
        for (const QString& service : serverServices)
            if (!QFile::exists(service))
                GTEST_SKIP() << "the calendar server is not installed: " << service.toStdString();
        ASSERT_TRUE(m_folder.isValid());
        QDir(m_folder.path()).mkpath(QStringLiteral("cache"));
        ASSERT_TRUE(addHandler(QStringLiteral("test-browser"), QStringLiteral("x-scheme-handler/https"), m_browserNote));
        ASSERT_TRUE(addHandler(QStringLiteral("test-calendar"), QStringLiteral("text/calendar"), m_calendarNote));
        // The names here must match the ids passed to addHandler, which become the desktop file
        // names.
        ASSERT_TRUE(writeFile(config(QStringLiteral("mimeapps.list")),
                              "[Default Applications]\n"
                              "x-scheme-handler/https=test-browser.desktop\n"
                              "text/calendar=test-calendar.desktop\n"));
    }
    // The program stops before its bus goes away: it gets ten seconds to end on request and is
    // then killed. This also runs after a skipped SetUp, when no program has started and the bus
    // pointer is still null.
    void TearDown() override {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(10000)) m_program.kill();
            m_program.waitForFinished(5000);
        }
        m_bus.reset();
    }

    QString config(const QString& name) const { return m_folder.fileLocations().roots().configHome + u'/' + name; }
    QString data(const QString& name) const { return m_folder.fileLocations().roots().dataHome + u'/' + name; }

    // A desktop entry handling `type` whose program writes "started" and its arguments to `note`.
    bool addHandler(const QString& id, const QString& type, const QString& note) {
        const QString script = m_folder.path() + u'/' + id + QStringLiteral(".sh");
        // The redirect replaces the note on each start, so it holds the latest one only. The path
        // stands in single quotes and so must not contain one.
        const QByteArray program = "#!/bin/sh\nprintf 'started %s\\n' \"$*\" > '" + note.toUtf8() + "'\n";
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" +
                                 script.toUtf8() + " %u\nMimeType=" + type.toUtf8() + ";\n";
        // The script needs the owner's execute right, or the desktop entry could not start it.
        return writeFile(script, program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
               writeFile(data(QStringLiteral("applications/") + id + QStringLiteral(".desktop")), entry);
    }

    // The server's built-in calendar holding these events, then the server on the bus.
    void startServer(const QByteArray& events) {
        // The calendar file is written before the bus starts, so the server finds the events when
        // it loads. The argument must be empty or hold whole components with CRLF line ends. A
        // failed ASSERT leaves only this method, so callers check HasFatalFailure afterwards.
        ASSERT_TRUE(writeFile(data(QStringLiteral("evolution/calendar/system/calendar.ics")),
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quayline//Tests//EN\r\n" + events +
                                  "END:VCALENDAR\r\n"));
        m_bus = std::make_unique<test::PrivateSessionBus>(serverServices);
        ASSERT_TRUE(m_bus->isRunning()) << m_bus->errorMessage().toStdString();
    }

    // The program with these preferences, and its bar once it has settled.
    std::optional<QRect> startDock(const QString& preferences) {
        // A failure at this or a later step gives nullopt, which the tests turn into a fatal
        // failure. The preferences must be written before the program starts.
        if (!test::writeProgramPreferences(m_folder, preferences)) return std::nullopt;
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        if (!m_program.waitForStarted()) return std::nullopt;
        const QString window = test::waitForDockWindow(session(), m_program.processId());
        if (window.isEmpty()) return std::nullopt;
        return test::settledBar(session(), window);
    }

    // The result speaks only for the xdotool command, so the tests wait separately for what the
    // click should cause.
    bool click(const QPoint& point) {
        return session()
            .run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"})
            .has_value();
    }

    // The folder comes first because the initialisers below read its path, and it is destroyed
    // last.
    test::PrivatePreferencesFolder m_folder;
    test::ScopedEnvironmentVariable m_home{"HOME", m_folder.path().toUtf8()};
    test::ScopedEnvironmentVariable m_cache{"XDG_CACHE_HOME", (m_folder.path() + QStringLiteral("/cache")).toUtf8()};
    // The memory backend keeps GSettings values inside the process, so the user's stored settings
    // stay untouched.
    test::ScopedEnvironmentVariable m_settings{"GSETTINGS_BACKEND", QByteArray("memory")};
    const QString m_browserNote = m_folder.path() + QStringLiteral("/browser-note");
    const QString m_calendarNote = m_folder.path() + QStringLiteral("/calendar-note");
    std::unique_ptr<test::PrivateSessionBus> m_bus;
    QProcess m_program;
};

TEST_F(CalendarLaunchProgramX11Test, a_click_on_a_call_about_to_start_opens_its_link) {
    const QDateTime now = QDateTime::currentDateTime();
    // The call starts in 5 minutes and ends in 35, and its link is carried in the location.
    startServer("BEGIN:VEVENT\r\nUID:call-1@quayline.test\r\nDTSTAMP:" + utc(now).toLatin1() +
                "\r\nDTSTART:" + utc(now.addSecs(300)).toLatin1() + "\r\nDTEND:" + utc(now.addSecs(2100)).toLatin1() +
                "\r\nSUMMARY:Design review\r\nLOCATION:" + meetingLink.toLatin1() + "\r\nEND:VEVENT\r\n");
    if (HasFatalFailure()) return;
    const std::optional<QRect> bar =
        startDock("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                  "\"widgetIds\": [\"nextMeeting\"]}']");
    ASSERT_TRUE(bar);
    // Once the call has loaded, the tile after the drawer's button draws it in the provider's blue.
    const QRect tile(bar->left() + bar->height(), bar->top(), bar->width() / 2 - bar->height(), bar->height());
    const QColor providerBlue(46, 140, 255);
    QRect tint;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // The search covers the tile only: for a bar 800 wide and 60 high, that is a strip
            // starting 60 from the left edge and 340 wide. The last match is kept in tint because
            // the click aims at its centre.
            tint = test::colourBounds(test::grabRootWindow(session()), tile, providerBlue, 40);
            return tint.width() > 6;
        },
        test::helperStartTimeout))
        << "the tile never showed a joinable call";
    ASSERT_TRUE(click(tint.center()));
    // The shell creates the note before printf fills it, so waiting for text, and not just for the
    // file, avoids reading it too early.
    EXPECT_TRUE(test::waitUntil([&] { return !readFile(m_browserNote).isEmpty(); }, test::helperStartTimeout))
        << "the web handler was not started";
    EXPECT_EQ(readFile(m_browserNote), QStringLiteral("started ") + meetingLink);
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(CalendarLaunchProgramX11Test, a_click_on_the_week_tile_starts_the_calendar_application) {
    startServer({});
    if (HasFatalFailure()) return;
    const std::optional<QRect> bar =
        startDock("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                  "\"widgetInstances\": [{\"id\": \"week-1\", \"typeId\": \"calendar\", "
                  "\"options\": {\"variant\": {\"string\": \"weekCalendar\"}}}]}']");
    ASSERT_TRUE(bar);
    // The point lies 1.75 bar heights from the left edge, so for a height of 60 it is 90 + 15 =
    // 105 in, past the square of the drawer's button.
    const QPoint tileCentre(bar->left() + 3 * bar->height() / 2 + bar->height() / 4, bar->center().y());
    ASSERT_TRUE(click(tileCentre));
    EXPECT_TRUE(test::waitUntil([&] { return !readFile(m_calendarNote).isEmpty(); }, test::helperStartTimeout))
        << "the calendar application was not started";
    // The exact match also proves that the application was started without any argument.
    EXPECT_EQ(readFile(m_calendarNote), QStringLiteral("started"));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The reminders panel's field takes the keyboard as the panel shows, so what is typed there becomes a reminder of the
// server's task list.
TEST_F(CalendarLaunchProgramX11Test, a_reminder_typed_into_the_panels_field_reaches_the_task_list) {
    startServer({});
    if (HasFatalFailure()) return;
    const std::optional<QRect> bar =
        startDock("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"reminders\"]}']");
    ASSERT_TRUE(bar);
    const qint64 pid = m_program.processId();
    // Taken before the click, so windows the program already had can be told apart from those of
    // the panel.
    const QSet<QString> before = test::visibleWindows(session(), pid);
    ASSERT_TRUE(click(test::firstItemCentre(*bar)));
    ASSERT_FALSE(test::waitForNewWindow(session(), pid, before).isEmpty()) << "the panel did not open";
    // The keyboard is on one of the windows the panel brought once the server has answered and the field can type.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const std::optional<QByteArray> focus = session().run("xdotool", {"getwindowfocus"});
            if (!focus) return false;
            // Base 0 accepts decimal and 0x notation, and the number is written back as decimal to
            // compare with the window lists: 0x1a becomes 26.
            const QString holder = QString::number(QString::fromUtf8(*focus).trimmed().toULongLong(nullptr, 0));
            return !before.contains(holder) && test::visibleWindows(session(), pid).contains(holder);
        },
        test::helperStartTimeout))
        << "the panel never took the keyboard";
    // No target window is named, so the keys go to whatever holds the focus. That is why the wait
    // above comes first.
    ASSERT_TRUE(session().run("xdotool", {"type", "--delay", "15", "Buy milk"}));
    ASSERT_TRUE(session().run("xdotool", {"key", "Return"}));
    const QString tasks = data(QStringLiteral("evolution/tasks/system/tasks.ics"));
    // The server writes this file in its own time, so it is polled. It is read whole because
    // readFile would cut it at 4096 bytes.
    EXPECT_TRUE(
        test::waitUntil([&] { return readWhole(tasks).contains("SUMMARY:Buy milk"); }, test::helperStartTimeout))
        << "the typed reminder is not in the task list";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
