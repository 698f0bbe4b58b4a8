// The accessories' records, their kinds and the merge of the two services' lists, and the device battery sampler's
// Bluetooth rule on virtual time over scripted services.

#include "widgets/system/DeviceBatteryReader.h"
#include "widgets/system/DeviceBatterySampler.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include "platform/sim/SimAccessoryBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = DeviceBattery::Kind;
using Role = DeviceBattery::Cell::Role;
using platform::AccessoryBatteryReport;

// Separators and letter case must not matter, because the two services may write one address
// differently. Text without any hexadecimal digit gives an empty key.
TEST(DeviceBatteryReader, keys_an_address_by_its_hexadecimal_digits) {
    EXPECT_EQ(DeviceBatteryReader::normalizeAddress(QStringLiteral("AA:BB:CC:DD:EE:0F")), QStringLiteral("aabbccddee0f"));
    EXPECT_EQ(DeviceBatteryReader::normalizeAddress(QStringLiteral("aa-bb-cc-dd-ee-0f")), QStringLiteral("aabbccddee0f"));
    EXPECT_EQ(DeviceBatteryReader::normalizeAddress(QStringLiteral("AA_BB_CC_DD_EE_0F")), QStringLiteral("aabbccddee0f"));
    EXPECT_EQ(DeviceBatteryReader::normalizeAddress(QStringLiteral("xyz")), QString());
}

struct KindCase {
    const char* name;
    QString deviceName;
    // The Bluetooth service's own word for the device type, absent when there is none to go by.
    std::optional<QString> minorType;
    Kind kind;
};

class DeviceKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(DeviceKindTest, classifies_by_the_first_fragment_found) {
    EXPECT_EQ(DeviceBatteryReader::classifyKind(GetParam().deviceName, GetParam().minorType), GetParam().kind);
}

// The order of the rules decides when several fit: "Mouse Trackpad" is a trackpad and "AirPods Pro
// Headphones" are AirPods. A name that tells nothing, such as "K380", leaves the choice to the
// minor type, and if that matches nothing too, the kind is other.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceKindTest,
    testing::Values(KindCase{"TrackpadBeforeMouse", "Mouse Trackpad", std::nullopt, Kind::trackpad},
                    KindCase{"AirPodsWin", "AirPods Pro Headphones", std::nullopt, Kind::airPods},
                    KindCase{"MinorTypeAlone", "K380", QStringLiteral("input-keyboard"), Kind::keyboard},
                    KindCase{"Headset", "Studio", QStringLiteral("audio-headset"), Kind::headphones},
                    KindCase{"Gamepad", "Wireless Gamepad", std::nullopt, Kind::controller},
                    KindCase{"Speaker", "Kitchen Speaker", std::nullopt, Kind::speaker},
                    KindCase{"Nothing", "Pen", QStringLiteral("input-tablet"), Kind::other}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(DeviceBatteryReader, names_keys_merges_and_levels_the_devices) {
    // The first record has neither name nor address, so "Accessory" serves as both name and key,
    // and its 130 percent is cut to 100.
    const std::vector<DeviceBattery> power = DeviceBatteryReader::powerDevices(
        {{QString(), std::nullopt, std::nullopt, 130}, {"Travel Mouse", "aa-bb-cc-dd-ee-01", "input-keyboard", 45}});
    ASSERT_EQ(power.size(), 2u);
    EXPECT_EQ(power[0], (DeviceBattery{"Accessory", "Accessory", Kind::other, {{Role::main, 100}}}));
    // Power devices are classified by name alone.
    EXPECT_EQ(power[1], (DeviceBattery{"aabbccddee01", "Travel Mouse", Kind::mouse, {{Role::main, 45}}}));
    const std::vector<DeviceBattery> bluetooth = DeviceBatteryReader::bluetoothDevices(
        {{"Mouse", "AA:BB:CC:DD:EE:01", "input-mouse", 50}, {"K380", "AA:BB:CC:DD:EE:02", "input-keyboard", 70}});
    // Both mice reduce to the key aabbccddee01, so 2 + 2 records merge into 3. The power records
    // come first and the unmatched Bluetooth ones follow.
    const std::vector<DeviceBattery> merged = DeviceBatteryReader::merge(power, bluetooth);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].name, QStringLiteral("Travel Mouse")) << "the power service's record wins";
    EXPECT_EQ(merged[2].kind, Kind::keyboard);
    EXPECT_EQ(DeviceBatteryReader::merge({}, bluetooth), bluetooth);
    EXPECT_EQ(DeviceBatteryReader::merge(power, {}), power);

    // The lower earbud counts, 40 of 40 and 70. The case's 10 is lower still but is used only when
    // no other cell is known, and a device without cells shows 0.
    EXPECT_EQ((DeviceBattery{"a", "a", Kind::airPods, {{Role::left, 40}, {Role::right, 70}, {Role::chargingCase, 10}}})
                  .displayPercent(),
              40);
    EXPECT_EQ((DeviceBattery{"a", "a", Kind::airPods, {{Role::chargingCase, 55}}}).displayPercent(), 55);
    EXPECT_EQ((DeviceBattery{"a", "a", Kind::airPods, {}}).displayPercent(), 0);
}

class DeviceBatterySamplerTest : public testing::Test {
protected:
    // The registry hands out the sampler built on these services, so they are installed before a
    // test asks for it. The two addresses differ, which keeps the mouse and the headset apart in
    // the merge.
    DeviceBatterySamplerTest() {
        SystemSamplerRegistry::install(&m_desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>(),
                                       m_accessories);
        m_accessories->setPowerDevices({{"Mouse", "01", std::nullopt, 45}});
        m_accessories->setBluetoothDevices({{"Headset", "02", "audio-headset", 70}});
    }
    // Settles pending work first, then empties the registry while the desktop still exists, as the
    // registry was given a pointer to its platform.
    ~DeviceBatterySamplerTest() override {
        m_desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
    }
    // Runs one refresh at an interval of 60 seconds and tells whether its callback ran. The
    // callback also runs for a refused pass, so only the read counts show whether the services
    // were asked.
    bool pass(DeviceBatterySampler& sampler, bool force = false) {
        bool done = false;
        sampler.refresh(force, 60, [&done] { done = true; });
        m_desktop.settle();
        return done;
    }

    platform::sim::SimDesktop m_desktop;
    // Shared with the registry, so a change made here is what the sampler reads on its next pass.
    std::shared_ptr<platform::sim::SimAccessoryBatteries> m_accessories =
        std::make_shared<platform::sim::SimAccessoryBatteries>();
};

TEST_F(DeviceBatterySamplerTest, asks_the_bluetooth_service_first_then_every_300_seconds_or_when_the_devices_change) {
    const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
    ASSERT_TRUE(sampler);
    QSignalSpy loaded(sampler.get(), &DeviceBatterySampler::hasLoadedChanged);
    EXPECT_FALSE(sampler->hasLoaded());
    ASSERT_TRUE(pass(*sampler));
    EXPECT_TRUE(sampler->hasLoaded());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(m_accessories->bluetoothReads(), 1);
    ASSERT_EQ(sampler->devices().size(), 2u);
    EXPECT_EQ(sampler->devices()[1].name, QStringLiteral("Headset"));

    // Within the window the cached Bluetooth list is merged in; exactly 300 s after still counts as within.
    m_desktop.advance(60s);
    ASSERT_TRUE(pass(*sampler));
    // 60 + 240 = 300 seconds after the first Bluetooth read, the last moment at which the cached
    // list still serves. The power service is asked on each of the three passes.
    m_desktop.advance(240s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(m_accessories->bluetoothReads(), 1);
    EXPECT_EQ(m_accessories->powerReads(), 3);
    EXPECT_EQ(sampler->devices().size(), 2u);
    // At 360 seconds the window is over, so this pass asks Bluetooth again and a new window
    // starts.
    m_desktop.advance(60s);
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(m_accessories->bluetoothReads(), 2);

    // The mouse is switched off: the power service's devices changed, so Bluetooth is asked at once.
    m_accessories->setPowerDevices({});
    m_desktop.advance(60s);
    // Only 60 seconds have passed since the last Bluetooth read, so age alone would not cause the
    // third one. With the mouse gone, the headset is the one device left.
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(m_accessories->bluetoothReads(), 3);
    EXPECT_EQ(sampler->devices().size(), 1u);

    // A forced pass a second later is admitted and asks again; an unforced one is refused by the gate.
    m_desktop.advance(1s);
    // One second is well short of 0.75 × 60 = 45 seconds, so nothing is read although the callback
    // still runs. The forced pass below skips both this gate and the Bluetooth window.
    ASSERT_TRUE(pass(*sampler));
    EXPECT_EQ(m_accessories->powerReads(), 5) << "refused: within 0.75 of the interval";
    ASSERT_TRUE(pass(*sampler, true));
    EXPECT_EQ(m_accessories->powerReads(), 6);
    EXPECT_EQ(m_accessories->bluetoothReads(), 4);
}

} // namespace
} // namespace quayline
