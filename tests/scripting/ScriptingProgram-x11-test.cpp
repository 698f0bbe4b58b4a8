// quaylinectl driving the built `quayline` under Xvfb (openbox, two xterms, two RandR monitors, a private session
// bus, two profiles): every answer read by Python's json, each command's effect read from outside (the dock's drawn
// part, _NET_WM_DESKTOP, the preferences file through plistlib, the program's windows), and the exits.

#include "support/PrivatePreferencesFolder.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace quayline::test {
namespace {

// Runs the built program in a virtual X session, drives it through its command-line client and
// compares the JSON answers with what xprop, xdotool and the stored preferences show.
// ScriptingProgram's SetUp returns successfully only once the bus name is owned and both xterms
// are listed, and the tests build on that. Results of child processes travel as CtlRun from
// runProgram through ctl or gdbusCall, and answer() adds the demand for success and valid JSON.
// Effects may follow an answer later, so many checks poll with waitUntil.
// ScriptingProgramOnOpenBus puts its own bus in place before the same SetUp.
struct CtlRun {
    // Stays -1 when the program never started, ran out of time or crashed. A normal exit on Linux
    // gives 0 to 255, so -1 cannot pass for one of the client's own codes.
    int exit = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for 30 seconds at most, then kills it and reaps it. A program
// that cannot be started takes the same early return, with both texts empty. Output is read only
// after a finished run, so a partial answer is never handed on.
CtlRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    CtlRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The client's path is fixed at compile time by a macro, so the tests do not search for a
// quaylinectl by name at run time.
CtlRun ctl(const QStringList& arguments) {
    return runProgram(QStringLiteral(QUAYLINECTL_PROGRAM), arguments);
}

// Python's own json module reads the text as one object.
bool pythonReadsJson(const QString& text) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\nassert isinstance(json.loads(sys.stdin.read()), dict)")});
    python.write(text.toUtf8());
    // sys.stdin.read() returns only at end of file: without closing the channel Python would wait
    // for more input until the 10 seconds are over.
    python.closeWriteChannel();
    return python.waitForFinished(10000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Builds one profile as JSON and wraps it as a Python raw string, for use inside the Python list
// that SetUp passes to launch. The raw form keeps the JSON's double quotes and backslashes as they
// are. JSON does not escape single quotes, so neither id nor name may contain three of them in a
// row.
QString profileEntry(const char* id, const char* name) {
    const QJsonObject profile{{"id", id},
                              {"name", name},
                              {"configuration", QJsonObject{{"pinnedItems", QJsonArray()}}},
                              {"icon", "house"},
                              {"linkedAppBundleIds", QJsonArray()},
                              {"isEnabled", true},
                              {"backgroundImageOpacity", 1.0},
                              {"backgroundImageScale", 1.0},
                              {"highlightedAppGradients", QJsonObject()},
                              {"appCardTints", QJsonObject()}};
    return QStringLiteral("r'''%1'''").arg(QString::fromUtf8(QJsonDocument(profile).toJson(QJsonDocument::Compact)));
}

// The X session is started once for the suite, while the program and the two xterms are started
// anew for each test. A test may therefore end the program or kill an xterm without harm to the
// next one.
class ScriptingProgram : public ProgramDockTest {
protected:
    static void SetUpTestSuite() {
        // Two monitors side by side, each 800 wide and 900 high. The dock helpers below count on
        // these numbers: x 800 starts the second monitor, and a bottom dock ends below y 800.
        startSession({.width = 1600, .height = 900, .monitors = {{0, 0, 800, 900}, {800, 0, 800, 900}}});
    }

    void SetUp() override {
        ProgramDockTest::SetUp();
        // A failed ASSERT in the base class returns only from the base's SetUp. Without this check
        // the code would go on to use a session that may not be there.
        if (HasFatalFailure()) return;
        for (const char* title : {"alpha-term", "beta-term"}) {
            // The count of xterms so far sets the place: 60 + 300 * 0 = 60 for the first and 60 +
            // 300 * 1 = 360 for the second.
            const XvfbSession::StartedClient client = session().startClientWindow(
                QStringLiteral("xterm"), {QStringLiteral("-T"), QString::fromLatin1(title), QStringLiteral("-geometry"),
                                          QStringLiteral("40x8+%1+60").arg(60 + 300 * int(m_terms.size()))});
            // A window id of 0 would later match a list entry without an id, which also reads as
            // 0, so a failed start ends the test here.
            ASSERT_NE(client.window, 0u) << session().errorMessage().toStdString();
            m_terms.push_back(client);
        }
        // Two profiles whose ids differ from their names only in the first letter's case, so a
        // test can switch by name and check the id.
        const QString entries = QStringLiteral("'dockProfiles': [%1, %2]")
                                    .arg(profileEntry("default", "Default"), profileEntry("work", "Work"));
        ASSERT_FALSE(launch(entries).isEmpty());
        // The program publishes its commands as it takes its name.
        ASSERT_TRUE(waitUntil([&] { return nameHasOwner(); }, helperStartTimeout)) << "the program never took its name";
        // Every test counts on both xterms being tracked, which follows launch by a while.
        CtlRun last;
        // Keeps asking the program itself until its list holds both xterms. The latest run is kept
        // in `last`, so that a time-out can report what the client printed.
        ASSERT_TRUE(waitUntil(
            [&] {
                return listedWindows((last = ctl({QStringLiteral("list-windows")})).out).size() ==
                       qsizetype(m_terms.size());
            },
            helperStartTimeout))
            << "the xterms were never listed: " << last.out.toStdString() << last.err.toStdString();
    }
    // The base class's teardown goes first, while the xterms still run. They must then be ended
    // here because the X session outlives the test, and leftover windows would show up in the next
    // one. Killing an xterm that a test has already ended does nothing.
    void TearDown() override {
        ProgramDockTest::TearDown();
        for (const XvfbSession::StartedClient& client : m_terms) {
            client.process->kill();
            client.process->waitForFinished(5000);
        }
        m_terms.clear();
    }

    // Asks the bus daemon, not the program, so it gets an answer even while the program is still
    // starting. gdbus prints the reply as "(true,)" or "(false,)", hence the search for the word.
    static bool nameHasOwner() {
        const CtlRun run = runProgram(QStringLiteral("gdbus"),
                                      {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                                       QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                                       QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                       QStringLiteral("com.vovudidazov.quayline")});
        return run.exit == 0 && run.out.contains(QStringLiteral("true"));
    }
    // The xterms among the windows of a list-windows answer.
    QSet<qint64> listedWindows(const QString& answer) const {
        // A set counts a window once even if the answer repeats it. Text that is not JSON parses
        // to an empty document and so gives an empty set, which lets callers poll with it before
        // the program answers properly.
        QSet<qint64> listed;
        for (const QJsonValue& window :
             QJsonDocument::fromJson(answer.toUtf8()).object()[QStringLiteral("windows")].toArray())
            for (const XvfbSession::StartedClient& term : m_terms)
                if (window.toObject()[QStringLiteral("id")].toInteger() == qint64(term.window))
                    listed.insert(term.window);
        return listed;
    }
    // Calls a scripting method straight over the bus, past quaylinectl, so a test can choose the
    // argument types itself. `arguments` is a single dictionary in GVariant text form, such as
    // {'direct': <'left'>}.
    CtlRun gdbusCall(const char* method, const QString& arguments) const {
        return runProgram(QStringLiteral("gdbus"),
                          {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                           QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("--object-path"),
                           QStringLiteral("/com/vovudidazov/quayline/Scripting"), QStringLiteral("--method"),
                           QStringLiteral("com.vovudidazov.quayline.Scripting1.") + QLatin1String(method), arguments});
    }

    // For commands that must succeed, whether or not the caller uses the result. Failures are
    // recorded with EXPECT and the test goes on. Output that does not parse gives an empty object,
    // so later look-ups yield undefined values instead of crashing.
    QJsonObject answer(const QStringList& arguments) {
        const CtlRun run = ctl(arguments);
        EXPECT_EQ(run.exit, 0) << arguments.join(u' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(pythonReadsJson(run.out)) << run.out.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    // The drawn parts of the program's visible dock windows.
    QList<QRect> dockBars() const {
        // Looked up afresh at each call, because the windows can come and go while a test polls. A
        // search that fails gives an empty list rather than a test failure.
        QList<QRect> bars;
        const auto windows =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--pid"), QString::number(m_program.processId())});
        if (!windows) return bars;
        for (const QString& line : QString::fromUtf8(*windows).split(u'\n', Qt::SkipEmptyParts)) {
            const auto type = session().run(QStringLiteral("xprop"),
                                            {QStringLiteral("-id"), line, QStringLiteral("_NET_WM_WINDOW_TYPE")});
            // The program has other windows too, such as the switcher, and the window type tells
            // the docks from them. A window that vanished since the search has no readable type
            // and is skipped as well.
            if (!type || !type->contains("_NET_WM_WINDOW_TYPE_DOCK")) continue;
            // A dock window may be larger than what it draws, so its place is judged by the drawn
            // part. A dock that has drawn nothing yet is left out.
            if (const std::optional<QRect> bar = drawnPart(session(), line); bar && !bar->isEmpty()) bars << *bar;
        }
        return bars;
    }
    // Whether the dock on the monitor starting at `left` stands upright at its left edge.
    bool dockStandsLeftOn(int left) const {
        // The first bar that starts on the monitor decides. For `left` 800, a bar at x 810 that is
        // 60 wide and 500 high counts: 810 is below 840 and it is taller than wide. False can also
        // mean that no dock is drawn there yet, so callers wait for true.
        for (const QRect& bar : dockBars())
            if (bar.left() >= left && bar.left() < left + 800)
                return bar.height() > bar.width() && bar.left() < left + 40;
        return false;
    }
    bool dockLiesAlongBottomOf(int left) const {
        // The counterpart for a dock at the bottom: wider than high, with its last pixel row below
        // y 800 on the 900-pixel screen. A bar from y 830 with height 60 ends at 889 and counts.
        for (const QRect& bar : dockBars())
            if (bar.left() >= left && bar.left() < left + 800) return bar.width() > bar.height() && bar.bottom() > 800;
        return false;
    }
    // The desktop as the window manager recorded it, counted from 0. xprop prints
    // "_NET_WM_DESKTOP(CARDINAL) = 1", and the number is taken from behind the equals sign. A
    // window without the property has no such text and gives nullopt.
    std::optional<int> desktopOf(quint32 window) const {
        const auto property = session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                      QStringLiteral("_NET_WM_DESKTOP")});
        const auto match =
            QRegularExpression(QStringLiteral("= (\\d+)")).match(QString::fromUtf8(property.value_or("")));
        if (!match.hasMatch()) return std::nullopt;
        return match.captured(1).toInt();
    }
    // Reads the file with Python's plistlib, so the program's writing is checked by a reader that
    // is not its own. While the file is missing or unreadable Python fails and prints nothing on
    // standard output. The result is then empty, and a waiting caller simply tries again.
    QString storedActiveProfile() const {
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import plistlib, sys\nprint(plistlib.load(open(sys.argv[1], 'rb')).get('activeProfileId', ''))"),
             m_folder.fileLocations().roots().configHome +
                 QStringLiteral("/VovudidaZov/com.vovudidazov.quayline.plist")});
        python.waitForFinished(10000);
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    }

    // Filled in SetUp in the order of the titles: front() is alpha-term and back() is beta-term.
    // Tests pick their windows by that order.
    std::vector<XvfbSession::StartedClient> m_terms;
};

TEST_F(ScriptingProgram, list_windows_lists_the_xterms) {
    // The answer may hold further windows, so the test looks for the two xterms in it and does not
    // compare the whole list.
    const QJsonArray windows = answer({QStringLiteral("list-windows")})[QStringLiteral("windows")].toArray();
    QSet<qint64> ids;
    QStringList titles;
    for (const QJsonValue& window : windows) {
        ids.insert(window.toObject()[QStringLiteral("id")].toInteger());
        titles << window.toObject()[QStringLiteral("title")].toString();
    }
    for (const XvfbSession::StartedClient& term : m_terms)
        EXPECT_TRUE(ids.contains(term.window)) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("alpha-term")) && titles.contains(QStringLiteral("beta-term")));
    EXPECT_TRUE(pythonReadsJson(ctl({QStringLiteral("list-spaces")}).out));
    EXPECT_TRUE(ctl({QStringLiteral("get-help")}).out.startsWith(QStringLiteral("Quayline Pro scripting commands")));
}

TEST_F(ScriptingProgram, switch_profile_shows_in_status_and_in_the_preferences_file) {
    // The command is given the name "Work" and the answer must carry the id "work", which shows
    // that the name was resolved to the profile.
    const QJsonObject switched = answer({QStringLiteral("switch-profile"), QStringLiteral("Work")});
    EXPECT_EQ(switched[QStringLiteral("profile")].toObject()[QStringLiteral("id")], QStringLiteral("work"));
    EXPECT_EQ(switched[QStringLiteral("dockRunning")], true);
    const QJsonObject status = answer({QStringLiteral("get-status")});
    EXPECT_EQ(status[QStringLiteral("activeProfile")].toObject()[QStringLiteral("id")], QStringLiteral("work"));
    for (const QJsonValue& screen : status[QStringLiteral("screens")].toArray())
        EXPECT_EQ(screen.toObject()[QStringLiteral("profileId")], QStringLiteral("work"));
    // The file may be written after the answer, so it is polled and not read once.
    EXPECT_TRUE(waitUntil([&] { return storedActiveProfile() == QLatin1String("work"); }, helperStartTimeout))
        << storedActiveProfile().toStdString();
}

TEST_F(ScriptingProgram, set_dock_position_moves_one_monitors_dock_or_all) {
    // Both docks must be seen at the bottom first. Otherwise the checks after the commands could
    // not tell a move from a dock that had been elsewhere all along.
    ASSERT_TRUE(waitUntil([&] { return dockLiesAlongBottomOf(0) && dockLiesAlongBottomOf(800); }, helperStartTimeout));
    const QJsonArray screens = answer({QStringLiteral("get-status")})[QStringLiteral("screens")].toArray();
    ASSERT_EQ(screens.size(), 2);
    QString second;
    // Finds the second monitor's id by where its dock lies, x 800 or more, and not by its place in
    // the list. A screen without a dock has a null frame, which has no x to compare.
    for (const QJsonValue& screen : screens)
        if (!screen.toObject()[QStringLiteral("dockFrame")].isNull() &&
            screen.toObject()[QStringLiteral("dockFrame")].toObject()[QStringLiteral("x")].toDouble() >= 800)
            second = screen.toObject()[QStringLiteral("id")].toString();
    ASSERT_FALSE(second.isEmpty()) << "no screen's dock frame lies on the second monitor";

    answer({QStringLiteral("set-dock-position"), QStringLiteral("left"), QStringLiteral("--for-display"), second});
    // Both halves matter: the named monitor's dock has moved, and the first monitor's has stayed
    // at the bottom.
    EXPECT_TRUE(waitUntil([&] { return dockStandsLeftOn(800) && dockLiesAlongBottomOf(0); }, helperStartTimeout));
    // Without a display named, the command applies to both monitors, including the one whose dock
    // is already on the left.
    answer({QStringLiteral("set-dock-position"), QStringLiteral("left")});
    EXPECT_TRUE(waitUntil([&] { return dockStandsLeftOn(0) && dockStandsLeftOn(800); }, helperStartTimeout));
}

// The switcher's cards stand side by side: with one xterm fewer it is narrower.
TEST_F(ScriptingProgram, show_switcher_maps_a_card_per_xterm_and_hide_preview_unmaps_it) {
    // Opens the switcher, measures it and closes it again, so the next call starts from the same
    // state. It returns 0 if no new window appears, and the callers check for that before they
    // compare widths.
    const auto shownWidth = [&] {
        // Taken before the command, since the switcher is recognised as the window that was not
        // visible until then.
        const QSet<QString> before = visibleWindows();
        answer({QStringLiteral("show-switcher")});
        const QString switcher = waitForNewWindow(before);
        if (switcher.isEmpty()) return 0;
        int width = 0;
        // Read once its size holds still.
        waitUntil([&] { return std::exchange(width, windowFrame(session(), switcher).width()) == width; },
                  helperStartTimeout);
        // Comparing the whole object also fails on a field too many, not only on a wrong or
        // missing one.
        EXPECT_EQ(answer({QStringLiteral("hide-preview")}),
                  (QJsonObject{{"command", "hide preview"}, {"status", "ok"}}));
        EXPECT_TRUE(waitUntil([&] { return !visibleWindows().contains(switcher); }, helperStartTimeout));
        return width;
    };
    const int both = shownWidth();
    ASSERT_GT(both, 0) << "the switcher never showed";

    const XvfbSession::StartedClient beta = m_terms.back();
    beta.process->kill();
    beta.process->waitForFinished(5000);
    // Ending the process is not enough: the program must have dropped the window from its list, or
    // the second switcher could still hold a card for it.
    ASSERT_TRUE(
        waitUntil([&] { return !listedWindows(ctl({QStringLiteral("list-windows")}).out).contains(beta.window); },
                  helperStartTimeout));
    const int one = shownWidth();
    EXPECT_GT(one, 0) << "the switcher never showed with one xterm";
    EXPECT_LT(one, both) << "one card and two make the same switcher";
}

TEST_F(ScriptingProgram, move_window_answers_once_the_desktop_holds_the_window) {
    const quint32 window = m_terms.front().window;
    // The window must start on the first desktop, or finding it on the second one later would
    // prove no move.
    ASSERT_EQ(desktopOf(window), 0);
    // What a call costs without a wait, so that the move's own wait can be told apart from the time-out's.
    QElapsedTimer timer;
    timer.start();
    answer({QStringLiteral("get-window"), QString::number(window)});
    const qint64 plainCall = timer.restart();
    const QJsonObject moved = answer(
        {QStringLiteral("move-window"), QString::number(window), QStringLiteral("--to-space"), QStringLiteral("2")});
    const qint64 moveCall = timer.elapsed();
    // Spaces are counted from 1 in the commands and desktops from 0 in the X property, so space 2
    // is desktop 1.
    EXPECT_EQ(moved[QStringLiteral("targetSpace")], 2);
    // Read once and without waiting on purpose: the answer may come only after the window manager
    // has moved the window, so the property must already be right.
    EXPECT_EQ(desktopOf(window), 1);
    // The window manager's report answers the move; the 2-second time-out would have taken that long at least.
    EXPECT_LT(moveCall - plainCall, 1000) << "the move took " << moveCall << " ms, a plain call " << plainCall;
}

// The window actions reach the xterms: the frame asked for (bottom-left origin on the 900-pixel screen) is where
// openbox puts the window, a focus is the active window, a minimize iconifies it.
TEST_F(ScriptingProgram, window_actions_reach_the_xterms) {
    const QString alpha = QString::number(m_terms.front().window);
    const QString beta = QString::number(m_terms.back().window);
    const QJsonObject framed = answer(
        {QStringLiteral("set-window-frame"), alpha, QStringLiteral("--to"), QStringLiteral("100, 200, 400, 300")});
    // The answer repeats the frame as it was asked for, still with the bottom-left origin. The
    // place on the screen is checked separately below.
    EXPECT_EQ(framed[QStringLiteral("targetFrame")].toObject(),
              (QJsonObject{{"x", 100}, {"y", 200}, {"width", 400}, {"height", 300}}));
    // The client sits inside openbox's frame, and xterm keeps to whole character cells.
    const auto placed = [&] {
        const QRect client = windowFrame(session(), alpha);
        // Converted to X's top-left origin, the asked top edge is 900 - 200 - 300 = 400. The range
        // 395 to 440 leaves room for the title bar above the client, and the width may fall short
        // of 400 because of the character cells.
        return client.left() >= 95 && client.left() <= 115 && client.top() >= 395 && client.top() <= 440 &&
               client.width() >= 360 && client.width() <= 410 && client.height() >= 250 && client.height() <= 310;
    };
    EXPECT_TRUE(waitUntil(placed, helperStartTimeout))
        << "client at " << windowFrame(session(), alpha).x() << "," << windowFrame(session(), alpha).y();

    answer({QStringLiteral("focus-window"), beta});
    const auto active = [&] {
        const auto root =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        // xprop prints the active window's id last and in hexadecimal, while `beta` is decimal
        // text: 4194317 has to be looked for as 0x40000d.
        return root && QString::fromUtf8(*root).trimmed().endsWith(QStringLiteral("0x%1").arg(beta.toUInt(), 0, 16));
    };
    EXPECT_TRUE(waitUntil(active, helperStartTimeout));

    answer({QStringLiteral("minimize-window"), alpha});
    const auto iconic = [&] {
        const auto state =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), alpha, QStringLiteral("WM_STATE")});
        // xprop spells out the state in WM_STATE, and a minimized window reads "Iconic" there.
        return state && state->contains("Iconic");
    };
    EXPECT_TRUE(waitUntil(iconic, helperStartTimeout));
}

// Coordinates far past X's 16 bits are clamped on the way out: the program answers and the xterm stays where X can
// put a window.
TEST_F(ScriptingProgram, huge_frames_keep_the_xterm_inside_x_coordinates) {
    const QString alpha = QString::number(m_terms.front().window);
    const QRect before = windowFrame(session(), alpha);
    // X11 carries a window's position in signed 16-bit numbers, -32768 to 32767, and its size in
    // unsigned ones up to 65535. A width or height of 0 is not allowed for a window.
    const auto inRange = [](const QRect& r) {
        return r.left() >= -32768 && r.left() <= 32767 && r.top() >= -32768 && r.top() <= 32767 && r.width() > 0 &&
               r.width() <= 65535 && r.height() > 0 && r.height() <= 65535;
    };
    const QJsonObject framed =
        answer({QStringLiteral("set-window-frame"), alpha, QStringLiteral("--to"), QStringLiteral("1e300,0,100,100")});
    // The answer gives back the number as asked, not the clamped one; clamping shows only in where
    // the window ends up.
    EXPECT_EQ(framed[QStringLiteral("targetFrame")].toObject()[QStringLiteral("x")].toDouble(), 1e300);
    QRect now;
    EXPECT_TRUE(waitUntil(
        [&] {
            now = windowFrame(session(), alpha);
            // Being in range would also hold for a window that never moved. The step of more than
            // 500 pixels to the right shows that the command took effect.
            return now.left() > before.left() + 500 && inRange(now);
        },
        helperStartTimeout))
        << now.x() << "," << now.y() << " " << now.width() << "x" << now.height();

    const QJsonObject sized =
        answer({QStringLiteral("set-window-size"), alpha, QStringLiteral("--to"), QStringLiteral("1e300, 120")});
    EXPECT_EQ(sized[QStringLiteral("targetSize")].toObject()[QStringLiteral("width")].toDouble(), 1e300);
    // A copy, because the poll below overwrites `now`, and the new width has to be compared with
    // the one before the resize.
    const QRect moved = now;
    EXPECT_TRUE(waitUntil(
        [&] {
            now = windowFrame(session(), alpha);
            return now.width() > moved.width() && inRange(now);
        },
        helperStartTimeout))
        << now.x() << "," << now.y() << " " << now.width() << "x" << now.height();
    // A last plain call shows that the program still answers after both huge numbers.
    EXPECT_EQ(ctl({QStringLiteral("get-status")}).exit, 0);
}

// Named arguments are read in the order the caller wrote them: the first loose match wins, where a sorted map would
// have put "Destination" first.
TEST_F(ScriptingProgram, named_arguments_keep_the_callers_order_and_numbers_read_as_decimal) {
    // Sent with gdbus so that the names and their order reach the program exactly as written. 'TO'
    // and 'Destination' can both be taken for the position. 'TO' comes first, so the window must
    // go right, not left.
    const CtlRun gdbus = runProgram(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
         QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("--object-path"),
         QStringLiteral("/com/vovudidazov/quayline/Scripting"), QStringLiteral("--method"),
         QStringLiteral("com.vovudidazov.quayline.Scripting1.PositionWindow"),
         QStringLiteral("{'direct': <'%1'>, 'TO': <'right'>, 'Destination': <'left'>}").arg(m_terms.front().window)});
    EXPECT_EQ(gdbus.exit, 0) << gdbus.err.toStdString();
    // gdbus prints the returned text in single quotes, so the JSON's double quotes appear
    // unescaped and can be searched for directly.
    EXPECT_TRUE(gdbus.out.contains(QStringLiteral("\"position\":\"right\""))) << gdbus.out.toStdString();

    // Every integer type and a double reach the command as their decimal text, shown back in its message.
    const std::pair<const char*, const char*> numbers[] = {{"<byte 50>", "50"},
                                                           {"<int16 -7>", "-7"},
                                                           {"<uint16 65535>", "65535"},
                                                           {"<uint32 4000000000>", "4000000000"},
                                                           {"<int64 -9000000000>", "-9000000000"},
                                                           {"<uint64 18446744073709551615>", "18446744073709551615"},
                                                           {"<2.5>", "2.5"}};
    for (const auto& [value, decimal] : numbers) {
        // The number goes in as a display name that no display has, and the refusal quotes it:
        // <int16 -7> must come back as "-7". The position 'left' is valid, so the display is what
        // the command fails on.
        const CtlRun run = gdbusCall(
            "SetDockPosition", QStringLiteral("{'direct': <'left'>, 'forDisplay': %1}").arg(QLatin1String(value)));
        EXPECT_NE(run.exit, 0) << value;
        EXPECT_TRUE(run.err.contains(QStringLiteral("No connected display named \"%1\".").arg(QLatin1String(decimal))))
            << value << ": " << run.err.toStdString();
    }
}

TEST_F(ScriptingProgram, failures_exit_1_with_number_and_message) {
    // The client was reached and the command refused: exit 1 stands for an error the program
    // itself reports, with its number and message on standard error.
    CtlRun run = ctl({QStringLiteral("switch-profile")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err.trimmed(),
              QStringLiteral("quaylinectl: error -1700: switch profile requires a profile name or id."))
        << run.err.toStdString();
    // 4000000000 still fits an unsigned 32-bit window id, so the command gets as far as the
    // look-up and fails there, not while reading the number.
    run = ctl({QStringLiteral("get-window"), QStringLiteral("4000000000")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("quaylinectl: error -1728: No tracked window has id 4000000000."))
        << run.err.toStdString();
    // The command needs an active window to work on. Activating an xterm first makes the hiding
    // itself the step that fails.
    session().run(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QString::number(m_terms.front().window)});
    run = ctl({QStringLiteral("hide-active-window")});
    EXPECT_EQ(run.exit, 1);
    // No window manager here gives the hider a space to park windows in.
    EXPECT_EQ(run.err.trimmed(),
              QStringLiteral("quaylinectl: error -10000: The hidden-window space could not be created."))
        << run.err.toStdString();
    // A command name the client does not know has an exit code of its own, 2, apart from the 1 of
    // a refused command.
    EXPECT_EQ(ctl({QStringLiteral("make-coffee")}).exit, 2);

    // gdbus sends the integer as it is: a direct parameter that is no text is missing.
    const CtlRun gdbus = runProgram(QStringLiteral("gdbus"),
                                    {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                     QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("--object-path"),
                                     QStringLiteral("/com/vovudidazov/quayline/Scripting"), QStringLiteral("--method"),
                                     QStringLiteral("com.vovudidazov.quayline.Scripting1.SwitchProfile"),
                                     QStringLiteral("{'direct': <42>}")});
    EXPECT_NE(gdbus.exit, 0);
    EXPECT_TRUE(gdbus.err.contains(QStringLiteral("com.vovudidazov.quayline.Scripting1.Error.InvalidParameter")))
        << gdbus.err.toStdString();

    // Once the program has ended nobody owns the name.
    m_program.terminate();
    // Wait for the real end: until the program has left the bus it can still own the name, and the
    // client would then not find it missing.
    ASSERT_TRUE(m_program.waitForFinished(10000)) << "the program did not end";
    // Exit 3 tells a caller that there was no program to ask, as opposed to a command that failed.
    EXPECT_EQ(ctl({QStringLiteral("list-profiles")}).exit, 3);
}

// A bus that lets every user in (as a system-wide bus might): the program still serves only its own user.
class ScriptingProgramOnOpenBus : public ScriptingProgram {
protected:
    // The order matters: folder, configuration, daemon and address variable must all be in place
    // before the base SetUp, because the program and the client find their bus through the
    // environment they inherit. Without root the test is skipped, as setpriv could not change to
    // another user.
    void SetUp() override {
        if (getuid() != 0) GTEST_SKIP() << "calling as another user needs root";
        ASSERT_TRUE(m_busFolder.isValid());
        // QTemporaryDir creates its folder for the owner alone. The bus socket lies in it, so the
        // other user needs the right to enter, or the call would fail before it reached the bus.
        QFile::setPermissions(m_busFolder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup);
        const QString config = m_busFolder.filePath(QStringLiteral("open-bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The standard session policy, with every user let in.
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                  "<policy context=\"default\"><allow user=\"*\"/>"
                                  "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                  "<allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_busFolder.path())
                       .toUtf8());
        // Writes out what is still buffered. The daemon started next reads the file at once and
        // would otherwise find it empty or cut short.
        file.close();
        // With --nofork the daemon stays this object's own child, so TearDown can end it. With
        // --print-address=1 it writes its address to standard output, which is also the sign that
        // it is listening.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_daemon.waitForReadyRead(10000)) << "dbus-daemon gave no address";
        // The address has to be read from the daemon: with unix:dir it picks the socket's name
        // itself. The line break is trimmed off, as it is not part of the address.
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // Held by pointer because the value is known only now and has to be withdrawn at a chosen
        // moment in TearDown.
        m_addressVariable = std::make_unique<ScopedEnvironmentVariable>("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        ScriptingProgram::SetUp();
    }
    // The reverse of SetUp: the program goes first, while its bus still runs, then the variable,
    // then the daemon. gtest calls this after a skipped SetUp too. The pointer is then empty and
    // the daemon was never started, and both calls do nothing.
    void TearDown() override {
        ScriptingProgram::TearDown();
        m_addressVariable.reset();
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    QTemporaryDir m_busFolder;
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<ScopedEnvironmentVariable> m_addressVariable;
};

// Every call of another user is refused before it is looked at: an unknown method or wrong arguments tell it no
// more than a good call does. Our own user gets each call's own answer.
TEST_F(ScriptingProgramOnOpenBus, a_caller_of_another_user_is_refused_whatever_it_calls) {
    // One call and a piece of text that shows how the program answers it to its own user.
    struct Call {
        const char* method;
        QStringList arguments; // typed: gdbus reads them so, whatever the introspection says
        const char* ownAnswer; // in gdbus's output or its error
    };
    // One good call, one unknown method and one argument too many, each with a different answer
    // for our own user. "@a{sv}" gives the type of the empty dictionary, which gdbus could not
    // work out from {} alone.
    const Call calls[] = {{"ListProfiles", {"@a{sv} {}"}, "activeProfileId"},
                          {"MakeCoffee", {"@a{sv} {}"}, "org.freedesktop.DBus.Error.UnknownMethod"},
                          {"ListProfiles", {"@a{sv} {}", "'again'"}, "org.freedesktop.DBus.Error.InvalidArgs"}};
    for (const Call& c : calls) {
        // The address is passed explicitly, and the same list serves both users, so the two runs
        // differ in nothing but who calls.
        QStringList call{QStringLiteral("call"),
                         QStringLiteral("--address"),
                         m_address,
                         QStringLiteral("--dest"),
                         QStringLiteral("com.vovudidazov.quayline"),
                         QStringLiteral("--object-path"),
                         QStringLiteral("/com/vovudidazov/quayline/Scripting"),
                         QStringLiteral("--method"),
                         QStringLiteral("com.vovudidazov.quayline.Scripting1.") + QLatin1String(c.method)};
        call += c.arguments;
        // setpriv changes user and group and then runs gdbus. The supplementary groups are cleared
        // too, because changing the main group alone would leave root's in place.
        const CtlRun other = runProgram(QStringLiteral("setpriv"),
                                        QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                    QStringLiteral("--clear-groups"), QStringLiteral("gdbus")} +
                                            call);
        EXPECT_NE(other.exit, 0) << c.method;
        // A nonzero exit alone would also fit the two faulty calls. The error's name shows that
        // the caller was refused and not the call.
        EXPECT_TRUE(other.err.contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")))
            << c.method << " " << c.arguments.join(u' ').toStdString() << ": " << other.err.toStdString();
        const CtlRun own = runProgram(QStringLiteral("gdbus"), call);
        // A good call answers on standard output and the two faulty ones on standard error, so
        // both are searched together.
        EXPECT_TRUE((own.out + own.err).contains(QLatin1String(c.ownAnswer)))
            << c.method << " " << c.arguments.join(u' ').toStdString() << ": " << own.out.toStdString()
            << own.err.toStdString();
    }
}

// Calls that expect no reply from another user, who disconnects at once: the program cannot ask the bus who sent
// them once the sender has gone, and obeys none of them.
TEST_F(ScriptingProgramOnOpenBus, calls_of_another_user_that_expect_no_reply_are_not_obeyed) {
    const quint32 alpha = m_terms.front().window;
    // The CloseWindow calls below name "active" as their target. With an xterm active, a call that
    // was obeyed would close a window this test watches.
    session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(alpha)});
    ASSERT_TRUE(waitUntil(
        [&] {
            return QJsonDocument::fromJson(ctl({QStringLiteral("get-active-window")}).out.toUtf8())
                       .object()[QStringLiteral("id")]
                       .toInteger() == qint64(alpha);
        },
        helperStartTimeout))
        << "the xterm never became the active window";

    // busctl is used because it can send a call without waiting for a reply and then leaves the
    // bus. Exit 0 therefore means just that the message was sent, not that it was obeyed.
    const auto sendAsNobody = [&](const QStringList& call) {
        const CtlRun run =
            runProgram(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups"), QStringLiteral("busctl"),
                                   QStringLiteral("--address=") + m_address, QStringLiteral("call"),
                                   QStringLiteral("--expect-reply=no"), QStringLiteral("com.vovudidazov.quayline")} +
                           call);
        EXPECT_EQ(run.exit, 0) << call.join(u' ').toStdString() << ": " << run.err.toStdString();
    };
    // Each pass is a new process with its own connection, so the sender's leaving and the
    // program's question to the bus get several chances to fall in either order.
    for (int i = 0; i < 10; ++i)
        sendAsNobody({QStringLiteral("/com/vovudidazov/quayline"),
                      QStringLiteral("com.vovudidazov.quayline.Application"), QStringLiteral("Quit")});
    // busctl takes the dictionary piece by piece: the signature a{sv}, the number of entries, then
    // key, type and value. This spells {'direct': <'active'>}.
    for (int i = 0; i < 5; ++i)
        sendAsNobody({QStringLiteral("/com/vovudidazov/quayline/Scripting"),
                      QStringLiteral("com.vovudidazov.quayline.Scripting1"), QStringLiteral("CloseWindow"),
                      QStringLiteral("a{sv}"), QStringLiteral("1"), QStringLiteral("direct"), QStringLiteral("s"),
                      QStringLiteral("active")});

    // The program asks the bus about its callers in the order their calls came, and the bus answers in that order:
    // once our own calls are answered, every one of theirs has been judged.
    EXPECT_EQ(answer({QStringLiteral("get-status")})[QStringLiteral("dockRunning")], true);
    // Both xterms must still be listed, so a window closed by one of the calls would show here as
    // a smaller count.
    EXPECT_EQ(listedWindows(ctl({QStringLiteral("list-windows")}).out).size(), qsizetype(m_terms.size()));
    EXPECT_EQ(m_program.state(), QProcess::Running) << "the program quit";
    for (const XvfbSession::StartedClient& term : m_terms)
        EXPECT_EQ(term.process->state(), QProcess::Running) << "an xterm was closed";
}

} // namespace
} // namespace quayline::test
