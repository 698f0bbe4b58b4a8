// The accessories' batteries read from a UPower stand-in and a BlueZ stand-in on a private bus that stands for the
// system bus: the computer's own battery and devices without a level are left out, silence ends at the time-out.

#include "platform/x11/DBusAccessoryBatteries.h"

#include "BusConnections.h"
#include "support/FakeUPower.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezObjects = QMap<QDBusObjectPath, BluezInterfaces>;
// The alias gives the macro a name without a comma; written out, QMap<QString, QVariantMap> would
// be split into two macro arguments. The declaration is what lets handleMessage put the whole
// object tree into one QVariant.
Q_DECLARE_METATYPE(BluezInterfaces)
Q_DECLARE_METATYPE(BluezObjects)

namespace platform::x11 {
namespace {

using quayline::test::FakeUPower;
using quayline::test::waitUntil;

// BlueZ's object manager at "/": GetManagedObjects answers the objects it was given, or nothing when silent.
class FakeBluez : public QDBusVirtualObject {
public:
    FakeBluez() {
        // QtDBus can marshal a map of its caller's own making only after it is registered, and
        // that goes for the inner map as well as the outer one. The constructor does it, so no
        // reply can be built before.
        qDBusRegisterMetaType<BluezInterfaces>();
        qDBusRegisterMetaType<BluezObjects>();
    }
    // The map keeps its objects sorted by path, whatever the order of the calls, and a path added
    // twice keeps the later interfaces.
    void add(const QString& path, BluezInterfaces interfaces) { m_objects.insert(QDBusObjectPath(path), interfaces); }
    bool publish(QDBusConnection connection) {
        // The object goes up before the name: a client that finds org.bluez on the bus also finds
        // its object there. If the object can't be registered, the name is not claimed.
        return connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath) &&
               connection.registerService(QStringLiteral("org.bluez"));
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Only the method's name is looked at, so the same tree is answered for whichever path or
        // interface was called. False leaves the call unhandled.
        if (message.member() != QLatin1String("GetManagedObjects")) return false;
        QDBusConnection bus = connection;
        return bus.send(message.createReply(QVariant::fromValue(m_objects)));
    }

private:
    BluezObjects m_objects;
};

// The level sits in an interface of its own beside Device1. With std::nullopt that interface is
// absent, which differs from a level of 0. The uchar makes the level travel as a D-Bus byte.
BluezInterfaces device(const QString& alias, const QString& address, bool connected, const QString& icon,
                       std::optional<uchar> battery) {
    BluezInterfaces interfaces{{QStringLiteral("org.bluez.Device1"),
                                {{QStringLiteral("Alias"), alias},
                                 {QStringLiteral("Address"), address},
                                 {QStringLiteral("Connected"), connected},
                                 {QStringLiteral("Icon"), icon}}}};
    if (battery) interfaces.insert(QStringLiteral("org.bluez.Battery1"), {{QStringLiteral("Percentage"), *battery}});
    return interfaces;
}

class DBusAccessoryBatteriesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString(); }

    // Turns the callback into a return value. An empty optional means that no callback came in 20
    // seconds; an empty list means that one came with nothing to report. The tests rely on that
    // difference.
    std::optional<std::vector<AccessoryBatteryReport>> read(AccessoryBatteries& batteries, bool bluetooth) {
        std::optional<std::vector<AccessoryBatteryReport>> got;
        auto done = [&got](std::vector<AccessoryBatteryReport> reports) { got = std::move(reports); };
        bluetooth ? batteries.readBluetoothDevices(done) : batteries.readPowerDevices(done);
        waitUntil([&] { return got.has_value(); }, std::chrono::seconds(20));
        return got;
    }

    // Declared before the connections, which are made from it and so are destroyed first.
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
};

TEST_F(DBusAccessoryBatteriesTest, lists_the_accessories_of_both_services_and_leaves_out_the_rest) {
    FakeUPower upower;
    QVariantMap laptop = FakeUPower::accessory(QStringLiteral("Laptop battery"), 80, QStringLiteral("BAT0"));
    // The laptop's battery has a level of 80, so a missing level can't be why it is left out; this
    // property has to be.
    laptop.insert(QStringLiteral("PowerSupply"), true);
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0"), laptop);
    // The third argument is empty, so the address can come only from the path in the fourth. It is
    // expected with its underscores kept, and 45.4 percent is expected as 45.
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/mouse_dev_AA_BB_CC_DD_EE_01"),
                     FakeUPower::accessory(QStringLiteral("Travel Mouse"), 45.4, QString(),
                                           QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01")));
    QVariantMap silentKeyboard = FakeUPower::accessory(QStringLiteral("Keyboard"), 0, QStringLiteral("k"));
    // The property is removed altogether: the keyboard must be left out, not listed at the 0 it
    // was built with.
    silentKeyboard.remove(QStringLiteral("Percentage"));
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/keyboard_1"), silentKeyboard);
    // The reverse of the mouse: the third argument holds the address and the path holds none. It
    // is expected as written, in lower case.
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/headset_2"),
                     FakeUPower::accessory(QStringLiteral("Headset"), 70, QStringLiteral("aa:bb:cc:dd:ee:02"),
                                           QStringLiteral("hidpp_battery_7")));
    ASSERT_TRUE(upower.publish(m_connections.open()));
    FakeBluez bluez;
    // An adapter is among the managed objects too, with neither a device nor a battery interface,
    // and must not be listed.
    bluez.add(QStringLiteral("/org/bluez/hci0"), {{QStringLiteral("org.bluez.Adapter1"), {}}});
    bluez.add(QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02"),
              device(QStringLiteral("Headset"), QStringLiteral("AA:BB:CC:DD:EE:02"), true,
                     QStringLiteral("audio-headset"), 72));
    // Connected, but without a battery interface, so left out.
    bluez.add(QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_03"),
              device(QStringLiteral("Speaker"), QStringLiteral("AA:BB:CC:DD:EE:03"), true,
                     QStringLiteral("audio-card"), std::nullopt));
    // Has a level of 90 but is not connected, so left out.
    bluez.add(QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_04"),
              device(QStringLiteral("Pad"), QStringLiteral("AA:BB:CC:DD:EE:04"), false, QStringLiteral("input-gaming"),
                     90));
    ASSERT_TRUE(bluez.publish(m_connections.open()));

    DBusAccessoryBatteries batteries(m_connections.open());
    const auto power = read(batteries, false);
    ASSERT_TRUE(power);
    // Vectors compare in order, so the mouse must come first, as it was added. The third field,
    // filled with the icon for Bluetooth, stays empty here.
    const std::vector<AccessoryBatteryReport> expectedPower{
        {QStringLiteral("Travel Mouse"), QStringLiteral("AA_BB_CC_DD_EE_01"), std::nullopt, 45},
        {QStringLiteral("Headset"), QStringLiteral("aa:bb:cc:dd:ee:02"), std::nullopt, 70}};
    EXPECT_EQ(*power, expectedPower);
    const auto bluetooth = read(batteries, true);
    ASSERT_TRUE(bluetooth);
    // The headset is in both lists, at 70 and at 72: each read reports its own service and nothing
    // is merged between them.
    const std::vector<AccessoryBatteryReport> expectedBluetooth{
        {QStringLiteral("Headset"), QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("audio-headset"), 72}};
    EXPECT_EQ(*bluetooth, expectedBluetooth);
}

TEST_F(DBusAccessoryBatteriesTest, many_other_objects_leave_the_devices_listed_and_long_names_are_cut) {
    FakeUPower upower;
    // The name and the address are cut separately, each from 5000 characters to 128.
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/mouse_1"),
                     FakeUPower::accessory(QString(5000, u'm'), 40, QString(5000, u's')));
    ASSERT_TRUE(upower.publish(m_connections.open()));
    FakeBluez bluez;
    // A hub's worth of services and characteristics, listed before the one device with a battery.
    for (int i = 0; i < 2000; ++i)
        bluez.add(QStringLiteral("/org/bluez/hci0/aa_service%1").arg(i, 4, 10, QLatin1Char('0')),
                  {{QStringLiteral("org.bluez.GattService1"), {{QStringLiteral("Primary"), true}}}});
    // "dev_" sorts after "aa_service", so in the map's order this device is the 2001st object. A
    // reader that stopped after a fixed number of objects below that would miss it.
    bluez.add(QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_05"),
              device(QString(5000, u'k'), QStringLiteral("AA:BB:CC:DD:EE:05"), true, QStringLiteral("input-keyboard"),
                     33));
    ASSERT_TRUE(bluez.publish(m_connections.open()));
    DBusAccessoryBatteries batteries(m_connections.open());
    const auto bluetooth = read(batteries, true);
    ASSERT_TRUE(bluetooth);
    // Asserted, since front() on an empty vector is undefined.
    ASSERT_EQ(bluetooth->size(), 1u);
    EXPECT_EQ(bluetooth->front().percent, 33);
    EXPECT_EQ(bluetooth->front().name, QString(128, u'k'));
    const auto power = read(batteries, false);
    ASSERT_TRUE(power);
    ASSERT_EQ(power->size(), 1u);
    EXPECT_EQ(power->front().name, QString(128, u'm'));
    EXPECT_EQ(power->front().address, QString(128, u's'));
}

TEST_F(DBusAccessoryBatteriesTest, without_the_services_both_lists_are_empty) {
    DBusAccessoryBatteries batteries(m_connections.open());
    // The callback must come even though nobody owns the service's name; an empty optional would
    // not equal the empty list.
    EXPECT_EQ(read(batteries, false), std::vector<AccessoryBatteryReport>());
    EXPECT_EQ(read(batteries, true), std::vector<AccessoryBatteryReport>());
    // No connection was made under this name, so the object is a disconnected one. The read must
    // still call back.
    DBusAccessoryBatteries disconnected(QDBusConnection(QStringLiteral("no-such-bus")));
    EXPECT_EQ(read(disconnected, false), std::vector<AccessoryBatteryReport>());
}

TEST_F(DBusAccessoryBatteriesTest, a_silent_service_is_given_up_at_the_time_out) {
    FakeUPower upower;
    upower.addDevice(QStringLiteral("/org/freedesktop/UPower/devices/mouse"),
                     FakeUPower::accessory(QStringLiteral("Mouse"), 50, QStringLiteral("m")));
    upower.setSilent(true);
    ASSERT_TRUE(upower.publish(m_connections.open()));
    // Shortened to 300 ms to keep the test quick; read() itself would wait 20 seconds.
    DBusAccessoryBatteries batteries(m_connections.open(), std::chrono::milliseconds(300));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(read(batteries, false), std::vector<AccessoryBatteryReport>());
    // Shows that the reader did wait for the service, with 50 ms of room below the 300 for a timer
    // that fires early.
    EXPECT_GE(timer.elapsed(), 250);
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. An empty address means that none is to be found.
struct AddressCase {
    const char* name;
    QString path;
    std::optional<QString> address;
};

class AddressInPathTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressInPathTest, finds_an_address_written_inside_a_path) {
    EXPECT_EQ(DBusAccessoryBatteries::addressInPath(GetParam().path), GetParam().address);
}

// An address is six pairs, with either separator, and comes back as written. "TooLong" has seven
// pairs, and its first six must not be taken for an address.
INSTANTIATE_TEST_SUITE_P(
    Paths, AddressInPathTest,
    testing::Values(AddressCase{"Bluez", QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF"),
                                QStringLiteral("AA_BB_CC_DD_EE_FF")},
                    AddressCase{"Colons", QStringLiteral("hid-aa:bb:cc:dd:ee:ff-battery"),
                                QStringLiteral("aa:bb:cc:dd:ee:ff")},
                    AddressCase{"NoAddress", QStringLiteral("hidpp_battery_0"), std::nullopt},
                    AddressCase{"TooLong", QStringLiteral("dev_AA_BB_CC_DD_EE_FF_11"), std::nullopt}),
    [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

} // namespace
} // namespace platform::x11
