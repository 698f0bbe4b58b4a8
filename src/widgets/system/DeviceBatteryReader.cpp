/*
 * Converts raw accessory reports into device records with an id, a name, a kind and a clamped
 * level, and joins the lists of two services into one. Both list functions go through one private
 * builder and differ only in whether the reported minor type helps to classify. The normalised
 * address serves as the id, which is what lets the merge recognise a device that both services
 * report.
 */
#include "widgets/system/DeviceBatteryReader.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace quayline {

int DeviceBattery::displayPercent() const {
    // Starts from 100, the top of a cell's range. Left 80, right 65 and case 20 give 65; the
    // second loop runs only if the first found nothing, so a case alone at 20 gives 20.
    std::optional<int> lowest;
    for (const Cell& cell : cells)
        if (cell.role != Cell::Role::chargingCase) lowest = std::min(lowest.value_or(100), cell.percent);
    if (lowest) return *lowest;
    for (const Cell& cell : cells) lowest = std::min(lowest.value_or(100), cell.percent);
    return lowest.value_or(0);
}

namespace DeviceBatteryReader {

QString normalizeAddress(const QString& address) {
    QString key;
    // Lower-casing first means only a to f need testing. Other characters are dropped and the
    // length is not checked, so an address without such digits gives an empty key.
    for (const QChar c : address.toLower())
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) key.append(c);
    return key;
}

DeviceBattery::Kind classifyKind(const QString& name, const std::optional<QString>& minorType) {
    // The space between name and minor type prevents a match from forming across the two. The
    // fragments below must be lower case, as the text is.
    const QString text = (minorType ? name + u' ' + *minorType : name).toLower();
    const auto has = [&text](std::initializer_list<const char*> fragments) {
        return std::any_of(fragments.begin(), fragments.end(),
                           [&text](const char* fragment) { return text.contains(QLatin1String(fragment)); });
    };
    using Kind = DeviceBattery::Kind;
    // The order decides when several fragments match: a keyboard whose name also mentions a
    // trackpad is classified as a trackpad.
    if (has({"airpods"})) return Kind::airPods;
    if (has({"trackpad"})) return Kind::trackpad;
    if (has({"mouse"})) return Kind::mouse;
    if (has({"keyboard"})) return Kind::keyboard;
    if (has({"controller", "gamepad", "joy-con"})) return Kind::controller;
    if (has({"headphone", "headset", "beats"})) return Kind::headphones;
    if (has({"speaker"})) return Kind::speaker;
    return Kind::other;
}

namespace {

DeviceBattery device(const platform::AccessoryBatteryReport& report, bool byMinorType) {
    DeviceBattery battery;
    battery.name = report.name.isEmpty()
                       ? QCoreApplication::translate("DeviceBatteriesWidget", "Accessory",
                                                     "Fallback name for a Bluetooth accessory")
                       : report.name;
    // The name has to be settled before this line, since it is the fallback id and also feeds the
    // classification.
    battery.id = report.address ? normalizeAddress(*report.address) : battery.name;
    battery.kind = classifyKind(battery.name, byMinorType ? report.minorType : std::nullopt);
    // Holds the level to the range that Cell promises: a report of 130 becomes 100.
    battery.cells = {{DeviceBattery::Cell::Role::main, std::clamp(report.percent, 0, 100)}};
    return battery;
}

} // namespace

std::vector<DeviceBattery> powerDevices(const std::vector<platform::AccessoryBatteryReport>& reports) {
    std::vector<DeviceBattery> devices;
    for (const platform::AccessoryBatteryReport& report : reports) devices.push_back(device(report, false));
    return devices;
}

std::vector<DeviceBattery> bluetoothDevices(const std::vector<platform::AccessoryBatteryReport>& reports) {
    std::vector<DeviceBattery> devices;
    for (const platform::AccessoryBatteryReport& report : reports) devices.push_back(device(report, true));
    return devices;
}

std::vector<DeviceBattery> merge(const std::vector<DeviceBattery>& power, const std::vector<DeviceBattery>& bluetooth) {
    // Holds the power ids only, so a device found in both lists keeps its power entry, while
    // repeats within one list are left in.
    std::set<QString> ids;
    for (const DeviceBattery& device : power) ids.insert(device.id);
    std::vector<DeviceBattery> merged = power;
    for (const DeviceBattery& device : bluetooth)
        if (!ids.contains(device.id)) merged.push_back(device);
    return merged;
}

} // namespace DeviceBatteryReader

} // namespace quayline
