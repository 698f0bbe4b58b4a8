#include "platform/x11/X11AppLifecycle.h"

#include "platform/x11/BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/TerminationSignalCases.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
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
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString(); }

    std::unique_ptr<X11AppLifecycle> makeCopy() {
        return std::make_unique<X11AppLifecycle>(m_connections.open(), busName);
    }

    // Calls a method of the application object from another process's connection, without waiting.
    void callApplication(const QString& method) {
        if (!m_client.isConnected()) m_client = m_connections.open();
        m_client.asyncCall(QDBusMessage::createMethodCall(busName, QString::fromLatin1(X11AppLifecycle::objectPath),
                                                          QString::fromLatin1(X11AppLifecycle::interfaceName), method));
    }

    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    QDBusConnection m_client{QString()};
};

TEST_F(X11AppLifecycleOnBus, quit_over_the_bus_asks_the_application_to_quit) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    callApplication(QStringLiteral("Quit"));
    ASSERT_TRUE(quit.wait(5000));
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(copy->busUnavailableNote().isEmpty());
}

TEST_F(X11AppLifecycleOnBus, activate_over_the_bus_asks_for_a_reopen_naming_the_callers_executable) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy reopen(copy.get(), &X11AppLifecycle::reopenRequested);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    callApplication(QStringLiteral("Activate"));
    ASSERT_TRUE(reopen.wait(5000));
    // The caller is this test process, on its own connection.
    const auto request = reopen.at(0).at(0).value<ReopenRequest>();
    EXPECT_EQ(request.senderPid, getpid());
    EXPECT_EQ(request.senderExecutable, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    EXPECT_EQ(quit.count(), 0);
}

// dbus-send sends the call without waiting and has ended before this process reads it (the event loop does not turn
// meanwhile): such a caller of the user's own session bus is obeyed, whether or not the bus still knows it.
TEST_F(X11AppLifecycleOnBus, calls_from_a_caller_that_left_without_waiting_for_the_reply_are_obeyed) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy reopen(copy.get(), &X11AppLifecycle::reopenRequested);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    for (const char* method : {"Activate", "Quit"}) {
        QProcess sender;
        sender.start(QStringLiteral("dbus-send"),
                     {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                      QStringLiteral("--dest=") + busName, QString::fromLatin1(X11AppLifecycle::objectPath),
                      QString::fromLatin1(X11AppLifecycle::interfaceName) + u'.' + QLatin1String(method)});
        ASSERT_TRUE(sender.waitForFinished(5000));
        ASSERT_EQ(sender.exitCode(), 0);
    }
    ASSERT_TRUE(quit.wait(5000));
    ASSERT_EQ(reopen.count(), 1);
    // The bus may not have seen the sender's connection close yet, and then still names its pid; its executable is
    // gone either way.
    EXPECT_TRUE(reopen.at(0).at(0).value<ReopenRequest>().senderExecutable.isEmpty())
        << "a caller that has left names no executable";
}

TEST_F(X11AppLifecycleOnBus, a_newer_copy_takes_the_name_and_the_older_one_is_asked_to_quit) {
    auto older = makeCopy();
    ASSERT_EQ(older->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy olderQuit(older.get(), &X11AppLifecycle::quitRequested);

    auto newer = makeCopy();
    QSignalSpy newerQuit(newer.get(), &X11AppLifecycle::quitRequested);
    EXPECT_EQ(newer->claimSingleInstanceName(), InstanceNameStatus::owned);
    ASSERT_TRUE(olderQuit.wait(5000));
    EXPECT_EQ(older->instanceNameStatus(), InstanceNameStatus::lost);
    EXPECT_EQ(newer->replacedInstanceCount(), 1);
    EXPECT_EQ(older->replacedInstanceCount(), 0);

    // Requests now reach the newer copy only.
    callApplication(QStringLiteral("Quit"));
    ASSERT_TRUE(newerQuit.wait(5000));
    EXPECT_EQ(olderQuit.count(), 1);
    EXPECT_EQ(newer->claimSingleInstanceName(), InstanceNameStatus::owned) << "a second claim keeps the first outcome";
}

TEST_F(X11AppLifecycleOnBus, an_owner_that_allows_no_replacement_keeps_the_name) {
    QDBusConnection stranger = m_connections.open();
    ASSERT_TRUE(stranger.interface()
                    ->registerService(busName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement)
                    .isValid());
    auto copy = makeCopy();
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    EXPECT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::refused);
    EXPECT_EQ(copy->replacedInstanceCount(), 0);
    EXPECT_EQ(stranger.interface()->serviceOwner(busName).value(), stranger.baseService());
    EXPECT_EQ(quit.count(), 0);
}

TEST_F(X11AppLifecycleOnBus, a_closed_copy_gives_the_name_back) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QDBusConnection observer = m_connections.open();
    ASSERT_TRUE(observer.interface()->isServiceRegistered(busName).value());
    copy.reset();
    EXPECT_FALSE(observer.interface()->isServiceRegistered(busName).value());
}

TEST_F(X11AppLifecycleOnBus, the_bus_going_away_after_the_claim_is_told_once_and_asks_for_no_quit) {
    auto copy = makeCopy();
    ASSERT_EQ(copy->claimSingleInstanceName(), InstanceNameStatus::owned);
    QSignalSpy lost(copy.get(), &X11AppLifecycle::sessionBusLost);
    QSignalSpy quit(copy.get(), &X11AppLifecycle::quitRequested);
    ASSERT_EQ(::kill(pid_t(m_bus.processId()), SIGKILL), 0);
    ASSERT_TRUE(lost.wait(5000));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(copy->instanceNameStatus(), InstanceNameStatus::busUnavailable);
    EXPECT_EQ(copy->busUnavailableNote(), QStringLiteral("D-Bus off: the session bus went away"));
    EXPECT_EQ(quit.count(), 0);
}

TEST(X11AppLifecycle, without_a_session_bus_claiming_reports_dbus_off_once_and_nothing_is_offered) {
    // TestMain set DBUS_SESSION_BUS_ADDRESS to "disabled:".
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    X11AppLifecycle copy(QDBusConnection::sessionBus(), busName);
    EXPECT_EQ(copy.instanceNameStatus(), InstanceNameStatus::notClaimed);
    EXPECT_TRUE(copy.busUnavailableNote().isEmpty());
    EXPECT_EQ(copy.claimSingleInstanceName(), InstanceNameStatus::busUnavailable);
    EXPECT_TRUE(copy.busUnavailableNote().startsWith(QStringLiteral("D-Bus off: ")))
        << copy.busUnavailableNote().toStdString();
    EXPECT_EQ(copy.claimSingleInstanceName(), InstanceNameStatus::busUnavailable);
    copy.markAccessoryWindow(nullptr);
}

// Who is obeyed: our own user's callers, and a departed caller only on a bus that lets in no one else.
struct CallerCase {
    const char* name;
    X11AppLifecycle::CallerCredentials caller;
    bool busAdmitsOnlyOwnUser;
    bool obeyed;
};

void PrintTo(const CallerCase& callerCase, std::ostream* out) {
    *out << callerCase.name;
}

class X11AppLifecycleCallers : public ::testing::TestWithParam<CallerCase> {};

TEST_P(X11AppLifecycleCallers, obeys_only_the_users_own_callers) {
    EXPECT_EQ(X11AppLifecycle::obeys(GetParam().caller, GetParam().busAdmitsOnlyOwnUser), GetParam().obeyed);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, X11AppLifecycleCallers,
    ::testing::Values(CallerCase{"OwnUser", {.uid = getuid()}, false, true},
                      CallerCase{"AnotherUserOnOurBus", {.uid = getuid() + 1}, true, false},
                      CallerCase{"GoneFromOurBus", {.senderGone = true}, true, true},
                      CallerCase{"GoneFromABusNotRunByUs", {.senderGone = true}, false, false},
                      CallerCase{"NoAnswerAboutIt", {}, true, false}),
    [](const ::testing::TestParamInfo<CallerCase>& info) { return std::string(info.param.name); });

// The bus's answer read: only "no owner" means the caller has left, and only numbers of the right type count.
TEST(X11AppLifecycleCallerCredentials, reads_only_what_the_bus_said) {
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionCredentials"));

    const auto gone = X11AppLifecycle::credentialsFrom(
        ask.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"), QStringLiteral("gone")));
    EXPECT_TRUE(gone.senderGone);
    EXPECT_FALSE(gone.uid);

    const auto failed = X11AppLifecycle::credentialsFrom(
        ask.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("no")));
    EXPECT_FALSE(failed.senderGone);
    EXPECT_FALSE(X11AppLifecycle::obeys(failed, true));

    const auto withoutUser = X11AppLifecycle::credentialsFrom(
        ask.createReply(QVariant::fromValue(QVariantMap{{QStringLiteral("ProcessID"), QVariant::fromValue(uint(7))}})));
    EXPECT_FALSE(withoutUser.uid);
    EXPECT_EQ(withoutUser.pid, 7u);
    EXPECT_FALSE(X11AppLifecycle::obeys(withoutUser, true)) << "a caller still there that the bus names no user of";

    const auto wrongType = X11AppLifecycle::credentialsFrom(ask.createReply(
        QVariant::fromValue(QVariantMap{{QStringLiteral("UnixUserID"), QVariant::fromValue(QString::number(getuid()))}})));
    EXPECT_FALSE(wrongType.uid);

    const auto own = X11AppLifecycle::credentialsFrom(ask.createReply(
        QVariant::fromValue(QVariantMap{{QStringLiteral("UnixUserID"), QVariant::fromValue(uint(getuid()))}})));
    EXPECT_EQ(own.uid, uint(getuid()));
    EXPECT_FALSE(X11AppLifecycle::credentialsFrom(ask.createReply()).uid) << "an empty answer";
}

class X11AppLifecycleSignals : public ::testing::TestWithParam<int> {};

TEST_P(X11AppLifecycleSignals, a_termination_signal_asks_the_application_to_quit) {
    X11AppLifecycle copy(QDBusConnection::sessionBus(), busName);
    EXPECT_TRUE(quayline::test::asksToQuitOnSignal(copy, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, X11AppLifecycleSignals, quayline::test::terminationSignalRows(),
                         quayline::test::terminationSignalRowName);

} // namespace
