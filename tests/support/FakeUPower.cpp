#include "support/FakeUPower.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

namespace quayline::test {

namespace {
const QString dbusPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString device = QStringLiteral("org.freedesktop.UPower.Device");
} // namespace

FakeUPower::FakeUPower()
    : m_properties(battery(50, 2, 3 * 3600, 0)) {
    m_properties.insert(QStringLiteral("IsPresent"), true);
    m_properties.insert(QStringLiteral("Type"), quint32(2));
}

QVariantMap FakeUPower::battery(double percentage, quint32 state, qint64 timeToEmpty, qint64 timeToFull) {
    return {{QStringLiteral("Percentage"), percentage},
            {QStringLiteral("State"), state},
            {QStringLiteral("TimeToEmpty"), timeToEmpty},
            {QStringLiteral("TimeToFull"), timeToFull}};
}

bool FakeUPower::publish(QDBusConnection connection) {
    m_connection = connection;
    return connection.registerVirtualObject(devicePath, this) &&
           connection.registerService(QStringLiteral("org.freedesktop.UPower"));
}

void FakeUPower::change(const QVariantMap& changed) {
    for (auto it = changed.begin(); it != changed.end(); ++it)
        m_properties.insert(it.key(), it.value());
    QDBusMessage signal = QDBusMessage::createSignal(devicePath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << device << changed << QStringList{};
    m_connection.send(signal);
}

QString FakeUPower::introspect(const QString&) const {
    return {};
}

bool FakeUPower::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) return false;
    QDBusConnection bus = connection;
    if (message.interface() != dbusPropertiesInterface)
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    if (message.arguments().value(0).toString() != device)
        return bus.send(message.createErrorReply(QDBusError::UnknownInterface, message.arguments().value(0).toString()));
    if (message.member() == QLatin1String("GetAll")) return bus.send(message.createReply(m_properties));
    if (message.member() == QLatin1String("Get")) {
        const QString name = message.arguments().value(1).toString();
        if (!m_properties.contains(name)) return bus.send(message.createErrorReply(QDBusError::UnknownProperty, name));
        return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(m_properties.value(name)))));
    }
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
}

} // namespace quayline::test
