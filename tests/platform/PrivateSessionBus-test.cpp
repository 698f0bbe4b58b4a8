/*
 * Starts a session bus of the test's own, talks to it through a separate dbus-send process, and
 * checks that nothing of it remains afterwards. The address and process id are compared while the
 * bus object lives in an inner block; the end of that block stops the bus, and the checks below it
 * look at the environment and the process table.
 */
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <optional>

using quayline::test::PrivateSessionBus;

namespace {

// dbus-send as a child: it finds the bus through the environment, as the product's processes do.
std::optional<QByteArray> askBus(const QString& method) {
    QProcess send;
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.") + method});
    // waitForFinished is false when the program cannot be started as well as after 5 seconds. An
    // error reply from the bus shows as a non-zero exit code. Each of these gives nullopt, so a
    // caller can tell a failed call from a reply that lists nothing.
    if (!send.waitForFinished(5000) || send.exitStatus() != QProcess::NormalExit || send.exitCode() != 0)
        return std::nullopt;
    return send.readAllStandardOutput();
}

TEST(PrivateSessionBus, gives_a_working_bus_that_activates_nothing_and_leaves_no_process) {
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qint64 pid = 0;
    {
        PrivateSessionBus bus;
        ASSERT_TRUE(bus.isRunning()) << bus.errorMessage().toStdString();
        // Kept outside the block, since the process is looked up after the bus object is
        // destroyed.
        pid = bus.processId();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), bus.address().toUtf8());
        EXPECT_TRUE(bus.address().startsWith(QStringLiteral("unix:path="))) << bus.address().toStdString();

        const auto names = askBus(QStringLiteral("ListNames"));
        ASSERT_TRUE(names) << "dbus-send could not reach " << bus.address().toStdString();
        EXPECT_TRUE(names->contains("org.freedesktop.DBus"));
        const auto activatable = askBus(QStringLiteral("ListActivatableNames"));
        ASSERT_TRUE(activatable);
        EXPECT_FALSE(activatable->contains("ca.desrt.dconf")) << "the machine's services must not start on it";
        EXPECT_FALSE(activatable->contains("org.a11y.Bus"));
    }
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), before);
    // Must hold before the next line: kill with pid 0 addresses the caller's own process group and
    // would succeed.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and just asks whether the process exists. An ended child that
    // nobody has waited for still counts as existing, so this also demands that it was reaped.
    EXPECT_EQ(kill(pid_t(pid), 0), -1) << "dbus-daemon is still there";
    // A process that exists but may not be signalled also gives -1, with EPERM; ESRCH is what
    // proves it gone.
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(askBus(QStringLiteral("ListNames"))) << "the address left behind still answers";
}

} // namespace
