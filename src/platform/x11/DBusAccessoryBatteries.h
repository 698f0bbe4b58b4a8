#pragma once

#include "platform/AccessoryBatteries.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

namespace platform::x11 {

// UPower's devices and BlueZ's (5.66) objects on the system bus. Every call is asynchronous with its own time-out.
class DBusAccessoryBatteries : public QObject, public AccessoryBatteries {
    Q_OBJECT
public:
    explicit DBusAccessoryBatteries(QDBusConnection systemBus, std::chrono::milliseconds callTimeout = AccessoryBatteries::timeout);
    ~DBusAccessoryBatteries() override;

    void readPowerDevices(Done done) override;
    void readBluetoothDevices(Done done) override;

    // A UPower device's properties as a report; none for a power supply of the computer or without a level.
    static std::optional<AccessoryBatteryReport> powerDevice(const QVariantMap& properties);
    // The hardware address written inside a device path ("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF"); none without one.
    static std::optional<QString> addressInPath(const QString& path);

private:
    QDBusConnection m_bus;
    int m_timeoutMs;
};

} // namespace platform::x11
