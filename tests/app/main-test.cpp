// Runs of the built `quayline` program on a private X display (openbox and trayer), each with its own
// preferences folder and session bus. The debug log is the witness of the sequences' order.

#include "QuaylineProgramRun.h"
#include "support/EndProcess.h"
#include "support/OutsidePreferencesEdit.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"
#include "support/XdndDrag.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;
using namespace quayline::test;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);
constexpr auto launchTimeout = quayline::test::helperStartTimeout;

QString debugLogIn(const QString& runtimeDirectory) {
    return runtimeDirectory + QStringLiteral("/VovudidaZov-Debug.log");
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Checks that every fragment occurs in `text`, each after the previous one.
::testing::AssertionResult appearInOrder(const QString& text, const QStringList& fragments) {
    qsizetype from = 0;
    for (const QString& fragment : fragments) {
        const qsizetype at = text.indexOf(fragment, from);
        if (at < 0)
            return ::testing::AssertionFailure()
                   << "\"" << fragment.toStdString() << "\" missing after offset " << from << " in:\n"
                   << text.toStdString();
        from = at + fragment.size();
    }
    return ::testing::AssertionSuccess();
}

class QuaylineProgram : public quayline::test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                                  "'debugModeEnabled': True}")));
    }

    void TearDown() override {
        for (const auto& process : m_processes) {
            if (process->state() == QProcess::NotRunning) continue;
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString configHome() const { return m_folder.fileLocations().roots().configHome; }
    QString runtimeDirectory() const { return m_folder.fileLocations().roots().runtimeDir; }
    QString log() const { return readFile(debugLogIn(runtimeDirectory())); }

    // The test's own environment: its display, preferences folder and session bus.
    static QProcessEnvironment environment() { return QProcessEnvironment::systemEnvironment(); }

    QProcess& start(const QProcessEnvironment& environment = QuaylineProgram::environment(),
                    const QString& executable = quaylineExecutable) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        // One test stops a copy (SIGSTOP).
        startInOwnProcessGroup(*process);
        process->start(executable, {});
        EXPECT_TRUE(process->waitForStarted(int(launchTimeout.count()))) << process->errorString().toStdString();
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // The program installed a second time, in a folder of its own: a copy that replaces the running one, where a
    // launch of the running program's own file only reopens it.
    QString secondInstallation() {
        const QString copy = m_installation.filePath(QStringLiteral("quayline"));
        if (!QFile::exists(copy)) {
            EXPECT_TRUE(QFile::copy(quaylineExecutable, copy));
            QFile::setPermissions(copy, QFile::permissions(quaylineExecutable));
        }
        return copy;
    }

    // Waits until the program has written its last initialization step to the log in `runtime`.
    static bool waitUntilInitialized(const QString& runtime) {
        return waitUntil([&] { return readFile(debugLogIn(runtime)).contains(QLatin1String("[Init] step 12")); },
                         launchTimeout);
    }
    bool waitUntilInitialized() const { return waitUntilInitialized(runtimeDirectory()); }

    // Waits at most `timeout` for a normal exit; the exit code, or -1.
    static int exitCodeWithin(QProcess& process, std::chrono::milliseconds timeout) {
        if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeout)) return -1;
        if (process.exitStatus() != QProcess::NormalExit) return -1;
        return process.exitCode();
    }

    bool dbusSend(const QString& program, const QString& method) const {
        return session()
            .run(program,
                 {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                  QStringLiteral("--dest=com.vovudidazov.quayline"), QStringLiteral("/com/vovudidazov/quayline"),
                  QStringLiteral("com.vovudidazov.quayline.Application.") + method})
            .has_value();
    }
    // A call that expects no answer, as dbus-send makes it without --print-reply; the program is stopped meanwhile, so
    // that it reads the call only once the caller has left the bus.
    bool dbusSendWithoutWaiting(QProcess& quayline, const QString& program, const QString& method) const {
        if (!signalProcess(quayline, SIGSTOP)) return false;
        const bool sent = session()
                              .run(program, {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                                             QStringLiteral("--dest=com.vovudidazov.quayline"),
                                             QStringLiteral("/com/vovudidazov/quayline"),
                                             QStringLiteral("com.vovudidazov.quayline.Application.") + method})
                              .has_value();
        return signalProcess(quayline, SIGCONT) && sent;
    }

    quayline::test::PrivatePreferencesFolder m_folder;
    quayline::test::PrivateSessionBus m_bus;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QTemporaryDir m_installation;
};

const QStringList launchAndInitializationLines = {
    QStringLiteral("VovudidaZov Session Start"),
    QStringLiteral("Debug logging: enabled"),
    QStringLiteral("[Launch] step 1 - accessory"),
    QStringLiteral("[Launch] step 2 - quit handler"),
    QStringLiteral("[Launch] step 3 - application icon"),
    QStringLiteral("[Launch] step 4 - single instance"),
    QStringLiteral("[Launch] step 5 - settings window state, edit menu"),
    QStringLiteral("[Launch] step 6 - file tray folders"),
    QStringLiteral("[Launch] step 7 - marketplace widgets"),
    QStringLiteral("[Marketplace] loadAll - "),
    QStringLiteral("[Marketplace] loadAll: widgets directory missing or empty"),
    QStringLiteral("[Launch] step 8 - migrations"),
    QStringLiteral("[Launch] step 9 - marketplace update check"),
    QStringLiteral("[Launch] step 10 - native Dock"),
    QStringLiteral("[Launch] step 11 - initialize"),
    QStringLiteral("[Init] step 2 - window package"),
    QStringLiteral("[Init] step 3 - window package log hook"),
    QStringLiteral("[Init] step 4 - window package logging"),
    QStringLiteral("[Init] step 5 - window service"),
    QStringLiteral("[Init] step 6 - window switcher, Reride"),
    QStringLiteral("[Reride] start - enabled=false"),
    QStringLiteral("[Init] step 7 - colour scheme"),
    QStringLiteral("[Init] step 8 - docks"),
    QStringLiteral("[Screen] init - screens=1"),
    QStringLiteral("[Init] step 9 - menu bar icon commands"),
    QStringLiteral("[Init] step 10 - status item"),
    QStringLiteral("[Init] step 11 - updater"),
    QStringLiteral("[Updater] Failed to start - "),
    QStringLiteral("[Init] step 12 - automatic backups"),
};

const QStringList shutdownLines = {
    QStringLiteral("[Shutdown] step 1 - widget try-out"),
    QStringLiteral("[Shutdown] step 2 - window switcher, Reride"),
    QStringLiteral("[Shutdown] step 3 - docks"),
    QStringLiteral("[Screen] teardownWindows - closing "),
    QStringLiteral("[Shutdown] step 4 - panel"),
    QStringLiteral("[Panel] hide - id=nil animated=false"),
    QStringLiteral("[Shutdown] step 5 - native-Dock menu reader"),
    QStringLiteral("[Shutdown] step 6 - native Dock"),
    QStringLiteral("[Shutdown] step 7 - status item"),
};

TEST_F(QuaylineProgram, logs_the_session_header_then_the_launch_and_initialization_steps_in_order) {
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    const QString text = log();
    EXPECT_TRUE(text.startsWith(QString(37, QLatin1Char('=')) + QLatin1Char('\n')));
    EXPECT_TRUE(appearInOrder(text, launchAndInitializationLines));
    EXPECT_EQ(text.count(QLatin1String("[Init] step 2 ")), 1) << "initialized more than once";
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
}

enum class QuitRequest { sigterm, sigint, busQuit };

struct QuitCase {
    const char* name;
    QuitRequest request;
    const char* platform; // QUAYLINE_PLATFORM
};

class QuitRequests : public QuaylineProgram, public ::testing::WithParamInterface<QuitCase> {};

// How fast it quits is not the test's: under load a debug build takes its time, and a quit that never comes still
// fails.
TEST_P(QuitRequests, run_the_shutdown_sequence_in_order_and_exit_0) {
    QProcessEnvironment platform = environment();
    platform.insert(QStringLiteral("QUAYLINE_PLATFORM"), QLatin1String(GetParam().platform));
    QProcess& quayline = start(platform);
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    QElapsedTimer clock;
    clock.start();
    switch (GetParam().request) {
    case QuitRequest::sigterm:
        signalProcess(quayline, SIGTERM);
        break;
    case QuitRequest::sigint:
        signalProcess(quayline, SIGINT);
        break;
    case QuitRequest::busQuit:
        ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Quit")));
        break;
    }
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0) << "after " << clock.elapsed() << " ms; stderr:\n"
                                                << quayline.readAllStandardError().toStdString();
    EXPECT_TRUE(appearInOrder(log(), shutdownLines));
    EXPECT_EQ(log().count(QLatin1String("[Shutdown] step 1 ")), 1);
}

INSTANTIATE_TEST_SUITE_P(Requests, QuitRequests,
                         ::testing::Values(QuitCase{"Sigterm", QuitRequest::sigterm, "x11"},
                                           QuitCase{"Sigint", QuitRequest::sigint, "x11"},
                                           QuitCase{"BusQuit", QuitRequest::busQuit, "x11"},
                                           QuitCase{"SimulatedDesktopSigterm", QuitRequest::sigterm, "sim"},
                                           QuitCase{"SimulatedDesktopSigint", QuitRequest::sigint, "sim"}),
                         [](const auto& info) { return std::string(info.param.name); });

class QuickQuits : public QuaylineProgram, public ::testing::WithParamInterface<QuitCase> {};

// Opening the settings window writes a setting that is saved with the next burst; the quit comes before that burst.
TEST_P(QuickQuits, keep_a_setting_written_just_before_in_the_preferences_file) {
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("False");
    }));
    // The window opens after the call's reply: the reply to a second call, handled after it, says it has.
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    if (GetParam().request == QuitRequest::busQuit)
        ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Quit")));
    else
        ASSERT_TRUE(signalProcess(quayline, SIGTERM));
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0) << quayline.readAllStandardError().toStdString();
    EXPECT_EQ(storedPreference(configHome(), QStringLiteral("settingsWindowVisible")), QLatin1String("True"));
}

INSTANTIATE_TEST_SUITE_P(Requests, QuickQuits,
                         ::testing::Values(QuitCase{"BusQuit", QuitRequest::busQuit, "x11"},
                                           QuitCase{"Sigterm", QuitRequest::sigterm, "x11"}),
                         [](const auto& info) { return std::string(info.param.name); });

// openbox keeps Alt+Tab for itself: the switcher's grab of it is refused, and the log says so once.
TEST_F(QuaylineProgram, a_switcher_chord_the_window_manager_holds_is_logged_once) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                              "'debugModeEnabled': True, "
                                                              "'enableAltTabWindowSwitcher': True}")));
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    const QString refused =
        QStringLiteral("[KeyboardInputRouter] shortcut held by another client - chord=Alt+\u21e5 keyCode=48");
    // The chords are grabbed while Alt is held, as on the way to Alt+Tab; each press grabs them again.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt")}));
        EXPECT_TRUE(waitUntil([&] { return log().contains(refused); })) << log().toStdString();
    }
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
    EXPECT_EQ(log().count(refused), 1) << log().toStdString();
}

TEST_F(QuaylineProgram, a_second_installation_takes_the_bus_name_and_the_first_copy_quits) {
    QProcess& first = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();

    // The second copy logs into a runtime folder of its own, so each log tells its own copy's story.
    QTemporaryDir secondRuntime;
    ASSERT_TRUE(secondRuntime.isValid());
    ::chmod(QFile::encodeName(secondRuntime.path()).constData(), 0700);
    QProcessEnvironment secondEnvironment = environment();
    secondEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntime.path());
    QProcess& second = start(secondEnvironment, secondInstallation());

    EXPECT_EQ(exitCodeWithin(first, launchTimeout), 0);
    EXPECT_TRUE(appearInOrder(log(), shutdownLines));
    ASSERT_TRUE(waitUntilInitialized(secondRuntime.path())) << readFile(debugLogIn(secondRuntime.path())).toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(
        appearInOrder(readFile(debugLogIn(secondRuntime.path())),
                      {QStringLiteral("[Launch] step 4 - single instance"),
                       QStringLiteral("] [Instance] terminating 1 other instance(s) of com.vovudidazov.quayline\n"),
                       QStringLiteral("[Launch] step 5 ")}));

    const auto owner = session().run(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
         QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
         QStringLiteral("string:com.vovudidazov.quayline")});
    ASSERT_TRUE(owner.has_value());
    EXPECT_TRUE(owner->trimmed().endsWith(" " + QByteArray::number(second.processId()))) << owner->toStdString();

    second.terminate();
    EXPECT_EQ(exitCodeWithin(second, 10s), 0);
}

TEST_F(QuaylineProgram, a_first_copy_that_does_not_answer_is_forced_after_the_hand_over_time) {
    QProcess& first = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    // Stopped, it can neither run its shutdown nor let go of its bus connection.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    QTemporaryDir secondRuntime;
    ASSERT_TRUE(secondRuntime.isValid());
    ::chmod(QFile::encodeName(secondRuntime.path()).constData(), 0700);
    QProcessEnvironment secondEnvironment = environment();
    secondEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntime.path());
    QElapsedTimer clock;
    clock.start();
    QProcess& second = start(secondEnvironment, secondInstallation());

    ASSERT_TRUE(waitUntil([&] { return first.state() == QProcess::NotRunning; }, launchTimeout));
    // Killed, and only once the hand-over time had passed since the second copy began.
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    EXPECT_GE(clock.elapsed(), 5000) << "signal " << first.exitCode();
    EXPECT_FALSE(log().contains(QLatin1String("[Shutdown] step 1 ")));
    ASSERT_TRUE(waitUntilInitialized(secondRuntime.path())) << readFile(debugLogIn(secondRuntime.path())).toStdString();
    EXPECT_TRUE(
        readFile(debugLogIn(secondRuntime.path()))
            .contains(QLatin1String("] [Instance] terminating 1 other instance(s) of com.vovudidazov.quayline\n")));
    second.terminate();
    EXPECT_EQ(exitCodeWithin(second, 10s), 0);
}

TEST_F(QuaylineProgram, without_a_session_bus_it_runs_says_once_that_dbus_is_off_and_quits_on_sigterm) {
    QProcessEnvironment noBus = environment();
    noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    QProcess& quayline = start(noBus);
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    EXPECT_EQ(log().count(QLatin1String("[Instance] D-Bus off")), 1) << log().toStdString();
    EXPECT_TRUE(appearInOrder(log(), {QStringLiteral("[Launch] step 4 - single instance"),
                                      QStringLiteral("[Instance] D-Bus off"), QStringLiteral("[Launch] step 5 ")}));
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
    EXPECT_TRUE(appearInOrder(log(), shutdownLines));
}

struct ReopenCase {
    const char* name;
    const char* callerName; // dbus-send copied under this name
    bool ignored;
};

class ReopenOverTheBus : public QuaylineProgram, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenOverTheBus, opens_the_settings_window_unless_the_caller_is_the_system_context_daemon) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString caller = tools.filePath(QLatin1String(GetParam().callerName));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/dbus-send"), caller));
    ASSERT_TRUE(QFile::setPermissions(caller, QFile::ReadOwner | QFile::ExeOwner));

    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("False");
    }));
    ASSERT_TRUE(dbusSend(caller, QStringLiteral("Activate")));

    const QString ignoredLine = QStringLiteral("[Reopen] Ignoring reopen event from system context daemon");
    if (GetParam().ignored) {
        EXPECT_TRUE(waitUntil([&] { return log().contains(ignoredLine); })) << log().toStdString();
        EXPECT_EQ(storedPreference(configHome(), QStringLiteral("settingsWindowVisible")), QLatin1String("False"));
    } else {
        EXPECT_TRUE(waitUntil([&] {
            return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("True");
        }));
        EXPECT_FALSE(log().contains(ignoredLine));
    }
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
}

INSTANTIATE_TEST_SUITE_P(Callers, ReopenOverTheBus,
                         ::testing::Values(ReopenCase{"ContextDaemon", "intelligencecontextd", true},
                                           ReopenCase{"AnyOtherProgram", "dbus-send", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A caller that has left the bus before the program asks who it was cannot be told from another user's: its Quit
// and Activate are not obeyed. A call that waits for its reply, made after them, is judged after them and obeyed.
TEST_F(QuaylineProgram, calls_whose_caller_left_without_waiting_for_the_reply_are_not_obeyed) {
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("False");
    }));
    ASSERT_TRUE(dbusSendWithoutWaiting(quayline, QStringLiteral("dbus-send"), QStringLiteral("Quit")));
    ASSERT_TRUE(dbusSendWithoutWaiting(quayline, QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    EXPECT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("True");
    }));
    EXPECT_EQ(quayline.state(), QProcess::Running) << "the program quit";
    EXPECT_FALSE(log().contains(QLatin1String("[Shutdown] step 1 "))) << log().toStdString();
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
}

class QuaylineProgramWithTray : public QuaylineProgram {
public:
    static void SetUpTestSuite() { startSession({.tray = true}); }
};

TEST_F(QuaylineProgramWithTray, the_status_item_sits_in_the_tray_and_each_click_opens_a_freshly_built_menu) {
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    std::optional<TrayIcon> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon(session())).has_value(); }, 10s))
        << "no status item in trayer's panel";
    // The open menu: a visible override-redirect window of ours other than the icon.
    const auto openMenu = [&]() -> std::optional<quint32> {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (window != icon->window && isPopupMenu(session(), window)) return window;
        return std::nullopt;
    };

    const QString clickedLine = QStringLiteral("[StatusItem] clicked");
    // Left, then right: two quick clicks of one button would make a double click.
    for (int click = 1; click <= 2; ++click) {
        ASSERT_FALSE(openMenu().has_value());
        ASSERT_TRUE(
            session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(icon->centre.x()),
                                                      QString::number(icon->centre.y()), QStringLiteral("click"),
                                                      click == 1 ? QStringLiteral("1") : QStringLiteral("3")}));
        EXPECT_TRUE(waitUntil([&] { return log().count(clickedLine) == click; })) << log().toStdString();
        std::optional<quint32> menu;
        ASSERT_TRUE(waitUntil([&] { return (menu = openMenu()).has_value(); })) << "the status menu did not open";
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
        // The menu is destroyed once the click has been handled: no menu stays with the item.
        ASSERT_TRUE(waitUntil([&] {
            return !session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(*menu)});
        })) << "the status menu was kept after it closed";
    }
    quayline.terminate();
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0);
}

struct ServerEndCase {
    const char* name;
    int signal; // what ends the X server
};

class LosingTheDisplay : public QuaylineProgram, public ::testing::WithParamInterface<ServerEndCase> {};

TEST_P(LosingTheDisplay, saves_the_settings_just_changed_and_ends_within_2_seconds_with_a_non_zero_status) {
    // A server of its own: the suite's carries this test's own application.
    quayline::test::XvfbSession display;
    ASSERT_TRUE(display.isRunning()) << display.errorMessage().toStdString();
    QProcessEnvironment onItsDisplay = environment();
    onItsDisplay.insert(QStringLiteral("DISPLAY"), display.display());
    QProcess& quayline = start(onItsDisplay);
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("False");
    }));
    // Opening the settings window writes the setting; the server goes before that burst is due to be saved. The
    // window opens after the call's reply: the reply to a second call, handled after it, says it has.
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(pid_t(display.serverProcessId()), GetParam().signal), 0);

    ASSERT_TRUE(waitUntil([&] { return quayline.state() == QProcess::NotRunning; }, 2s))
        << "still running " << clock.elapsed() << " ms after the server went";
    const QByteArray error = quayline.readAllStandardError();
    EXPECT_EQ(quayline.exitStatus(), QProcess::NormalExit) << error.toStdString();
    EXPECT_NE(quayline.exitCode(), 0);
    EXPECT_EQ(storedPreference(configHome(), QStringLiteral("settingsWindowVisible")), QLatin1String("True"));
    EXPECT_TRUE(error.contains("quayline: the display connection is gone")) << error.toStdString();
    // The debug log's last lines are written too; nothing of the vanished desktop is torn down.
    EXPECT_TRUE(log().contains(QLatin1String("[Shutdown] display connection lost"))) << log().toStdString();
    EXPECT_FALSE(log().contains(QLatin1String("[Shutdown] step 1 ")));
}

INSTANTIATE_TEST_SUITE_P(ServerEnds, LosingTheDisplay,
                         ::testing::Values(ServerEndCase{"Killed", SIGKILL}, ServerEndCase{"Terminated", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuaylineProgram, losing_the_session_bus_is_logged_once_and_sigterm_still_quits_with_the_settings_saved) {
    QProcess& quayline = start();
    ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return storedPreference(configHome(), QStringLiteral("settingsWindowVisible")) == QLatin1String("False");
    }));
    ASSERT_TRUE(dbusSend(QStringLiteral("dbus-send"), QStringLiteral("Activate")));
    ASSERT_EQ(::kill(pid_t(m_bus.processId()), SIGKILL), 0);

    const QString lostLine = QStringLiteral("[Instance] D-Bus off: the session bus went away");
    ASSERT_TRUE(waitUntil([&] { return log().contains(lostLine); })) << log().toStdString();
    // It runs on: its dock is still on the screen.
    EXPECT_FALSE(windowsOfQuayline(session(), true).isEmpty());
    quayline.terminate();
    // Well below the bus's own call time-out, which a call waiting for the vanished bus would show.
    EXPECT_EQ(exitCodeWithin(quayline, 10s), 0) << quayline.readAllStandardError().toStdString();
    EXPECT_TRUE(appearInOrder(log(), shutdownLines));
    EXPECT_EQ(log().count(QLatin1String("[Instance] D-Bus off")), 1) << log().toStdString();
    EXPECT_EQ(storedPreference(configHome(), QStringLiteral("settingsWindowVisible")), QLatin1String("True"));
}

struct DisplayCase {
    const char* name;
    std::optional<QString> display;
};

class WithoutADisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutADisplay, the_program_says_so_in_one_line_and_exits_1) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QUAYLINE_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    if (GetParam().display) environment.insert(QStringLiteral("DISPLAY"), *GetParam().display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    QProcess quayline;
    quayline.setProcessEnvironment(environment);
    quayline.start(quaylineExecutable, {});
    ASSERT_TRUE(quayline.waitForFinished(30000));
    EXPECT_EQ(quayline.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quayline.exitCode(), 1);
    const QByteArray error = quayline.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(error.startsWith("quayline: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("display")) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, WithoutADisplay,
                         ::testing::Values(DisplayCase{"Unset", std::nullopt},
                                           DisplayCase{"Unreachable", QStringLiteral(":4711")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The drawn part of the window (no compositing manager: its bounding shape), in screen coordinates.
std::optional<QRect> boundingShape(const quayline::test::XvfbSession& session, const WindowGeometry& dock) {
    const auto out = session.run(QStringLiteral("xwininfo"),
                                 {QStringLiteral("-id"), QString::number(dock.window), QStringLiteral("-shape")});
    if (!out) return std::nullopt;
    const auto match =
        QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"))
            .match(QString::fromUtf8(*out));
    if (!match.hasMatch()) return std::nullopt;
    return QRect(dock.frame.x() + match.captured(3).toInt(), dock.frame.y() + match.captured(4).toInt(),
                 match.captured(1).toInt(), match.captured(2).toInt());
}

bool pointerAt(const quayline::test::XvfbSession& session, QPoint point) {
    const auto out =
        session.run(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    return out && out->contains(QStringLiteral("X=%1\n").arg(point.x()).toLatin1()) &&
           out->contains(QStringLiteral("Y=%1\n").arg(point.y()).toLatin1());
}

// A program whose dock has come in: its shelf opened and closed by the wheel.
class QuaylineDock : public QuaylineProgram {
protected:
    // Starts the program and waits until its dock has come in: two looks in a row find the same drawn part.
    void startDock() {
        start();
        ASSERT_TRUE(waitUntilInitialized()) << log().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                m_dock = dockWindow(session());
                const std::optional<QRect> previous = m_closed;
                m_closed = m_dock ? boundingShape(session(), *m_dock) : std::nullopt;
                return m_closed && !m_closed->isEmpty() && m_closed == previous;
            },
            launchTimeout));
    }
    void wheelAt(QPoint point, const char* button) {
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(point.x()),
                                                              QString::number(point.y())}));
        // Each notch counts only once the pointer is over the dock.
        ASSERT_TRUE(waitUntil([&] { return pointerAt(session(), point); }));
        // One turn of the wheel, its notches as close together as a hand makes them: the dock forgets a run of
        // notches that pauses, and a loaded machine could take that long to start a tool for each notch.
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("4"),
                                   QStringLiteral("--delay"), QStringLiteral("20"), QString::fromLatin1(button)}));
    }
    // Away from the screen edge opens the shelf: the drawn dock grows upwards out of the seam, along the edge.
    void openShelf() {
        ASSERT_NO_FATAL_FAILURE(wheelAt(m_closed->center(), "4"));
        ASSERT_TRUE(waitUntil([&] {
            m_open = boundingShape(session(), *m_dock);
            return m_open && m_open->height() >= m_closed->height() + 48 && m_open->bottom() == m_closed->bottom();
        })) << (m_open ? m_open->height() : -1)
            << " against " << m_closed->height();
    }
    // The shelf lies between the icons and the screen edge and takes the wheel itself: back towards the edge closes.
    // The icons may have changed meanwhile (another program came and went): the dock is as deep as before.
    void closeShelf() {
        const std::optional<QRect> open = boundingShape(session(), *m_dock);
        ASSERT_TRUE(open);
        ASSERT_NO_FATAL_FAILURE(wheelAt(QPoint(open->center().x(), open->bottom() - 10), "5"));
        // Off the dock: a tile whose gestures reach down to the edge would show its name above the dock.
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")}));
        EXPECT_TRUE(waitUntil([&] {
            const std::optional<QRect> now = boundingShape(session(), *m_dock);
            return now && now->height() == m_closed->height() && now->bottom() == m_closed->bottom();
        })) << boundingShape(session(), *m_dock).value_or(QRect()).height()
            << " against " << m_closed->height() << log().toStdString();
    }
    bool isShelfOpen() const {
        const std::optional<QRect> now = boundingShape(session(), *m_dock);
        return now && now->height() >= m_closed->height() + 48;
    }

    std::optional<WindowGeometry> m_dock;
    std::optional<QRect> m_closed;
    std::optional<QRect> m_open;
};

TEST_F(QuaylineDock, the_wheel_on_the_dock_opens_its_shelf_which_takes_the_pointer_and_closes_again) {
    ASSERT_NO_FATAL_FAILURE(startDock());
    ASSERT_NO_FATAL_FAILURE(openShelf());
    closeShelf();
}

// With drops opening the file tray, a drag that reaches the closed dock opens its shelf. The shelf holds while the
// drag is over one of its zones and closes by itself once the drag has been off every zone for a moment: after the
// drop into the tray, and while a drag carried away from the dock is still going on.
TEST_F(QuaylineDock, a_shelf_a_drag_opened_holds_while_the_drag_is_over_a_zone_and_closes_after) {
    ASSERT_TRUE(writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, 'debugModeEnabled': "
                                                              "True, 'dockExternalDropBehavior': 'fileTray'}")));
    ASSERT_NO_FATAL_FAILURE(startDock());
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QStringList files;
    for (const char* name : {"one.txt", "two.txt"}) {
        QFile file(outside.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
        files << file.fileName();
    }

    const QString targeted = QStringLiteral("[Shelf] drop zone targeted - true");
    const QString released = QStringLiteral("[Shelf] drop zone targeted - false");
    const auto heldOpen = [&] { return log().count(targeted) == log().count(released) + 1; };
    const auto isClosed = [&] {
        const std::optional<QRect> now = boundingShape(session(), *m_dock);
        return now && now->height() == m_closed->height();
    };
    // Where the tray lies once the shelf is open, near the screen edge, so that a drag coming to it opens the
    // shelf on its way. The drag source's window joins the dock as a running app: the place is read from the dock
    // as drawn now.
    const auto trayPoint = [&]() -> std::optional<QPoint> {
        const std::optional<QRect> now = boundingShape(session(), *m_dock);
        if (!now) return std::nullopt;
        return QPoint(now->left() + 60, now->bottom() - 50);
    };
    // A hand on its way moves a little: the drag then reaches what has come up under it since it stopped.
    int nudge = 0;
    const auto carry = [&](quayline::test::XdndDrag& drag, const std::function<bool()>& reached) {
        return waitUntil(
            [&] {
                const std::optional<QPoint> point = trayPoint();
                return point && drag.moveTo(*point + QPoint(nudge++ % 2 * 2, 0)) && waitUntil(reached, 2s);
            },
            launchTimeout);
    };

    // Dropped into the tray.
    {
        quayline::test::XdndDrag drag(session(), {files[0]});
        ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
        ASSERT_TRUE(carry(drag, [&] { return isShelfOpen(); })) << log().toStdString();
        ASSERT_TRUE(carry(drag, heldOpen)) << log().toStdString();
        EXPECT_TRUE(isShelfOpen());
        ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
        EXPECT_EQ(drag.accepted(), std::optional(true));
        EXPECT_TRUE(waitUntil(isClosed, launchTimeout)) << boundingShape(session(), *m_dock).value_or(QRect()).height()
                                                        << " against " << m_closed->height() << log().toStdString();
    }
    // Carried away: the shelf closes while the drag goes on, and the drop elsewhere leaves it closed.
    {
        quayline::test::XdndDrag drag(session(), {files[1]});
        ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
        ASSERT_TRUE(carry(drag, [&] { return isShelfOpen(); })) << log().toStdString();
        ASSERT_TRUE(carry(drag, heldOpen)) << log().toStdString();
        ASSERT_TRUE(drag.moveTo(QPoint(m_closed->center().x(), m_closed->top() - 200)));
        // (While the drag lasts the dock's edge strip, which would open the shelf again, takes room as well.)
        EXPECT_TRUE(waitUntil([&] { return !isShelfOpen(); }, launchTimeout)) << log().toStdString();
        EXPECT_EQ(log().count(released), log().count(targeted));
        ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
        EXPECT_TRUE(waitUntil(isClosed, launchTimeout));
        EXPECT_FALSE(isShelfOpen());
    }
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(QuaylineDock, files_dragged_onto_the_open_shelf_become_tray_entries_in_place_while_the_shelf_holds) {
    ASSERT_TRUE(
        writePreferences(configHome(), QStringLiteral("{'hasCompletedOnboarding': True, "
                                                      "'debugModeEnabled': True, 'fileTrayPersistItems': True}")));
    ASSERT_NO_FATAL_FAILURE(startDock());
    ASSERT_NO_FATAL_FAILURE(openShelf());

    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QStringList files;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        QFile file(outside.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
        files << file.fileName();
    }
    // The tray leads the shelf's band below the icons and the AirDrop zone ends it. The drag source's window
    // joins the dock as a running app, so the places are read from the dock as it is drawn now.
    const auto shelfPoint = [&](bool tray) -> std::optional<QPoint> {
        const std::optional<QRect> now = boundingShape(session(), *m_dock);
        if (!now) return std::nullopt;
        return QPoint(tray ? now->left() + 60 : now->right() - 40, now->bottom() - 50);
    };
    const QString targeted = QStringLiteral("[Shelf] drop zone targeted - true");
    const QString released = QStringLiteral("[Shelf] drop zone targeted - false");
    quayline::test::XdndDrag drag(session(), files);
    const auto dragOver = [&](bool tray, const std::function<bool()>& taken) {
        return waitUntil(
            [&] {
                const std::optional<QPoint> point = shelfPoint(tray);
                return point && drag.moveTo(*point) && waitUntil(taken, 2s);
            },
            launchTimeout);
    };
    const auto heldOpen = [&] { return log().count(targeted) == log().count(released) + 1; };

    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    // The tray has taken the drag in: the shelf holds while a zone is targeted.
    ASSERT_TRUE(dragOver(true, heldOpen)) << log().toStdString();
    EXPECT_TRUE(isShelfOpen());
    // Over the AirDrop zone it holds as well.
    ASSERT_TRUE(dragOver(false, [&] { return heldOpen() && pointerAt(session(), *shelfPoint(false)); }));
    EXPECT_TRUE(isShelfOpen());
    ASSERT_TRUE(dragOver(true, heldOpen));
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));

    // Three entries that refer to the files where they lie: the shelf folder mirrors them as links.
    const QString shelf = m_folder.fileLocations().productSupportDirectory() + QStringLiteral("/Shelf");
    ASSERT_TRUE(waitUntil(
        [&] { return QDir(shelf).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size() == 3; },
        launchTimeout))
        << QDir(shelf).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).join(u' ').toStdString();
    for (const QString& original : files) {
        const QString link = shelf + QLatin1Char('/') + QFileInfo(original).fileName();
        ASSERT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
        const auto target = session().run(QStringLiteral("readlink"), {link});
        ASSERT_TRUE(target);
        EXPECT_EQ(QString::fromUtf8(*target).trimmed(), original);
        EXPECT_EQ(inodeOf(link), inodeOf(original)) << "the same file, nothing copied";
    }
    // Once the drag is over the shelf lets go of its zones, and closes as it opened.
    EXPECT_TRUE(waitUntil([&] { return log().count(released) == log().count(targeted); }, launchTimeout));
    closeShelf();
}

// The paths of the files and folders pinned in the stored default profile, as another program reads them.
QStringList pinnedPathsStored(const QString& configHome) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, plistlib, sys\n"
                                 "prefs = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                 "for text in prefs.get('dockProfiles', []):\n"
                                 "    profile = json.loads(text)\n"
                                 "    if profile['id'] != 'default': continue\n"
                                 "    for item in profile['configuration']['pinnedItems']:\n"
                                 "        for kind in ('file', 'folder'):\n"
                                 "            if kind in item: print(item[kind]['path'])\n"),
                  configHome + QStringLiteral("/VovudidaZov/com.vovudidazov.quayline.plist")});
    if (!python.waitForFinished(10000)) return {};
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Another program (a settings import, a script, an editor of the file) pins a folder while the dock runs: its tile
// shows without a restart, and the dock's own next edit of the profile keeps it.
TEST_F(QuaylineDock, a_folder_another_program_pins_shows_at_once_and_survives_the_docks_next_edit) {
    ASSERT_NO_FATAL_FAILURE(startDock());
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString folder = outside.filePath(QStringLiteral("Outside"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString dropped = outside.filePath(QStringLiteral("dropped.txt"));
    {
        QFile file(dropped);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dropped");
    }
    // The dock's drawn width once it has stayed the same for two looks.
    const auto settledWidth = [&](const std::function<bool(int)>& wanted) -> std::optional<int> {
        std::optional<int> previous;
        std::optional<int> settled;
        waitUntil(
            [&] {
                const std::optional<QRect> now = boundingShape(session(), *m_dock);
                const std::optional<int> width = now ? std::optional(now->width()) : std::nullopt;
                const bool same = width && width == previous && wanted(*width);
                previous = width;
                if (same) settled = width;
                return same;
            },
            launchTimeout);
        return settled;
    };
    const std::optional<int> before = settledWidth([](int) { return true; });
    ASSERT_TRUE(before);

    const QString preferences = configHome() + QStringLiteral("/VovudidaZov/com.vovudidazov.quayline.plist");
    QString error;
    ASSERT_TRUE(quayline::test::editPreferencesOutside(
        preferences,
        QStringLiteral("profiles = records('dockProfiles')\n"
                       "profile(profiles, 'default')['configuration']['pinnedItems'].append(\n"
                       "    {'folder': {'path': args[0], 'name': os.path.basename(args[0])}})\n"
                       "store('dockProfiles', profiles)\n"),
        {folder}, &error))
        << error.toStdString();
    const std::optional<int> withFolder = settledWidth([&](int width) { return width > *before; });
    ASSERT_TRUE(withFolder) << "no tile came for the folder pinned from outside";

    // The dock's own edit: a file dropped onto it is pinned, and the folder stays. The drag source's window joins
    // the dock first, a tile wider; then the drag goes to the middle of the bar, between two pinned icons, and
    // waits for the bar's insertion mark.
    quayline::test::XdndDrag drag(session(), {dropped});
    ASSERT_TRUE(drag.begin()) << drag.errorMessage().toStdString();
    ASSERT_TRUE(settledWidth([&](int width) { return width > *withFolder; })) << "no tile came for the drag source";
    // The bar as it rests with the drag still over its source: what the mark is told from, once it stays the same.
    std::optional<QRect> dock;
    QImage resting;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<QRect> now = boundingShape(session(), *m_dock);
            if (!now) return false;
            const QImage picture = quayline::test::grabRootWindow(session()).copy(*now);
            const bool same = now == dock && picture == resting;
            dock = now;
            resting = picture;
            return same;
        },
        launchTimeout));
    ASSERT_TRUE(drag.moveTo(QPoint(dock->center().x() + 6, dock->center().y()))) << drag.errorMessage().toStdString();
    std::optional<QRect> shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = boundingShape(session(), *m_dock);
        return shown == dock &&
               quayline::test::differingPixels(quayline::test::grabRootWindow(session()).copy(*shown), resting) > 50;
    })) << "the bar showed no place for the dragged file; its shape was "
        << dock->width() << "x" << dock->height() << " at rest and is " << shown.value_or(QRect()).width() << "x"
        << shown.value_or(QRect()).height() << " now";
    ASSERT_TRUE(drag.drop()) << drag.errorMessage().toStdString();
    EXPECT_EQ(drag.accepted(), std::optional(true));
    ASSERT_TRUE(waitUntil([&] { return pinnedPathsStored(configHome()).contains(dropped); }, launchTimeout))
        << pinnedPathsStored(configHome()).join(u' ').toStdString();
    EXPECT_TRUE(pinnedPathsStored(configHome()).contains(folder))
        << pinnedPathsStored(configHome()).join(u' ').toStdString();
}
