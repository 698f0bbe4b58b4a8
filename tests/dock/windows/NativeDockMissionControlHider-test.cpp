#include "dock/windows/NativeDockMissionControlHider.h"

#include "core/DebugLogger.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Waits for the death of a process without running the event loop, so that the client does not see it yet.
bool waitForDeath(qint64 pid) {
    // The descriptor turns readable when the process ends, whether or not its exit status has been
    // collected, so the client's own handling of the exit stays undisturbed.
    const int descriptor = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (descriptor < 0) return false;
    pollfd entry{descriptor, POLLIN, 0};
    const bool died = poll(&entry, 1, 10000) == 1;
    close(descriptor);
    return died;
}

class NativeDockMissionControlHiderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_record = m_desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/received");
        // Set before a helper is launched, because a child takes its environment when it starts.
        qputenv("QUAYLINE_TEST_HOLD_RECORD", QFile::encodeName(m_record));
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
        DebugLogger::startObserving();
        ASSERT_TRUE(m_desktop.settle());
    }
    void TearDown() override {
        // The hider goes first, while the logger it writes to and the record's name are still
        // there.
        m_hider.reset();
        DebugLogger::uninstall();
        qunsetenv("QUAYLINE_TEST_HOLD_RECORD");
    }

    NativeDockMissionControlHider& makeHider(const QString& program = QStringLiteral(HOLD_HELPER_STAND_IN)) {
        NativeDockMissionControlHider::ExposeProbe probe;
        probe.mayBeRevealed = [this] { return m_mayBeRevealed; };
        // Completions are only stored, so each test decides when a reading is answered and with
        // what.
        probe.read = [this](bool dockSettled, std::function<void(bool)> completion) {
            m_reads.push_back(dockSettled);
            m_pendingReads.push_back(std::move(completion));
        };
        m_hider = std::make_unique<NativeDockMissionControlHider>(m_desktop.platform(), probe, program);
        m_hider->setOnSessionMayBegin([this] { ++m_sessionMayBegin; });
        EXPECT_TRUE(m_desktop.settle());
        return *m_hider;
    }
    void setEnabled(bool enabled) {
        SettingsStore::write(SettingsKeys::hideNativeDockInMissionControl(), enabled);
        ASSERT_TRUE(m_desktop.settle());
    }
    // The setting is on before the hider is made, so its helper starts within makeHider. EXPECT is
    // used because gtest's ASSERT cannot stand in a function that returns a value.
    NativeDockMissionControlHider& engaged() {
        setEnabled(true);
        NativeDockMissionControlHider& hider = makeHider();
        EXPECT_NE(hider.helper(), nullptr);
        hider.sessionBegan(true);
        EXPECT_TRUE(hider.isEngaged());
        return hider;
    }
    // Everything the helper has been sent so far, one command a line.
    QStringList received() const {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    bool receivedBecomes(const QStringList& expected) {
        return test::waitUntil([&] { return received() == expected; });
    }
    QStringList logLines() { return quayline::test::debugLogLines(m_desktop, QStringLiteral("[Fendrel]")); }
    void click() {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The target has nothing to do with the hider, which therefore has to notice presses
        // anywhere in the application.
        QObject target;
        QCoreApplication::sendEvent(&target, &press);
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    QString m_record;
    bool m_mayBeRevealed = false;
    // The settled argument of each reading asked for, in order.
    std::vector<bool> m_reads;
    std::vector<std::function<void(bool)>> m_pendingReads;
    int m_sessionMayBegin = 0;
    std::unique_ptr<NativeDockMissionControlHider> m_hider;
};

TEST_F(NativeDockMissionControlHiderTest, starts_nothing_while_switched_off_or_without_a_system_dock) {
    NativeDockMissionControlHider& hider = makeHider();
    hider.startHelper();
    hider.sessionBegan(true);
    EXPECT_FALSE(hider.isEnabled());
    EXPECT_EQ(hider.helper(), nullptr);

    m_desktop.systemDock().setAvailable(false);
    setEnabled(true);
    EXPECT_FALSE(hider.isEnabled());
    EXPECT_EQ(hider.helper(), nullptr);
    EXPECT_FALSE(hider.isEngaged());
    EXPECT_TRUE(m_reads.empty());
}

TEST_F(NativeDockMissionControlHiderTest, a_session_engages_keeps_alive_and_releases_a_quarter_second_after_its_end) {
    NativeDockMissionControlHider& hider = engaged();
    EXPECT_EQ(m_reads, std::vector<bool>{true}) << "the probe notes the resting Dock when switched on";
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_TRUE(receivedBecomes({"engage", "keepAlive", "keepAlive"}));

    hider.sessionBegan(false);
    // 240 ms leaves the hold in place and 10 ms more, 250 in all, ends it. Time stands at 2.25 s
    // by then, short of a third keep-alive at 3 s.
    ASSERT_TRUE(m_desktop.advance(240ms));
    EXPECT_TRUE(hider.isEngaged());
    ASSERT_TRUE(m_desktop.advance(10ms));
    EXPECT_FALSE(hider.isEngaged());
    EXPECT_TRUE(receivedBecomes({"engage", "keepAlive", "keepAlive", "release"}));

    const QStringList log = logLines();
    // Four commands went out but the keep-alives are not logged, which leaves engage and release
    // after the two lines of the launch.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].startsWith("[Fendrel] helper started - pid=")) << log[0].toStdString();
    EXPECT_EQ(log[1], "[Fendrel] swipe tap unavailable");
    EXPECT_EQ(log[2], "[Fendrel] engage");
    EXPECT_EQ(log[3], "[Fendrel] release");
}

TEST_F(NativeDockMissionControlHiderTest, a_session_that_begins_again_within_the_delay_stays_engaged) {
    NativeDockMissionControlHider& hider = engaged();
    hider.sessionBegan(false);
    ASSERT_TRUE(m_desktop.advance(100ms));
    hider.sessionBegan(true);
    // Well past the 250 ms after the first end: the new beginning has withdrawn the release. The
    // whole takes 1.1 s, hence one keep-alive, and engage is not sent twice.
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_TRUE(hider.isEngaged());
    EXPECT_TRUE(receivedBecomes({"engage", "keepAlive"}));
}

TEST_F(NativeDockMissionControlHiderTest, skips_a_session_while_the_system_dock_may_show) {
    m_mayBeRevealed = true;
    setEnabled(true);
    NativeDockMissionControlHider& hider = makeHider();
    hider.sessionBegan(true);
    EXPECT_FALSE(hider.isEngaged());
    EXPECT_TRUE(logLines().contains("[Fendrel] skipped - native Dock may be revealed"));
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(NativeDockMissionControlHiderTest, waits_for_the_end_of_a_vertical_dock_swipe_before_releasing) {
    NativeDockMissionControlHider& hider = engaged();
    NativeDockSwipeTap::Event swipe;
    swipe.phase = NativeDockSwipeTap::Event::ended;
    hider.swipeTap().handleEvent(swipe);
    EXPECT_FALSE(hider.swipeTap().isSwipeActive()) << "an end without a beginning does nothing";

    swipe.phase = NativeDockSwipeTap::Event::began;
    hider.swipeTap().handleEvent(swipe);
    EXPECT_EQ(m_sessionMayBegin, 1);
    hider.sessionBegan(false);
    // The session is over, but the open swipe holds the release back, and keep-alives go on at 1 s
    // and 2 s.
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_TRUE(hider.isEngaged());

    // Cancelling counts as an end too, and the 250 ms start from here, not from the end of the
    // session.
    swipe.phase = NativeDockSwipeTap::Event::cancelled;
    hider.swipeTap().handleEvent(swipe);
    ASSERT_TRUE(m_desktop.advance(240ms));
    EXPECT_TRUE(hider.isEngaged());
    ASSERT_TRUE(m_desktop.advance(10ms));
    EXPECT_FALSE(hider.isEngaged());
    EXPECT_TRUE(receivedBecomes({"engage", "keepAlive", "keepAlive", "release"}));
}

TEST_F(NativeDockMissionControlHiderTest, only_the_first_click_of_a_session_yields) {
    NativeDockMissionControlHider& hider = engaged();
    click();
    click();
    hider.sessionBegan(false);
    ASSERT_TRUE(m_desktop.advance(250ms));
    EXPECT_TRUE(receivedBecomes({"engage", "yield", "release"}));
}

TEST_F(NativeDockMissionControlHiderTest, a_helper_that_dies_mid_session_is_cleaned_up_and_not_relaunched_at_once) {
    NativeDockMissionControlHider& hider = engaged();
    ASSERT_TRUE(receivedBecomes({"engage"}));
    ASSERT_EQ(::kill(pid_t(hider.helper()->processId()), SIGKILL), 0);
    ASSERT_TRUE(test::waitUntil([&] { return hider.helper() == nullptr; }));
    EXPECT_FALSE(hider.isEngaged());
    // The status is the number of the signal that ended the helper; SIGKILL is 9.
    EXPECT_TRUE(logLines().contains("[Fendrel] helper exited - status=9"));

    ASSERT_TRUE(m_desktop.advance(3s));
    hider.startHelper();
    EXPECT_EQ(hider.helper(), nullptr) << "relaunch within 5 seconds of the exit";
    // 3 s and 2 s make up the 5 s that must pass since the exit.
    ASSERT_TRUE(m_desktop.advance(2s));
    hider.startHelper();
    EXPECT_NE(hider.helper(), nullptr);
    EXPECT_EQ(received(), QStringList{"engage"}) << "no keep-alive went to the dead helper";
}

TEST_F(NativeDockMissionControlHiderTest, a_write_to_a_helper_that_just_died_fails_without_a_broken_pipe_signal) {
    setEnabled(true);
    NativeDockMissionControlHider& hider = makeHider();
    ASSERT_NE(hider.helper(), nullptr);
    const qint64 pid = hider.helper()->processId();
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitForDeath(pid));

    hider.sessionBegan(true); // the client has not seen the exit yet: "engage" goes to a closed pipe
    // Being engaged does not wait for the write to succeed; it ends when the exit is noticed, with
    // the event loop running again in waitUntil.
    EXPECT_TRUE(hider.isEngaged());
    ASSERT_TRUE(test::waitUntil([&] { return hider.helper() == nullptr; }));
    EXPECT_FALSE(hider.isEngaged());
    const QStringList log = logLines();
    // The error text of EPIPE shows that the write returned an error; an unhandled SIGPIPE would
    // have ended this test process.
    EXPECT_TRUE(log.contains("[Fendrel] write failed - engage: " + qt_error_string(EPIPE)))
        << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains("[Fendrel] engage"));
}

TEST_F(NativeDockMissionControlHiderTest, switching_off_while_engaged_releases_then_closes_the_helper) {
    NativeDockMissionControlHider& hider = engaged();
    const qint64 pid = hider.helper()->processId();
    setEnabled(false);
    EXPECT_EQ(hider.helper(), nullptr);
    EXPECT_FALSE(hider.isEngaged());
    ASSERT_TRUE(waitForDeath(pid)) << "the helper ends at the end of its input";
    EXPECT_TRUE(receivedBecomes({"engage", "release"}));
    ASSERT_TRUE(m_desktop.settle());
    // An ending the hider asked for is not reported as an exit.
    for (const QString& line : logLines())
        EXPECT_FALSE(line.startsWith("[Fendrel] helper exited"));
}

TEST_F(NativeDockMissionControlHiderTest, stop_releases_and_lets_the_helper_end) {
    NativeDockMissionControlHider& hider = engaged();
    const qint64 pid = hider.helper()->processId();
    // Works like switching off: release first, then the end of the input that lets the helper
    // finish.
    hider.stop();
    EXPECT_FALSE(hider.isEnabled());
    ASSERT_TRUE(waitForDeath(pid));
    EXPECT_TRUE(receivedBecomes({"engage", "release"}));
    setEnabled(true);
    EXPECT_FALSE(hider.isEnabled()) << "the setting is no longer observed";
}

TEST_F(NativeDockMissionControlHiderTest, after_a_release_an_active_reading_may_begin_a_new_session_once) {
    NativeDockMissionControlHider& hider = engaged();
    hider.sessionBegan(false);
    ASSERT_TRUE(m_desktop.advance(250ms));
    // Drops the reading made when the setting was switched on, so that only those of the watch are
    // counted.
    m_reads.clear();
    m_pendingReads.clear();

    ASSERT_TRUE(m_desktop.advance(200ms));
    EXPECT_EQ(m_reads, std::vector<bool>{false}) << "one reading at a time";
    // The exchange empties the list before the completion runs, so a reading requested from inside
    // it would not disturb the one being called.
    std::exchange(m_pendingReads, {}).front()(false);
    ASSERT_TRUE(m_desktop.advance(40ms));
    ASSERT_EQ(m_pendingReads.size(), 1u);
    std::exchange(m_pendingReads, {}).front()(true);
    EXPECT_EQ(m_sessionMayBegin, 1);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_TRUE(m_pendingReads.empty()) << "the watch has ended";
}

TEST_F(NativeDockMissionControlHiderTest, the_watch_after_a_release_ends_after_eight_seconds) {
    NativeDockMissionControlHider& hider = engaged();
    hider.sessionBegan(false);
    ASSERT_TRUE(m_desktop.advance(250ms));
    // 250 steps of 40 ms make 10 s, longer than the 8 s of the watch, and each reading is answered
    // so that the next can be made.
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(m_desktop.advance(40ms));
        for (auto& completion : std::exchange(m_pendingReads, {}))
            completion(false);
    }
    const size_t reads = m_reads.size();
    // One reading every 40 ms would be 200 in 8 s; the bound of 150 leaves room and still shows a
    // steady watch.
    EXPECT_GT(reads, 150u);
    ASSERT_TRUE(m_desktop.advance(2s));
    EXPECT_EQ(m_reads.size(), reads);
    EXPECT_EQ(m_sessionMayBegin, 0);
}

TEST_F(NativeDockMissionControlHiderTest, failed_launches_back_off) {
    const QString broken = m_desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/broken-helper");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program\n");
    file.close();
    // Executable by its permissions, so the file is found and tried, yet its content cannot be
    // run.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnabled(true);
    NativeDockMissionControlHider& hider = makeHider(broken);
    const auto failures = [this] { return logLines().filter("[Fendrel] helper launch failed").size(); };
    EXPECT_EQ(failures(), 1);

    hider.startHelper(); // every presence reading asks again
    EXPECT_EQ(failures(), 1);
    ASSERT_TRUE(m_desktop.advance(4s));
    hider.startHelper();
    EXPECT_EQ(failures(), 2) << "5 seconds after the first failure";
    // The second wait is 10 s: refused after 8 s, allowed after 2 s more.
    ASSERT_TRUE(m_desktop.advance(8s));
    hider.startHelper();
    EXPECT_EQ(failures(), 2) << "the wait doubles";
    ASSERT_TRUE(m_desktop.advance(2s));
    hider.startHelper();
    EXPECT_EQ(failures(), 3);
    EXPECT_EQ(hider.helper(), nullptr);
}

} // namespace
} // namespace quayline
