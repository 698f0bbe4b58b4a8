#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// One accessory's battery as a power or Bluetooth service reports it: plain text from another program.
struct AccessoryBatteryReport {
    QString name;                     // empty when the service gave none
    std::optional<QString> address;   // the accessory's hardware address as the service writes it
    std::optional<QString> minorType; // what sort of device the service calls it ("input-mouse")
    int percent = 0;                  // 0...100
    bool operator==(const AccessoryBatteryReport&) const = default;
};

// The batteries of the accessories connected to the computer, asked of the system's services on demand. Each read
// answers once on the main thread: an empty list when the service is missing, fails or stays silent past the
// time-out. Main thread.
class AccessoryBatteries {
public:
    using Done = std::function<void(std::vector<AccessoryBatteryReport> reports)>;

    virtual ~AccessoryBatteries() = default;

    // The power service's devices that are no power supply of the computer itself and report a level.
    virtual void readPowerDevices(Done done) = 0;
    // The connected Bluetooth devices that report a battery level.
    virtual void readBluetoothDevices(Done done) = 0;

    static constexpr std::chrono::seconds timeout{15};
    // More devices than any desk holds: a service that lists more is read only this far.
    static constexpr int maximumDevices = 64;

protected:
    AccessoryBatteries() = default;
};

} // namespace platform
