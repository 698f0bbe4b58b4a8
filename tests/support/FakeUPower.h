#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace quayline::test {

// UPower's display device on a bus of the test's own: its properties answer Get and GetAll, and a change is
// reported by PropertiesChanged as UPower reports one. Starts as a half-full battery on battery power. Devices added
// with addDevice are listed by EnumerateDevices and answer GetAll.
class FakeUPower : public QDBusVirtualObject {
    Q_OBJECT
public:
    static inline const QString devicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");

    FakeUPower();

    // Takes the name org.freedesktop.UPower on `connection`; false when it cannot.
    bool publish(QDBusConnection connection);
    // Sets the given properties and signals them.
    void change(const QVariantMap& changed);

    const QVariantMap& properties() const { return m_properties; }

    // A device of UPower's list (before publish); `silent` ones never answer.
    void addDevice(const QString& path, const QVariantMap& properties);
    void setSilent(bool silent) { m_silent = silent; }
    // An accessory's properties: no power supply, a level, a model and a serial.
    static QVariantMap accessory(const QString& model, double percentage, const QString& serial,
                                 const QString& nativePath = {});

    // UPower's types: Percentage a double, State a uint, the times int64 seconds.
    static QVariantMap battery(double percentage, quint32 state, qint64 timeToEmpty, qint64 timeToFull);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection{QString()};
    QVariantMap m_properties;
    QList<std::pair<QString, QVariantMap>> m_devices;
    bool m_silent = false;
};

} // namespace quayline::test
