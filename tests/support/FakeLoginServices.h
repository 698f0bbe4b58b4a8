#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>

namespace quayline::test {

// logind's manager and one session object (id "c7"), answering on a bus of the test's own. Every method
// call is recorded as its name and arguments ("LockSession c7", "Reboot true").
class FakeLogin : public QDBusVirtualObject {
    Q_OBJECT
public:
    static inline const QString sessionId = QStringLiteral("c7");
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

    // Takes the name org.freedesktop.login1 on `connection`; false when it cannot.
    bool publish(QDBusConnection connection);

    // Whether LockSession sets LockedHint (and reports it) as a working locker does.
    bool locksOnRequest = true;
    QString canReboot = QStringLiteral("yes");
    QString canPowerOff = QStringLiteral("yes");
    bool lockedHint = false;

    const QStringList& calls() const { return m_calls; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QStringList m_calls;
};

// org.freedesktop.ScreenSaver: Lock makes it active (and reports that) unless it is told not to.
class FakeScreenSaver : public QDBusVirtualObject {
    Q_OBJECT
public:
    bool publish(QDBusConnection connection);

    bool locksOnRequest = true;
    bool active = false;

    const QStringList& calls() const { return m_calls; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QStringList m_calls;
};

} // namespace quayline::test
