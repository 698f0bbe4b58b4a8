// A second launch of the built `quayline` program hands over to the copy that runs: the running copy brings its
// settings window forward and the second one ends, however often it is done, and also when both are launched at once
// so that neither finds the other running when it looks.

#include "SettingsWindowRun.h"

#include <QScopeGuard>

namespace quayline::test {
namespace {

using namespace std::chrono_literals;

class SecondLaunch : public SettingsWindowRun {
protected:
    void TearDown() override {
        for (const std::unique_ptr<QProcess>& copy : m_copies)
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(5000);
            }
        SettingsWindowRun::TearDown();
    }

    std::unique_ptr<QProcess> startCopy() const {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        copy->setStandardOutputFile(QProcess::nullDevice());
        copy->start(quaylineExecutable, {});
        return copy;
    }
    static bool endedWithZero(QProcess& copy, std::chrono::milliseconds within) {
        return waitUntil([&] { return copy.state() == QProcess::NotRunning; }, within) &&
               copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    }
    // The one settings window, once it is the active window.
    std::optional<quint32> activeSettingsWindow() const {
        std::optional<quint32> found;
        waitUntil(
            [&] {
                const QList<WindowGeometry> shown = settingsWindows();
                found.reset();
                if (shown.size() == 1 && activeWindow() == shown.front().window) found = shown.front().window;
                return found.has_value();
            },
            helperStartTimeout);
        return found;
    }

    std::vector<std::unique_ptr<QProcess>> m_copies;
};

// Every other time the window was closed before, and the other times a terminal was put in front of it.
TEST_F(SecondLaunch, fifty_second_launches_each_bring_the_settings_window_forward) {
    ASSERT_NO_FATAL_FAILURE(launch());
    XvfbSession::StartedClient terminal = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("80x24+0+40")});
    ASSERT_NE(terminal.window, 0u) << session().errorMessage().toStdString();
    const auto endTerminal = qScopeGuard([&] {
        terminal.process->kill();
        terminal.process->waitForFinished(5000);
    });

    int forward = 0;
    for (int launchNumber = 1; launchNumber <= 50; ++launchNumber) {
        SCOPED_TRACE(launchNumber);
        if (launchNumber % 2 == 0) {
            // openbox closes the active window on Alt+F4, as the user's close.
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
            ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); })) << "the window stayed";
        }
        ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(terminal.window)}));
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == terminal.window; }));

        const std::unique_ptr<QProcess> second = startCopy();
        ASSERT_TRUE(endedWithZero(*second, helperStartTimeout)) << "the second launch stayed or failed";
        ASSERT_EQ(m_quayline.state(), QProcess::Running) << "the running copy was replaced";
        if (!activeSettingsWindow()) break;
        ++forward;
    }
    EXPECT_EQ(forward, 50) << "launches that brought the window forward";
}

// The running copy stopped past the time a launch waits for its answer (a copy slow under load), then going on: the
// launch hands over to it once it answers rather than replacing it, and leaves its debug log as it was, with its
// earlier lines and one session header.
TEST_F(SecondLaunch, a_copy_that_answers_late_is_handed_over_to_and_keeps_its_debug_log) {
    ASSERT_TRUE(writePreferences(configHome(),
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'debugModeEnabled': True}")));
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto log = [&] { return m_folder.debugLog(); };
    ASSERT_TRUE(waitUntil([&] { return log().contains("[Launch] step 5"); }, helperStartTimeout))
        << "the running copy logged no launch";
    const QByteArray earlier = log();

    // The launch's ask is seen on the bus before the time it waits for an answer is counted.
    QProcess monitor;
    monitor.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"), QStringLiteral("type='method_call',member='Activate'"),
                   QStringLiteral("type='method_call',member='RequestName'")});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    const auto endMonitor = qScopeGuard([&] {
        monitor.kill();
        monitor.waitForFinished(5000);
    });
    QByteArray monitored;
    ASSERT_TRUE(waitUntil([&] {
        monitored += monitor.readAllStandardOutput();
        return monitored.contains("NameLost"); // it is a monitor from here on
    }, helperStartTimeout)) << "dbus-monitor did not start";

    const ProcessHandle running(pid_t(m_quayline.processId()));
    ASSERT_TRUE(running.signal(SIGSTOP));
    auto resume = qScopeGuard([&] { running.signal(SIGCONT); });
    m_copies.push_back(startCopy());
    ASSERT_TRUE(waitUntil([&] {
        monitored += monitor.readAllStandardOutput();
        return monitored.contains("member=Activate");
    }, helperStartTimeout)) << "the second launch did not ask the running copy";
    // The stop is the fault shown: it lasts past the 2 s the launch waits for an answer, until the launch tries to
    // take the name itself, and the copy answers while the launch waits at that claim.
    const qsizetype asked = monitored.indexOf("member=Activate");
    ASSERT_TRUE(waitUntil([&] {
        monitored += monitor.readAllStandardOutput();
        return monitored.indexOf("member=RequestName", asked) >= 0;
    }, 2 * helperStartTimeout)) << "the second launch did not try to take the name";
    resume.dismiss();
    ASSERT_TRUE(running.signal(SIGCONT));

    EXPECT_TRUE(endedWithZero(*m_copies.back(), 2 * helperStartTimeout)) << "the second launch stayed or failed";
    EXPECT_EQ(m_quayline.state(), QProcess::Running) << "the running copy was replaced";
    EXPECT_TRUE(activeSettingsWindow().has_value()) << "no settings window came forward";
    const QByteArray after = log();
    EXPECT_TRUE(after.startsWith(earlier)) << "the running copy's log lost its earlier lines";
    EXPECT_EQ(after.count("Session Start"), 1) << "another session header in the running copy's log";
    monitored += monitor.readAllStandardOutput();
    EXPECT_EQ(monitored.count("member=Activate"), 1) << "the running copy was asked twice";
}

// Both copies look for a running one before either has taken the single-instance name: they settle on one copy,
// which shows its settings window, and the other ends.
TEST_F(SecondLaunch, two_launches_at_once_leave_one_copy_that_shows_its_settings_window) {
    ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(configHome()));
    for (int pair = 1; pair <= 10; ++pair) {
        SCOPED_TRACE(pair);
        m_copies.clear();
        m_copies.push_back(startCopy());
        m_copies.push_back(startCopy());
        QProcess* ended = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const std::unique_ptr<QProcess>& copy : m_copies)
                    if (copy->state() == QProcess::NotRunning) ended = copy.get();
                return ended != nullptr;
            },
            helperStartTimeout))
            << "both copies still run";
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0);
        QProcess& running = *(m_copies.front().get() == ended ? m_copies.back() : m_copies.front());
        EXPECT_TRUE(activeSettingsWindow().has_value()) << "no settings window came forward";
        EXPECT_EQ(running.state(), QProcess::Running) << "neither copy runs";
        running.terminate();
        EXPECT_TRUE(endedWithZero(running, 10s));
        ASSERT_TRUE(waitUntil([&] { return settingsWindows().isEmpty(); }));
    }
}

} // namespace
} // namespace quayline::test
