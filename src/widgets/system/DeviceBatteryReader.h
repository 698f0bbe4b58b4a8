#pragma once

#include "platform/AccessoryBatteries.h"

#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One connected accessory and its batteries.
struct DeviceBattery {
    enum class Kind { airPods, headphones, mouse, keyboard, trackpad, controller, speaker, other };
    struct Cell {
        enum class Role { main, left, right, chargingCase };
        Role role = Role::main;
        int percent = 0; // 0...100
        bool operator==(const Cell&) const = default;
    };

    QString id; // the address key, else the name
    QString name;
    Kind kind = Kind::other;
    std::vector<Cell> cells;

    // The lowest level but the charging case's; of all cells when there is no other; 0 without cells.
    int displayPercent() const;
    bool operator==(const DeviceBattery&) const = default;
};

// Turning the services' reports into devices, and merging the two lists.
namespace DeviceBatteryReader {

// The lower-case hexadecimal digits of an address, in order: "AA:BB-cc" and "aabbcc" give the same key.
QString normalizeAddress(const QString& address);
// From the first fragment the name and the minor type (lower case) hold; `other` without one.
DeviceBattery::Kind classifyKind(const QString& name, const std::optional<QString>& minorType);
// The power service's accessories: one main cell each, named "Accessory" without a model, classified by name.
std::vector<DeviceBattery> powerDevices(const std::vector<platform::AccessoryBatteryReport>& reports);
// The Bluetooth service's devices: one main cell each, classified by name and minor type.
std::vector<DeviceBattery> bluetoothDevices(const std::vector<platform::AccessoryBatteryReport>& reports);
// The power list, then the Bluetooth devices whose id it does not hold.
std::vector<DeviceBattery> merge(const std::vector<DeviceBattery>& power, const std::vector<DeviceBattery>& bluetooth);

} // namespace DeviceBatteryReader

} // namespace quayline
