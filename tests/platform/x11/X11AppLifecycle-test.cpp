/*
 * Exercises X11AppLifecycle against a private session bus: claiming the instance name, handing it
 * to a newer copy, obeying Quit and Activate calls, and coping with a missing or dying bus.
 * Copies, callers and observers all live in this one process but talk over connections of their
 * own, so the bus sees them as separate clients. Signals are recorded by spies made before the
 * triggering action, and QSignalSpy::wait() runs the event loop that delivers them. Judging
 * callers' credentials and reacting to termination signals are tested without a bus.
 */
#include "platform/x11/X11AppLifecycle.h"

#include "platform/x11/BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/TerminationSignalCases.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QSignalSpy>

#include <csignal>
#include <memory>
#include <string>
#include <unistd.h>

using platform::InstanceNameStatus;
using platform::ReopenRequest;
using platform::x11::X11AppLifecycle;

namespace {

const QString busName = QStringLiteral("com.vovudidazov.quayline");

class X11AppLifecycleOnBus : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a bus that
    // did not start.
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString(); }

    // Does not claim the name; tests do that themselves, so that they can attach spies or a rival
    // owner first. The separate connection matters: on a shared one, two copies would be the same
    // owner to the bus.
    std::unique_ptr<X11AppLifecycle> makeCopy() {
        return std::make_unique<X11AppLifecycle>(m_connections.open(), busName);
    }

    // Calls a method of the application object from another process's connection, without waiting.
    void callApplication(const QString& method) {
        if (!m_client.isConnected()) m_client = m_connections.open();
        // The copy under test lives in this same thread. A blocking call would hold up the event
        // loop that has to deliver it, so the pending reply is dropped and the tests wait for the
        // signal instead.
        m_client.asyncCall(QDBusMessage::createMethodCall(busName, QString::fromLatin1(X11AppLifecycle::objectPath),
                                                          QString::fromLatin1(X11AppLifecycle::interfaceName), method));
    }

    // Declaration order matters: m_connections is built from m_bus, and is destroyed before it.
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    // Opened by the first call made through it, then kept for the rest of the test.
    QDBusConnection m_client{QString()};
};

TEST_F(X11AppLifecycleOnBus, quit_over_the_bus_asks_the_application_to_quit) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    callApplication(QStringLiteral("Quit"));
    ASSERT_TRUE(quit.wait(5000));
    EXPECT_EQ(quit.count(), 1);
    // The note stays empty as long as the bus works.
    EXPECT_TRUE(copy->busUnavailableNote().isEmpty());
}

TEST_F(X11AppLifecycleOnBus, activate_over_the_bus_asks_for_a_reopen_naming_the_callers_executable) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy reopen(copy.get(), &X11AppLifecycle::reopenRequested);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    callApplication(QStringLiteral("Activate"));
    // In the spy, at(0).at(0) below is the first argument of the first emission, so a signal must
    // have arrived before it is read.
    ASSERT_TRUE(reopen.wait(5000));
    // The caller is this test process, on its own connection.
    const auto request = reopen.at(0).at(0).value<ReopenRequest>();
    EXPECT_EQ(request.senderPid, getpid());
    // The link /proc/self/exe resolves to the running test binary, which is also what the sender's
    // pid leads to.
    EXPECT_EQ(request.senderExecutable, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    EXPECT_EQ(quit.count(), 0);
}

// A call that expects no reply, from a caller still on the bus: the caller check names it, and it is obeyed.
TEST_F(X11AppLifecycleOnBus, calls_that_expect_no_reply_from_a_caller_still_there_are_obeyed) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    // Opened here because callApplication() uses asyncCall(), which does expect a reply. The
    // fixture keeps the connection open past the wait, so the bus can still name the caller.
    if (!m_client.isConnected()) m_client = m_connections.open();
    QDBusMessage call =
        QDBusMessage::createMethodCall(busName, QString::fromLatin1(X11AppLifecycle::objectPath),
                                       QString::fromLatin1(X11AppLifecycle::interfaceName), QStringLiteral("Quit"));
    // send() marks a method call as expecting no reply.
    ASSERT_TRUE(m_client.send(call));
    ASSERT_TRUE(quit.wait(5000));
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(X11AppLifecycleOnBus, a_newer_copy_takes_the_name_and_the_older_one_is_asked_to_quit) {
    auto older = makeCopy();
    ASSERT_EQ(older->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy olderQuit(older.get(), &X11AppLifecycle::quitRequested);

    auto newer = makeCopy();
    QSignalSpy newerQuit(newer.get(), &X11AppLifecycle::quitRequested);
    // The older copy still holds the name here, so this claim succeeds only by replacing it.
    EXPECT_EQ(newer->claimSingleInstanceName(), InstanceNameStatus::owned);
    ASSERT_TRUE(olderQuit.wait(5000));
    // Checked after the wait, when the older copy has had the event loop it needs to hear from the
    // bus.
    EXPECT_EQ(older->instanceNameStatus(), InstanceNameStatus::lost);
    // The counts tell the two claims apart: the first found the name free (0), the second took it
    // from one owner (1).
    EXPECT_EQ(newer->replacedInstanceCount(), 1);
    EXPECT_EQ(older->replacedInstanceCount(), 0);

    // Requests now reach the newer copy only.
    callApplication(QStringLiteral("Quit"));
    ASSERT_TRUE(newerQuit.wait(5000));
    // Still the single request caused by the replacement; the Quit call added none here.
    EXPECT_EQ(olderQuit.count(), 1);
    EXPECT_EQ(newer->claimSingleInstanceName(), InstanceNameStatus::owned) << "a second claim keeps the first outcome";
}

TEST_F(X11AppLifecycleOnBus, an_owner_that_allows_no_replacement_keeps_the_name) {
    // Plays a foreign program that got the name first and did not consent to being replaced.
    QDBusConnection stranger = m_connections.open();
    ASSERT_TRUE(stranger.interface()
                    ->registerService(busName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement)
                    .isValid());
    auto copy = makeCopy();
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    EXPECT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::refused);
    EXPECT_EQ(copy->replacedInstanceCount(), 0);
    // baseService() is the connection's unique bus name, so this shows that the owner is still the
    // same connection.
    EXPECT_EQ(stranger.interface()->serviceOwner(busName).value(), stranger.baseService());
    EXPECT_EQ(quit.count(), 0);
}

TEST_F(X11AppLifecycleOnBus, a_closed_copy_gives_the_name_back) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    // Asks over a connection of its own, which outlives the copy and its claim.
    QDBusConnection observer = m_connections.open();
    ASSERT_TRUE(observer.interface()->isServiceRegistered(busName).value());
    // No event loop runs between this and the next query, so the destructor itself has to give the
    // name back.
    copy.reset();
    EXPECT_FALSE(observer.interface()->isServiceRegistered(busName).value());
}

TEST_F(X11AppLifecycleOnBus, the_bus_going_away_after_the_claim_is_told_once_and_asks_for_no_quit) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy lost(copy.get(), &X11AppLifecycle::sessionBusLost);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    // SIGKILL cannot be caught, so the bus gets no chance to say goodbye: the copy sees its
    // connection drop.
    ASSERT_EQ(::kill(pid_t(m_bus.processId()), SIGKILL), 0);
    ASSERT_TRUE(lost.wait(5000));
    EXPECT_EQ(lost.count(), 1);
    // Not `lost`, which stands for another copy having taken the name. Only that case comes with a
    // quit request; here the application is to carry on.
    EXPECT_EQ(copy->instanceNameStatus(), InstanceNameStatus::busUnavailable);
    EXPECT_EQ(copy->busUnavailableNote(), QStringLiteral("D-Bus off: the session bus went away"));
    EXPECT_EQ(quit.count(), 0);
}

TEST(X11AppLifecycle, without_a_session_bus_claiming_reports_dbus_off_once_and_nothing_is_offered) {
    // TestMain set DBUS_SESSION_BUS_ADDRESS to "disabled:".
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    X11AppLifecycle copy(QDBusConnection::sessionBus(), busName);
    // Constructing a copy without a bus neither claims nor reports anything; the status and the
    // note change with the first claim.
    EXPECT_EQ(copy.instanceNameStatus(), InstanceNameStatus::notClaimed);
    EXPECT_TRUE(copy.busUnavailableNote().isEmpty());
    EXPECT_EQ(copy.claimSingleInstanceName(), InstanceNameStatus::busUnavailable);
    EXPECT_TRUE(copy.busUnavailableNote().startsWith(QStringLiteral("D-Bus off: ")))
        << copy.busUnavailableNote().toStdString();
    EXPECT_EQ(copy.claimSingleInstanceName(), InstanceNameStatus::busUnavailable);
    // Passes by returning: neither a null window nor the missing bus may bring the call down.
    copy.markAccessoryWindow(nullptr);
}

// Who is obeyed: our own user's callers only; a caller the bus says nothing of (it left, or the bus failed) is not.
struct CallerCase {
    const char* name;
    QDBusMessage answer; // the bus's answer to GetConnectionCredentials
    bool obeyed;
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name in failures,
// instead of the bytes of the struct.
void PrintTo(const CallerCase& callerCase, std::ostream* out) {
    *out << callerCase.name;
}

class X11AppLifecycleCallers : public ::testing::TestWithParam<CallerCase> {};

TEST_P(X11AppLifecycleCallers, obeys_only_callers_the_bus_names_as_the_users_own) {
    // Runs the whole decision without a bus: credentialsFrom() reads the reply, then obeys()
    // judges what was read.
    EXPECT_EQ(X11AppLifecycle::obeys(X11AppLifecycle::credentialsFrom(GetParam().answer)), GetParam().obeyed);
}

// Never sent. It exists because QDBusMessage builds replies and error replies from the call they
// answer.
const QDBusMessage credentialsAsk =
    QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionCredentials"));

// Shapes a reply as the bus does: one argument, a map from credential names to variants.
QDBusMessage credentials(const QVariantMap& values) {
    return credentialsAsk.createReply(QVariant::fromValue(values));
}

// Just the first row is obeyed. With user id 1000, for example, 1001 is refused, and so is the
// text "1000": the value must have the right type as well as the right digits. A pid without a
// user id, an error reply and a reply with no arguments are refused too, so doubt counts against
// the caller.
INSTANTIATE_TEST_SUITE_P(
    Callers, X11AppLifecycleCallers,
    ::testing::Values(
        CallerCase{"OwnUser", credentials({{QStringLiteral("UnixUserID"), QVariant::fromValue(uint(getuid()))}}), true},
        CallerCase{"AnotherUser",
                   credentials({{QStringLiteral("UnixUserID"), QVariant::fromValue(uint(getuid() + 1))}}), false},
        // A call sent without waiting for the reply, by a caller that has disconnected since.
        CallerCase{"LeftBeforeTheAsk",
                   credentialsAsk.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                                   QStringLiteral("gone")),
                   false},
        CallerCase{"BusRefusedToSay",
                   credentialsAsk.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                   QStringLiteral("no")),
                   false},
        CallerCase{"NoUserNamed", credentials({{QStringLiteral("ProcessID"), QVariant::fromValue(uint(7))}}), false},
        CallerCase{"UserAsText",
                   credentials({{QStringLiteral("UnixUserID"), QVariant::fromValue(QString::number(getuid()))}}),
                   false},
        CallerCase{"EmptyAnswer", credentialsAsk.createReply(), false}),
    [](const ::testing::TestParamInfo<CallerCase>& info) { return std::string(info.param.name); });

// The rows above check the verdict alone; this checks that both fields come through unchanged.
TEST(X11AppLifecycleCallerCredentials, reads_the_pid_the_bus_names) {
    const auto caller = X11AppLifecycle::credentialsFrom(
        credentials({{QStringLiteral("ProcessID"), QVariant::fromValue(uint(7))},
                     {QStringLiteral("UnixUserID"), QVariant::fromValue(uint(getuid()))}}));
    EXPECT_EQ(caller.pid, 7u);
    EXPECT_EQ(caller.uid, uint(getuid()));
}

class X11AppLifecycleSignals : public ::testing::TestWithParam<int> {};

TEST_P(X11AppLifecycleSignals, a_termination_signal_asks_the_application_to_quit) {
    // No name is claimed and the bus is disabled, so the reaction to signals must depend on
    // neither.
    X11AppLifecycle copy(QDBusConnection::sessionBus(), busName);
    EXPECT_TRUE(quayline::test::asksToQuitOnSignal(copy, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, X11AppLifecycleSignals, quayline::test::terminationSignalRows(),
                         quayline::test::terminationSignalRowName);

} // namespace
