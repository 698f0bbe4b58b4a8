/*
 * Drives screen locking and restart or power-off requests against fake login and screen saver
 * services on a private bus. A lock goes to the login service first; if no lock is reported before
 * the watch ends, the screen saver is asked, and if that brings no lock either, lockFinished
 * carries false and one line is logged. The watch runs on a virtual scheduler, so the tests end it
 * by moving the clock, while bus traffic still needs the real event loop. Requests are sent on
 * only after the login service has said that the user may make them.
 */
#include "platform/x11/X11SystemPower.h"

#include "BusConnections.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/FakeLoginServices.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

using quayline::test::FakeLogin;
using quayline::test::FakeScreenSaver;
using quayline::test::waitUntil;
using Action = SystemPower::Action;

// The lines logged by the power facility while it lives.
class PowerLogLines {
public:
    // Qt takes a plain function as message handler, so the state behind it is static. Only one
    // object may live at a time: a second would store handle() as its own predecessor, and passing
    // on a foreign message would then call itself without end.
    PowerLogLines() { s_previous = qInstallMessageHandler(&PowerLogLines::handle); }
    ~PowerLogLines() {
        qInstallMessageHandler(s_previous);
        // The static list outlives the object, so it is emptied here for the next test to start
        // from zero lines.
        s_lines.clear();
    }
    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        // Lines of the power category are kept and not passed on; everything else goes to the
        // handler that was installed before.
        if (context.category && qstrcmp(context.category, "quayline.platform.power") == 0)
            s_lines << text;
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

class X11SystemPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        m_scheduler.takeControl();
    }

    // A failed ASSERT leaves only the function it stands in, so after a failed publish the test is
    // marked as failed but its body still runs on.
    void publishLogin() { ASSERT_TRUE(m_login.publish(m_connections.open())); }
    void publishScreenSaver() { ASSERT_TRUE(m_screenSaver.publish(m_connections.open())); }

    // The private bus stands for both the system and the session bus.
    std::unique_ptr<X11SystemPower> power() {
        return std::make_unique<X11SystemPower>(m_connections.open(), m_connections.open(), m_scheduler);
    }

    // Waits for the facility to start its watch, then lets it run out.
    bool endWatch() {
        // The clock may move only once something is scheduled. Advancing earlier would use up the
        // time before the watch began, and the watch would then stay pending.
        if (!waitUntil([&] { return m_scheduler.nextDueTime().has_value(); })) return false;
        m_scheduler.advance(X11SystemPower::lockWatch);
        return true;
    }

    // The order of these members matters. The connections are built from the bus, so the bus comes
    // first and, as destruction runs backwards, goes last; the log is destroyed first and puts the
    // earlier message handler back before the rest is torn down.
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    sim::VirtualScheduler m_scheduler{std::make_shared<sim::VirtualTime>()};
    FakeLogin m_login;
    FakeScreenSaver m_screenSaver;
    PowerLogLines m_log;
};

TEST_F(X11SystemPowerTest, a_session_that_reports_its_lock_needs_no_screen_saver) {
    publishLogin();
    publishScreenSaver();
    auto facility = power();
    QSignalSpy finished(facility.get(), &SystemPower::lockFinished);
    facility->lockScreen();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(m_login.calls().contains(QStringLiteral("LockSession c7")));
    // Two full watch lengths pass, so a watch still running after the successful lock would run
    // out here.
    m_scheduler.advance(X11SystemPower::lockWatch * 2);
    EXPECT_TRUE(m_screenSaver.calls().isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(X11SystemPowerTest, a_silent_locker_is_followed_by_the_screen_saver_once_the_watch_ends) {
    m_login.locksOnRequest = false;
    publishLogin();
    publishScreenSaver();
    auto facility = power();
    QSignalSpy finished(facility.get(), &SystemPower::lockFinished);
    facility->lockScreen();
    ASSERT_TRUE(waitUntil([&] { return m_login.calls().contains(QStringLiteral("LockSession c7")); }));
    ASSERT_TRUE(endWatch());
    // QSignalSpy::wait counts only a signal emitted while it waits, so the result has to come from
    // the event loop after the clock was advanced, not from inside the advance.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(m_screenSaver.calls(), QStringList{QStringLiteral("Lock")});
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(X11SystemPowerTest, with_no_screen_saver_either_the_failure_is_one_log_line) {
    m_login.locksOnRequest = false;
    publishLogin();
    auto facility = power();
    QSignalSpy finished(facility.get(), &SystemPower::lockFinished);
    facility->lockScreen();
    // One watch is enough here: with no screen saver on the bus there is nothing to watch a second
    // time.
    ASSERT_TRUE(endWatch());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.first().first().toBool());
    ASSERT_EQ(m_log.lines().size(), 1) << m_log.lines().join('\n').toStdString();
    EXPECT_TRUE(m_log.lines().first().contains(QStringLiteral("not locked")));
}

TEST_F(X11SystemPowerTest, a_screen_saver_that_takes_the_lock_but_never_locks_is_a_failure) {
    m_login.locksOnRequest = false;
    m_screenSaver.locksOnRequest = false;
    publishLogin();
    publishScreenSaver();
    auto facility = power();
    QSignalSpy finished(facility.get(), &SystemPower::lockFinished);
    facility->lockScreen();
    ASSERT_TRUE(endWatch());
    // The second watch belongs to the screen saver, so the test first makes sure that the screen
    // saver was asked. Otherwise the next advance could come before there was a request to wait
    // for.
    ASSERT_TRUE(waitUntil([&] { return m_screenSaver.calls().contains(QStringLiteral("Lock")); }));
    ASSERT_TRUE(endWatch());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(m_log.lines().size(), 1);
}

struct PowerCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    Action action;
    const char* answer;
    const char* sent; // nothing: no request reaches the system
};

class X11SystemPowerRequestTest : public X11SystemPowerTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(X11SystemPowerRequestTest, asks_the_system_only_when_it_allows_the_user) {
    const PowerCase& row = GetParam();
    (row.action == Action::restart ? m_login.canReboot : m_login.canPowerOff) = QString::fromLatin1(row.answer);
    publishLogin();
    auto facility = power();
    QSignalSpy finished(facility.get(), &SystemPower::requestFinished);
    facility->request(row.action);
    ASSERT_TRUE(finished.wait(5000));
    // The second argument of requestFinished tells whether the request was accepted. A "challenge"
    // counts as allowed, since in logind's terms the user can still authenticate.
    EXPECT_EQ(finished.first().at(1).toBool(), row.sent != nullptr);
    const QString sent = row.sent ? QString::fromLatin1(row.sent) : QString();
    if (row.sent) {
        // The signal may arrive before the fake has noted the call, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return m_login.calls().contains(sent); }));
    }
    // Questions such as CanReboot may always appear. Beyond them only the row's own request
    // passes, so a refused row fails on any other call.
    for (const QString& call : m_login.calls())
        EXPECT_TRUE(call.startsWith(QStringLiteral("Can")) || call == sent) << call.toStdString();
    EXPECT_EQ(m_log.lines().size(), row.sent ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, X11SystemPowerRequestTest,
                         ::testing::Values(PowerCase{"RestartYes", Action::restart, "yes", "Reboot true"},
                                           PowerCase{"RestartChallenge", Action::restart, "challenge", "Reboot true"},
                                           PowerCase{"RestartNo", Action::restart, "no", nullptr},
                                           PowerCase{"RestartNotApplicable", Action::restart, "na", nullptr},
                                           PowerCase{"PowerOffYes", Action::powerOff, "yes", "PowerOff true"},
                                           PowerCase{"PowerOffNo", Action::powerOff, "no", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11SystemPower, without_buses_nothing_is_asked_and_each_failure_is_logged_once) {
    PowerLogLines log;
    sim::VirtualScheduler scheduler(std::make_shared<sim::VirtualTime>());
    // A QDBusConnection made from a name that was never registered is a disconnected one, so
    // neither service can be reached.
    X11SystemPower facility(QDBusConnection(QStringLiteral("quayline-test-no-bus")),
                            QDBusConnection(QStringLiteral("quayline-test-no-bus")), scheduler);
    QSignalSpy locked(&facility, &SystemPower::lockFinished);
    QSignalSpy requested(&facility, &SystemPower::requestFinished);
    facility.lockScreen();
    facility.request(Action::restart);
    // No event loop has run since the two calls, so both failures must be reported before
    // lockScreen and request return.
    ASSERT_EQ(locked.size(), 1);
    EXPECT_FALSE(locked.first().first().toBool());
    ASSERT_EQ(requested.size(), 1);
    EXPECT_FALSE(requested.first().at(1).toBool());
    EXPECT_EQ(log.lines().size(), 2);
}

} // namespace
} // namespace platform::x11
