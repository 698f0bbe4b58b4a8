/*
 * Answers for three kinds of path: the display device, the manager object and the devices added by
 * a test. The display device is backed by one property map, which change updates and signals;
 * added devices keep the maps they came with and send no signals. addDevice has to come before
 * publish, because publish registers the paths listed at that moment.
 */
#include "support/FakeUPower.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

namespace quayline::test {

namespace {
const QString dbusPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString device = QStringLiteral("org.freedesktop.UPower.Device");
} // namespace

FakeUPower::FakeUPower()
    : m_properties(battery(50, 2, 3 * 3600, 0)) {
    // battery() leaves these two out, so passing its result to change signals the four charge
    // values alone and these stay as they are.
    m_properties.insert(QStringLiteral("IsPresent"), true);
    m_properties.insert(QStringLiteral("Type"), quint32(2));
}

// The parameter types fix the D-Bus types: a plain 2 put straight into the map would travel as a
// signed int, not as the unsigned one a client expects.
QVariantMap FakeUPower::battery(double percentage, quint32 state, qint64 timeToEmpty, qint64 timeToFull) {
    return {{QStringLiteral("Percentage"), percentage},
            {QStringLiteral("State"), state},
            {QStringLiteral("TimeToEmpty"), timeToEmpty},
            {QStringLiteral("TimeToFull"), timeToFull}};
}

QVariantMap FakeUPower::accessory(const QString& model, double percentage, const QString& serial,
                                  const QString& nativePath) {
    return {{QStringLiteral("PowerSupply"), false},    {QStringLiteral("Percentage"), percentage},
            {QStringLiteral("Model"), model},          {QStringLiteral("Serial"), serial},
            {QStringLiteral("NativePath"), nativePath}, {QStringLiteral("Type"), quint32(5)}};
}

void FakeUPower::addDevice(const QString& path, const QVariantMap& properties) {
    m_devices.append({path, properties});
}

bool FakeUPower::publish(QDBusConnection connection) {
    m_connection = connection;
    bool published = connection.registerVirtualObject(devicePath, this) &&
                     connection.registerVirtualObject(QStringLiteral("/org/freedesktop/UPower"), this);
    // Registered without SubPath, each device path needs its own call. After the first failure the
    // rest are skipped and the service name is not taken.
    for (const auto& [path, properties] : m_devices) published = published && connection.registerVirtualObject(path, this);
    return published && connection.registerService(QStringLiteral("org.freedesktop.UPower"));
}

void FakeUPower::change(const QVariantMap& changed) {
    // Merges into the map: a change of Percentage alone leaves State and the times untouched. It
    // happens before the signal, so a client that reads back at once sees the new values.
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
    // Claims the call without replying, so the caller waits until its own timeout. Returning false
    // would leave QtDBus to answer with an error straight away. This holds for all paths, the
    // manager's included.
    if (m_silent) return true;
    if (message.path() == QLatin1String("/org/freedesktop/UPower")) {
        if (message.member() != QLatin1String("EnumerateDevices"))
            return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        QList<QDBusObjectPath> paths;
        // The display device is not in this list; a client has to know its path.
        for (const auto& [path, properties] : m_devices) paths.append(QDBusObjectPath(path));
        return bus.send(message.createReply(QVariant::fromValue(paths)));
    }
    for (const auto& [path, properties] : m_devices)
        if (message.path() == path) {
            // Added devices answer GetAll only; a Get of one property is an UnknownMethod error
            // here.
            if (message.member() == QLatin1String("GetAll") && message.arguments().value(0).toString() == device)
                return bus.send(message.createReply(properties));
            return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
    // The other registered paths have returned by now, so what remains is the display device.
    if (message.interface() != dbusPropertiesInterface)
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    if (message.arguments().value(0).toString() != device)
        return bus.send(message.createErrorReply(QDBusError::UnknownInterface, message.arguments().value(0).toString()));
    if (message.member() == QLatin1String("GetAll")) return bus.send(message.createReply(m_properties));
    if (message.member() == QLatin1String("Get")) {
        const QString name = message.arguments().value(1).toString();
        // Checked first because value() on a missing key gives an invalid QVariant, which cannot
        // be sent as a reply.
        if (!m_properties.contains(name)) return bus.send(message.createErrorReply(QDBusError::UnknownProperty, name));
        return bus.send(message.createReply(QVariant::fromValue(QDBusVariant(m_properties.value(name)))));
    }
    return bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
}

} // namespace quayline::test
