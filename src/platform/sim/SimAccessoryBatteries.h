#pragma once

#include "platform/AccessoryBatteries.h"

#include <QObject>

namespace platform::sim {

// Scripted accessories: each read answers on the next turn of the event loop with what the test set, and is
// counted.
class SimAccessoryBatteries : public QObject, public AccessoryBatteries {
    Q_OBJECT
public:
    void readPowerDevices(Done done) override;
    void readBluetoothDevices(Done done) override;

    void setPowerDevices(std::vector<AccessoryBatteryReport> reports) { m_power = std::move(reports); }
    void setBluetoothDevices(std::vector<AccessoryBatteryReport> reports) { m_bluetooth = std::move(reports); }
    int powerReads() const { return m_powerReads; }
    int bluetoothReads() const { return m_bluetoothReads; }

private:
    std::vector<AccessoryBatteryReport> m_power;
    std::vector<AccessoryBatteryReport> m_bluetooth;
    int m_powerReads = 0;
    int m_bluetoothReads = 0;
};

} // namespace platform::sim
