/*
 * Reads accessory battery levels from two system bus services and turns the replies into reports.
 * For UPower, one call lists the devices and a further call per device fetches its properties,
 * with a shared Collection gathering the answers until the last is in. For BlueZ, a single call
 * returns the objects with their properties, so its reports are built in one pass. Both paths
 * treat what they receive as untyped input: values are unwrapped, checked, clamped and cut before
 * they enter a report, and a device without a usable percentage is left out.
 */
#include "platform/x11/DBusAccessoryBatteries.h"

#include "platform/x11/DBusValues.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace platform::x11 {

namespace {

const QString upowerService = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString upowerDevice = QStringLiteral("org.freedesktop.UPower.Device");
const QString bluezService = QStringLiteral("org.bluez");
using dbus::propertiesInterface;
// How many of BlueZ's objects one reply may make us look at: each device brings its services and characteristics.
constexpr int maximumObjects = 64 * 1024;

// Rounds to the nearest whole percent, then clamps: 87.5 gives 88 and 130 gives 100. A missing,
// non-numeric or non-finite value gives none, which callers take as "no battery to report", not as
// 0.
std::optional<int> percentOf(const QVariant& wrapped) {
    const QVariant value = dbus::unwrapped(wrapped);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(number)) return std::nullopt;
    return int(std::clamp(std::round(number), 0.0, 100.0));
}

// A name another program sends ends up in a hover text and a panel row: a long one is cut.
constexpr qsizetype nameLength = 128;

std::optional<QString> textOf(const QVariant& wrapped, qsizetype limit = nameLength) {
    const QVariant value = dbus::unwrapped(wrapped);
    if (value.userType() != QMetaType::QString) return std::nullopt;
    QString text = value.toString();
    // The cut must not split a surrogate pair: with a limit of 128, a high surrogate at index 127
    // is dropped too, leaving 127 units.
    if (text.size() > limit) text.truncate(text[limit - 1].isHighSurrogate() ? limit - 1 : limit);
    return text;
}

// Calls `done` with `reports` once, on the main thread, however the calls end.
struct Collection {
    AccessoryBatteries::Done done;
    // One slot per listed device, so the reports keep the listing's order whichever reply comes
    // first; a slot still empty at the end is skipped.
    std::vector<std::optional<AccessoryBatteryReport>> slots;
    int outstanding = 0;
    void finishOne() {
        if (--outstanding > 0) return;
        std::vector<AccessoryBatteryReport> reports;
        for (auto& slot : slots)
            if (slot) reports.push_back(std::move(*slot));
        // The callback is taken out of the member before it runs, so it cannot be called a second
        // time.
        if (done) std::exchange(done, nullptr)(std::move(reports));
    }
};

} // namespace

DBusAccessoryBatteries::DBusAccessoryBatteries(QDBusConnection systemBus, std::chrono::milliseconds callTimeout)
    : m_bus(std::move(systemBus))
    , m_timeoutMs(int(callTimeout.count())) {}

DBusAccessoryBatteries::~DBusAccessoryBatteries() = default;

std::optional<QString> DBusAccessoryBatteries::addressInPath(const QString& path) {
    // Six pairs of hexadecimal digits joined by one separator, neither run on by another pair nor cut from one.
    const auto hex = [&path](qsizetype i) {
        return i >= 0 && i < path.size() && path[i].unicode() < 128 && std::isxdigit(path[i].unicode()) != 0;
    };
    // Six pairs and five separators make 6 * 2 + 5 = 17 characters, with the separators at offsets
    // 2, 5, 8, 11 and 14, where k % 3 is 2. The loop bound keeps the whole window inside the path.
    constexpr qsizetype length = 17;
    for (qsizetype i = 0; i + length <= path.size(); ++i) {
        const QChar separator = path[i + 2];
        if (separator != u'_' && separator != u':' && separator != u'-') continue;
        bool matches = true;
        for (qsizetype k = 0; k < length && matches; ++k)
            matches = k % 3 == 2 ? path[i + k] == separator : hex(i + k);
        // Refuses a window that is the tail of something longer. In "dev_AA_BB_CC_DD_EE_FF" the
        // window at "AA" passes, because the character before the separator is "v", not a
        // hexadecimal digit.
        if (!matches || hex(i - 1) || (i >= 2 && path[i - 1] == separator && hex(i - 2))) continue;
        // The same test on the right. A run of seven pairs therefore yields nothing: the first
        // window fails here and the second fails the test on the left.
        if (hex(i + length) || (i + length < path.size() && path[i + length] == separator && hex(i + length + 1)))
            continue;
        return path.mid(i, length);
    }
    return std::nullopt;
}

std::optional<AccessoryBatteryReport> DBusAccessoryBatteries::powerDevice(const QVariantMap& properties) {
    // The computer's own batteries and its mains supply power it; accessories do not.
    if (dbus::unwrapped(properties.value(QStringLiteral("PowerSupply"))).toBool()) return std::nullopt;
    const std::optional<int> percent = percentOf(properties.value(QStringLiteral("Percentage")));
    if (!percent) return std::nullopt;
    AccessoryBatteryReport report;
    report.name = textOf(properties.value(QStringLiteral("Model"))).value_or(QString()).trimmed();
    report.percent = *percent;
    const QString serial = textOf(properties.value(QStringLiteral("Serial"))).value_or(QString()).trimmed();
    // A serial number wins over the path, and it is taken as it stands, without a check that it
    // looks like a hardware address. The path is read with a limit of 1024 since the address may
    // come after the length allowed for names.
    if (!serial.isEmpty()) report.address = serial;
    else
        report.address =
            addressInPath(textOf(properties.value(QStringLiteral("NativePath")), 1024).value_or(QString()));
    return report;
}

void DBusAccessoryBatteries::readPowerDevices(Done done) {
    if (!m_bus.isConnected()) {
        // Queued, so that `done` does not run inside the caller's own call, just as when the bus
        // answers. With this object as the context, the call is dropped if the object is destroyed
        // first.
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(upowerService, upowerPath, upowerService, QStringLiteral("EnumerateDevices"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher* finished) mutable {
                finished->deleteLater();
                const QDBusPendingReply<QList<QDBusObjectPath>> reply(*finished);
                // A failed listing becomes an empty one, so it goes through the same counting
                // below and ends in an empty result.
                QList<QDBusObjectPath> paths = reply.isError() ? QList<QDBusObjectPath>() : reply.value();
                if (paths.size() > maximumDevices) paths.resize(maximumDevices);
                auto collection = std::make_shared<Collection>();
                collection->done = std::move(done);
                collection->slots.resize(std::size_t(paths.size()));
                // The extra one stands for the loop itself. With three devices the count starts at
                // 4 and reaches zero after three answers and the closing finishOne(); with none it
                // starts at 1 and that closing call delivers the empty result.
                collection->outstanding = int(paths.size()) + 1;
                for (int i = 0; i < paths.size(); ++i) {
                    QDBusMessage get = QDBusMessage::createMethodCall(upowerService, paths[i].path(),
                                                                      propertiesInterface, QStringLiteral("GetAll"));
                    get << upowerDevice;
                    auto* one = new QDBusPendingCallWatcher(m_bus.asyncCall(get, m_timeoutMs), this);
                    // Each handler shares ownership of the collection, which lives until the last
                    // of them is gone. The index is captured by value to find the device's slot
                    // again.
                    connect(one, &QDBusPendingCallWatcher::finished, this,
                            [collection, i](QDBusPendingCallWatcher* answered) {
                                answered->deleteLater();
                                const QDBusPendingReply<QVariantMap> properties(*answered);
                                if (!properties.isError())
                                    collection->slots[std::size_t(i)] = powerDevice(properties.value());
                                // Counted on an error or a time-out too; otherwise one silent
                                // device would hold back the reports of the others.
                                collection->finishOne();
                            });
                }
                collection->finishOne();
            });
}

void DBusAccessoryBatteries::readBluetoothDevices(Done done) {
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        bluezService, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
        QStringLiteral("GetManagedObjects"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                std::vector<AccessoryBatteryReport> reports;
                // The objects are many (adapters, services, characteristics): only devices with a battery count
                // towards the cap, and the whole reply's work has a bound of its own.
                const auto isBatteryDevice = [](const std::map<QString, QVariantMap>& interfaces) {
                    const auto device = interfaces.find(QStringLiteral("org.bluez.Device1"));
                    // A battery interface alone is not enough: the device must also be connected
                    // to be reported.
                    return device != interfaces.end() && interfaces.contains(QStringLiteral("org.bluez.Battery1")) &&
                           dbus::unwrapped(device->second.value(QStringLiteral("Connected"))).toBool();
                };
                for (const auto& [path, interfaces] :
                     dbus::managedObjects(finished->reply(), maximumDevices, maximumObjects, isBatteryDevice)) {
                    const auto device = interfaces.find(QStringLiteral("org.bluez.Device1"));
                    const auto battery = interfaces.find(QStringLiteral("org.bluez.Battery1"));
                    // Both iterators are used without a check against end(), which relies on
                    // isBatteryDevice having admitted just objects with both interfaces. Loosening
                    // that filter means adding checks here.
                    const std::optional<int> percent = percentOf(battery->second.value(QStringLiteral("Percentage")));
                    if (!percent) continue;
                    AccessoryBatteryReport report;
                    // The name is used when the alias is missing or not a string; an alias that is
                    // an empty string is kept as it is.
                    report.name = textOf(device->second.value(QStringLiteral("Alias")))
                                      .value_or(textOf(device->second.value(QStringLiteral("Name"))).value_or(QString()));
                    // Address and icon stay unset when they are not strings; unlike powerDevice(),
                    // nothing is looked up in the object path.
                    report.address = textOf(device->second.value(QStringLiteral("Address")));
                    report.minorType = textOf(device->second.value(QStringLiteral("Icon")));
                    report.percent = *percent;
                    reports.push_back(std::move(report));
                    if (int(reports.size()) >= maximumDevices) break;
                }
                done(std::move(reports));
            });
}

} // namespace platform::x11
