/*
 * Runs the session monitor against a private message bus on which separate connections play the
 * login manager, the screen saver and an unrelated client. SetUp puts the fake objects and names
 * on the bus before a test creates its monitor, which can then find them at start. Each test on
 * the bus sends hand-built D-Bus signals from a chosen connection and waits on signal spies for
 * the monitor's reports. The last test uses no bus and checks the resting values.
 */
#include "platform/x11/X11SessionMonitor.h"

#include "BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

// The manager's answer, the exported session object and the signals sent in its name all have to
// use this one path.
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

// The login manager's object: it names the caller's session.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public Q_SLOTS:
    // The process id is ignored: whichever process asks gets the session that SetUp exports.
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(sessionPath); }
};

// The properties have no notify signal and the fake emits nothing itself, so tests announce
// changes with send(). The stored values stay as they are: after a signal says LockedHint is
// false, reading the property still gives true.
class FakeLoginSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
    Q_PROPERTY(bool Active READ active)
public:
    bool lockedHint() const { return m_lockedHint; }
    bool active() const { return m_active; }
    // Starts locked, so a monitor that reports the lock at start must have read the property, as
    // no signal has been sent yet.
    bool m_lockedHint = true;
    bool m_active = true;
};

class X11SessionMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        m_login = m_connections.open();
        ASSERT_TRUE(m_login.registerObject("/org/freedesktop/login1", &m_manager, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_login.registerObject(sessionPath, &m_session, QDBusConnection::ExportAllProperties));
        // The name is taken after both objects are registered, so whoever sees the name also finds
        // the objects.
        ASSERT_TRUE(m_login.registerService("org.freedesktop.login1"));
        m_screenSaver = m_connections.open();
        ASSERT_TRUE(m_screenSaver.registerService("org.freedesktop.ScreenSaver"));
        m_stranger = m_connections.open();
    }

    std::unique_ptr<X11SessionMonitor> monitor() {
        // The private bus stands for both the session and the system bus.
        return std::make_unique<X11SessionMonitor>(m_connections.open(), m_connections.open(), nullptr);
    }
    // A true result from send() means queued, not delivered, so callers wait for the effect. The
    // ASSERT leaves only this helper; the calling test runs on.
    static void send(QDBusConnection& from, const QString& path, const QString& interface, const QString& name,
                     const QVariantList& arguments = {}) {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        ASSERT_TRUE(from.send(signal));
    }
    // Path, interface and member are the same for either caller, so only the sending connection
    // tells a real report from a foreign one.
    void sendScreenSaver(QDBusConnection& from, bool active) {
        send(from, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {active});
    }

    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    // QDBusConnection has no default constructor; these are placeholders until SetUp assigns
    // opened connections.
    QDBusConnection m_login{QString()};
    QDBusConnection m_screenSaver{QString()};
    QDBusConnection m_stranger{QString()};
    FakeLoginManager m_manager;
    FakeLoginSession m_session;
};

TEST_F(X11SessionMonitorTest, screensaver_reports_come_only_from_the_owner_of_its_name) {
    auto session = monitor();
    QSignalSpy started(session.get(), &SessionMonitor::screensaverStarted);
    QSignalSpy stopped(session.get(), &SessionMonitor::screensaverStopped);
    sendScreenSaver(m_stranger, true); // anyone else on the bus could fake it
    sendScreenSaver(m_screenSaver, true);
    ASSERT_TRUE(started.wait(5000));
    EXPECT_TRUE(session->isScreensaverRunning());
    sendScreenSaver(m_screenSaver, false);
    ASSERT_TRUE(stopped.wait(5000));
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(session->isScreensaverRunning());
}

TEST_F(X11SessionMonitorTest, login_session_reports_lock_sleep_and_presence) {
    auto session = monitor();
    EXPECT_TRUE(quayline::test::waitUntil([&] { return session->isScreenLocked(); })) << "LockedHint at start";
    EXPECT_FALSE(session->isSessionAway());
    // The spies are attached once the initial lock is known, so that lock is not in their counts.
    QSignalSpy locked(session.get(), &SessionMonitor::screenLocked);
    QSignalSpy unlocked(session.get(), &SessionMonitor::screenUnlocked);
    QSignalSpy sleeping(session.get(), &SessionMonitor::willSleep);
    QSignalSpy woke(session.get(), &SessionMonitor::didWake);
    QSignalSpy away(session.get(), &SessionMonitor::sessionAwayChanged);

    const QString properties = "org.freedesktop.DBus.Properties";
    const QString loginSession = "org.freedesktop.login1.Session";
    send(m_login, sessionPath, properties, "PropertiesChanged",
         {loginSession, QVariantMap{{"LockedHint", false}}, QStringList{}});
    ASSERT_TRUE(unlocked.wait(5000));
    EXPECT_FALSE(session->isScreenLocked());
    send(m_login, sessionPath, loginSession, "Lock");
    ASSERT_TRUE(locked.wait(5000));
    // This repeat should cause no signal to wait for. The sleep signal sent next over the same
    // connection arrives after it, so once sleeping fires the hint has been handled and the count
    // can be checked.
    send(m_login, sessionPath, properties, "PropertiesChanged",
         {loginSession, QVariantMap{{"LockedHint", true}}, QStringList{}});
    send(m_login, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true});
    ASSERT_TRUE(sleeping.wait(5000));
    EXPECT_EQ(locked.count(), 1) << "a hint that repeats the state is no new report";
    send(m_login, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false});
    ASSERT_TRUE(woke.wait(5000));
    // The report is the inverse of the property: Active false gives away true.
    send(m_login, sessionPath, properties, "PropertiesChanged",
         {loginSession, QVariantMap{{"Active", false}}, QStringList{}});
    ASSERT_TRUE(away.wait(5000));
    EXPECT_TRUE(away.first().first().toBool());
    EXPECT_TRUE(session->isSessionAway());
}

TEST(X11SessionMonitor, without_buses_every_fact_stays_off) {
    X11SessionMonitor session(QDBusConnection(QStringLiteral("quayline-test-no-bus")),
                              QDBusConnection(QStringLiteral("quayline-test-no-bus")), nullptr);
    // No connection was ever opened under this name, so both are disconnected. Idle time is then
    // empty, not zero, which would read as input just now.
    EXPECT_FALSE(session.isScreenLocked());
    EXPECT_FALSE(session.isScreensaverRunning());
    EXPECT_FALSE(session.isSessionAway());
    EXPECT_FALSE(session.idleSeconds().has_value());
}

} // namespace
} // namespace platform::x11

#include "X11SessionMonitor-test.moc"
