/*
 * Stands in for a location service over D-Bus: one virtual object takes the method calls for a
 * whole path tree and answers by member name. A test publishes it, sets the public fields that
 * shape its answers, lets the code under test call it, then reads the recorded calls. A position
 * travels in two steps: report() signals only an object path, and the coordinates go out when the
 * receiver asks that path for its properties.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

namespace quayline::test {

// GeoClue's manager, one client and one location, answering on a bus of the test's own. Start answers as
// `startAnswer` says; a started client reports the location once `report()` is called. Every call is recorded
// by its member name (and the property set: "Set DesktopId com.vovudidazov.quayline").
class FakeGeoClue : public QDBusVirtualObject {
    Q_OBJECT
public:
    enum class StartAnswer { ok, noAgent };

    static inline const QString clientPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1");
    static inline const QString locationPath = QStringLiteral("/org/freedesktop/GeoClue2/Client/1/Location/1");

    // The object is registered before the name is claimed, so a caller that sees the name already
    // finds something to answer it. SubPath brings calls to the client and location paths here
    // too. The connection is kept because report() sends outside of any call.
    bool publish(QDBusConnection connection) {
        m_connection = connection;
        return connection.registerVirtualObject(QStringLiteral("/org/freedesktop/GeoClue2"), this,
                                                QDBusConnection::SubPath) &&
               connection.registerService(QStringLiteral("org.freedesktop.GeoClue2"));
    }

    StartAnswer startAnswer = StartAnswer::ok;
    // Read when GetAll is answered, not when report() signals, so a change between the two is what
    // the receiver gets.
    double latitude = 52.40;
    double longitude = 13.06;
    qulonglong accuracyLevel = 0;

    const QStringList& calls() const { return m_calls; }
    bool isStarted() const { return m_started; }

    // LocationUpdated from the client, as GeoClue sends it once it has a position.
    void report() {
        QDBusMessage updated = QDBusMessage::createSignal(clientPath, QStringLiteral("org.freedesktop.GeoClue2.Client"),
                                                          QStringLiteral("LocationUpdated"));
        // The old location comes first, then the new one; "/" means there was none before.
        updated << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))) << QVariant::fromValue(QDBusObjectPath(locationPath));
        m_connection.send(updated);
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        QDBusConnection bus = connection;
        const QString member = message.member();
        if (member == QLatin1String("Set")) {
            // Set carries interface, property and value in that order, hence index 1 for the name
            // and 2 for the value inside its variant.
            const QString property = message.arguments().value(1).toString();
            const QVariant value = message.arguments().value(2).value<QDBusVariant>().variant();
            m_calls << QStringLiteral("Set %1 %2").arg(property, value.toString());
            if (property == QLatin1String("RequestedAccuracyLevel")) accuracyLevel = value.toULongLong();
            return bus.send(message.createReply());
        }
        // Recorded before the answer is chosen, so a refused Start or an unknown member shows up
        // in calls() as well.
        m_calls << member;
        if (member == QLatin1String("GetClient"))
            return bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(clientPath))));
        if (member == QLatin1String("Start")) {
            // A refusal returns before m_started is set, so isStarted() stays as it was.
            if (startAnswer == StartAnswer::noAgent)
                return bus.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                    QStringLiteral("'com.vovudidazov.quayline' disallowed, no agent for UID 1000")));
            m_started = true;
            return bus.send(message.createReply());
        }
        if (member == QLatin1String("Stop")) {
            m_started = false;
            return bus.send(message.createReply());
        }
        // GetAll on another path falls through to the UnknownMethod error below.
        if (member == QLatin1String("GetAll") && message.path() == locationPath) {
            const QVariantMap properties{{QStringLiteral("Latitude"), latitude},
                                         {QStringLiteral("Longitude"), longitude},
                                         {QStringLiteral("Accuracy"), 1000.0}};
            return bus.send(message.createReply(properties));
        }
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }

private:
    QDBusConnection m_connection{QString()};
    QStringList m_calls;
    bool m_started = false;
};

} // namespace quayline::test
