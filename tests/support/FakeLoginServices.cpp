/*
 * Stands in for the login manager and the screen saver on a bus, answering calls by hand from
 * virtual objects instead of exported slots. Each handler notes the method call first, then picks
 * the reply by member name, and ends in an unknown-method error for the rest. Lock requests can
 * also change the fake's own state and announce it with a signal, as a client watching for the
 * lock expects.
 */
#include "support/FakeLoginServices.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace quayline::test {

namespace {
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");

// Joins the member and its arguments with spaces: GetSessionByPID with 42 becomes "GetSessionByPID
// 42", Reboot with false becomes "Reboot false".
QString recorded(const QDBusMessage& message) {
    QStringList parts{message.member()};
    for (const QVariant& argument : message.arguments())
        parts << (argument.typeId() == QMetaType::Bool ? QString::fromLatin1(argument.toBool() ? "true" : "false")
                                                       : argument.toString());
    return parts.join(QLatin1Char(' '));
}
} // namespace

// The object is registered before the name, so whoever sees the service appear can already call
// it. SubPath makes this one object answer for the session's path below it as well.
bool FakeLogin::publish(QDBusConnection connection) {
    return connection.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this,
                                            QDBusConnection::SubPath) &&
           connection.registerService(QStringLiteral("org.freedesktop.login1"));
}

QString FakeLogin::introspect(const QString&) const {
    return {};
}

bool FakeLogin::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // False tells Qt that the message was not handled here.
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    QDBusConnection bus = connection;
    const QString member = message.member();
    // Recorded before any decision, so calls that end in an error are in the list too.
    m_calls << recorded(message);
    if (message.path() == sessionPath && message.interface() == properties) {
        // A property Get carries the interface first and the property name second; the interface
        // is not checked.
        const QString name = message.arguments().value(1).toString();
        QVariant value;
        if (name == QLatin1String("LockedHint")) value = lockedHint;
        if (name == QLatin1String("Id")) value = sessionId;
        // Other members of the properties interface, such as Set or GetAll, and unknown names fall
        // through to the error.
        if (member == QLatin1String("Get") && value.isValid())
            return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return bus.send(message.createErrorReply(QDBusError::UnknownProperty, name));
    }
    // Whatever the process id, the answer is the one fake session.
    if (member == QLatin1String("GetSessionByPID"))
        return bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath))));
    if (member == QLatin1String("LockSession")) {
        if (message.arguments().value(0).toString() != sessionId)
            return bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                                     QStringLiteral("no such session")));
        // The reply goes out ahead of the signal, so the caller learns that its request was
        // accepted before it hears of the lock. With locksOnRequest off, the request succeeds but
        // nothing locks.
        bus.send(message.createReply());
        if (locksOnRequest) {
            lockedHint = true;
            QDBusMessage changed =
                QDBusMessage::createSignal(sessionPath, properties, QStringLiteral("PropertiesChanged"));
            // The signal's arguments are the interface, the changed values and the names of
            // invalidated properties, here none.
            changed << loginSession << QVariantMap{{QStringLiteral("LockedHint"), true}} << QStringList{};
            bus.send(changed);
        }
        return true;
    }
    if (member == QLatin1String("CanReboot")) return bus.send(message.createReply(canReboot));
    if (member == QLatin1String("CanPowerOff")) return bus.send(message.createReply(canPowerOff));
    // Acknowledged with an empty reply only; the recorded call is the sole trace.
    if (member == QLatin1String("Reboot") || member == QLatin1String("PowerOff"))
        return bus.send(message.createReply());
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
}

bool FakeScreenSaver::publish(QDBusConnection connection) {
    // Without SubPath the object answers at exactly this path.
    return connection.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this) &&
           connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

QString FakeScreenSaver::introspect(const QString&) const {
    return {};
}

bool FakeScreenSaver::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    QDBusConnection bus = connection;
    m_calls << recorded(message);
    const QString member = message.member();
    if (member == QLatin1String("GetActive")) return bus.send(message.createReply(active));
    if (member == QLatin1String("Lock")) {
        bus.send(message.createReply());
        // The signal reports a change, so locking while already active gets a reply but no second
        // signal.
        if (locksOnRequest && !active) {
            active = true;
            QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                              QStringLiteral("org.freedesktop.ScreenSaver"),
                                                              QStringLiteral("ActiveChanged"));
            changed << true;
            bus.send(changed);
        }
        return true;
    }
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
}

} // namespace quayline::test
