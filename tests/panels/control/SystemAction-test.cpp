/*
 * Checks what each system action asks the user and what it then sends to logind over a private
 * bus. Questions go through the confirm service installed in ActionButtonPerformer, which records
 * the alert's texts in m_alerts and returns m_answer. The bus side is read back from the fake's
 * call log, filtered by requests(). Calls travel asynchronously, so the tests wait for a signal or
 * poll before they read that log.
 */
#include "panels/control/SystemAction.h"

#include "model/ActionButtonPerformer.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/x11/X11SystemPower.h"
#include "support/FakeLoginServices.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = SystemAction::Kind;

// The real power facility over a fake logind, with the confirmation alert answered by the test.
class SystemActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a null m_power.
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        ASSERT_TRUE(m_login.publish(QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("fake-login"))));
        // Connecting twice under one name yields the same connection, so both arguments share
        // "dock". The fake sits on a connection of its own, and the calls really cross the bus.
        m_power = std::make_unique<platform::x11::X11SystemPower>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("dock")),
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("dock")), m_scheduler);
        ActionButtonPerformer::Services services;
        // The callback captures the fixture and is installed outside it, so TearDown must
        // uninstall it before the fixture goes.
        services.confirm = [this](const QString& message, const QString& informative, const QString& button) {
            m_alerts << QStringList{message, informative, button};
            return m_answer;
        };
        ActionButtonPerformer::install(std::move(services));
    }
    void TearDown() override {
        ActionButtonPerformer::uninstall();
        m_power.reset();
        // Named connections live for the whole process. Unless the names are released, the next
        // test's connectToBus would return the connection to this test's bus. The power object
        // goes first because it was built on one of them.
        QDBusConnection::disconnectFromBus(QStringLiteral("dock"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-login"));
    }

    // What reached logind besides questions and property reads.
    QStringList requests() const {
        QStringList sent;
        // The filter goes by prefix: "CanReboot" is dropped, while "Reboot true" and "LockSession
        // c7" stay in the order they arrived.
        for (const QString& call : m_login.calls())
            if (!call.startsWith(QStringLiteral("Can")) && !call.startsWith(QStringLiteral("Get"))) sent << call;
        return sent;
    }

    test::PrivateSessionBus m_bus;
    platform::sim::VirtualScheduler m_scheduler{std::make_shared<platform::sim::VirtualTime>()};
    test::FakeLogin m_login;
    std::unique_ptr<platform::x11::X11SystemPower> m_power;
    QList<QStringList> m_alerts;
    // False stands for cancelling, so a test that wants an action confirmed has to set this before
    // perform().
    bool m_answer = false;
};

TEST_F(SystemActionTest, the_power_row_offers_lock_restart_and_power_off_in_order) {
    QStringList shown;
    for (const SystemAction& action : SystemAction::allCases())
        shown << action.rawValue() + ' ' + action.symbolName() + ' ' + action.tooltip();
    EXPECT_EQ(shown, (QStringList{"lockScreen lock.fill Lock", "restart arrow.clockwise Restart",
                                  "shutDown power Power Off"}));
}

TEST_F(SystemActionTest, locking_asks_nothing_and_locks_the_session) {
    // The spy is attached before the action runs, so the signal cannot slip past it.
    QSignalSpy finished(m_power.get(), &platform::SystemPower::lockFinished);
    SystemAction(Kind::lockScreen).perform(*m_power);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_EQ(requests(), QStringList{"LockSession c7"});
}

TEST_F(SystemActionTest, cancelling_either_alert_sends_nothing) {
    SystemAction(Kind::restart).perform(*m_power);
    SystemAction(Kind::shutDown).perform(*m_power);
    // Both alerts are already recorded here without a wait: the question is asked within
    // perform().
    ASSERT_EQ(m_alerts.size(), 2);
    EXPECT_EQ(m_alerts[0], (QStringList{"Restart?", "Are you sure you want to restart your computer?", "Restart"}));
    EXPECT_EQ(m_alerts[1],
              (QStringList{"Shut Down?", "Are you sure you want to shut down your computer?", "Shut Down"}));
    // A lock sent afterwards on the same connection arrives after anything sent before it.
    QSignalSpy locked(m_power.get(), &platform::SystemPower::lockFinished);
    SystemAction(Kind::lockScreen).perform(*m_power);
    ASSERT_TRUE(locked.wait(5000));
    EXPECT_EQ(requests(), QStringList{"LockSession c7"});
    // requests() hides the Can questions, so the full log is searched to show that a cancelled
    // action does not even ask whether it is allowed.
    EXPECT_FALSE(m_login.calls().contains(QStringLiteral("CanReboot")));
    EXPECT_FALSE(m_login.calls().contains(QStringLiteral("CanPowerOff")));
}

TEST_F(SystemActionTest, confirming_sends_the_interactive_request_only_where_logind_allows_it) {
    m_answer = true;
    SystemAction(Kind::restart).perform(*m_power);
    // Polls for the exact list, so a second request would fail as well as a missing one. On
    // failure the whole log is printed, questions included.
    ASSERT_TRUE(test::waitUntil([&] { return requests() == QStringList{"Reboot true"}; }))
        << m_login.calls().join(", ").toStdString();

    // The fake now refuses power off. The action is confirmed, the question goes out, and the
    // refusal comes back as false in the signal's second argument.
    m_login.canPowerOff = QStringLiteral("no");
    QSignalSpy finished(m_power.get(), &platform::SystemPower::requestFinished);
    SystemAction(Kind::shutDown).perform(*m_power);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.first().at(1).toBool());
    EXPECT_TRUE(m_login.calls().contains(QStringLiteral("CanPowerOff")));
    // Still only the earlier restart: the refused power off added nothing.
    EXPECT_EQ(requests(), QStringList{"Reboot true"});
}

} // namespace
} // namespace quayline
