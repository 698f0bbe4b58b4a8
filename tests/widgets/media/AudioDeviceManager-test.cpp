/*
 * Checks which audio devices the manager reports and how it describes them. The fixture fills a
 * simulated audio system with four devices, and its tests alter one property at a time there
 * before asking the manager, which reads the same hardware through the simulated desktop's
 * platform. The remaining tests need no hardware: they call the device's text, symbol, equality
 * and hash functions directly with literal values.
 */
#include "widgets/media/AudioDeviceManager.h"

#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;
using platform::fourCharCode;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t speakers = 10;
constexpr std::uint32_t headset = 11;
constexpr std::uint32_t microphone = 12;
constexpr std::uint32_t nameless = 13;

// Reduces devices to their ids in list order, so that comparing two vectors checks the order as
// well as the members.
std::vector<std::uint32_t> ids(const std::vector<AudioDevice>& devices) {
    std::vector<std::uint32_t> found;
    for (const AudioDevice& device : devices)
        found.push_back(device.id);
    return found;
}

class AudioDeviceManagerTest : public ::testing::Test {
protected:
    AudioDeviceManagerTest() {
        m_hardware.addDevice(speakers, "builtin", "Speakers");
        // The two flags stand for output and input streams, in that order: the speakers only play,
        // the microphone only records and the headset does both.
        m_hardware.setDeviceKind(speakers, fourCharCode("bltn"), true, false);
        m_hardware.addDevice(headset, "bt", "Jo's AirPods Max");
        m_hardware.setDeviceKind(headset, fourCharCode("blue"), true, true);
        m_hardware.addDevice(microphone, "usb", "USB Microphone");
        m_hardware.setDeviceKind(microphone, fourCharCode("usb "), false, true);
        // Listed by the system with streams, but without a name to show.
        m_hardware.setDeviceKind(nameless, fourCharCode("usb "), true, true);
        // The list is written out by hand because the nameless device was never added through
        // addDevice. Its place at the end also fixes the order the tests expect.
        m_hardware.setProperty(audio::systemObject, {audio::devices, audio::globalScope, 0},
                               std::vector<std::uint32_t>{speakers, headset, microphone, nameless}, false);
    }

    // Sets a system-wide default by device id. The id 0 stands for having no default.
    void setDefault(std::uint32_t selector, std::uint32_t id) {
        m_hardware.setProperty(audio::systemObject, {selector, audio::globalScope, 0}, id);
    }

    platform::sim::SimDesktop m_desktop;
    // Members are initialised in the order they are declared, so the desktop has to come first:
    // both this reference and the manager are taken from its platform.
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    AudioDeviceManager m_manager{m_desktop.platform()};
};

TEST_F(AudioDeviceManagerTest, lists_the_devices_with_streams_in_each_direction_in_the_systems_order) {
    // The nameless device has streams in both directions, yet appears in neither list, while the
    // headset appears in both.
    EXPECT_EQ(ids(m_manager.devices(audio::outputScope)), (std::vector<std::uint32_t>{speakers, headset}));
    EXPECT_EQ(ids(m_manager.devices(audio::inputScope)), (std::vector<std::uint32_t>{headset, microphone}));
    // The transport was set as the code "usb " with a trailing space and comes back trimmed to
    // "usb".
    EXPECT_EQ(m_manager.devices(audio::inputScope).back(),
              (AudioDevice{microphone, "USB Microphone", "usb"}));

    // An empty name counts as no name: the microphone leaves the list although its input streams
    // are unchanged.
    m_hardware.setProperty(microphone, {audio::name, audio::globalScope, 0}, QString());
    EXPECT_EQ(ids(m_manager.devices(audio::inputScope)), (std::vector<std::uint32_t>{headset}));

    m_hardware.setProperty(audio::systemObject, {audio::devices, audio::globalScope, 0}, std::vector<std::uint32_t>{},
                           false);
    EXPECT_TRUE(m_manager.devices(audio::outputScope).empty());
}

TEST_F(AudioDeviceManagerTest, default_devices_need_an_id_and_a_readable_name) {
    EXPECT_EQ(m_manager.defaultOutputDevice(), std::nullopt); // id 0
    setDefault(audio::defaultOutputDevice, headset);
    setDefault(audio::defaultInputDevice, microphone);
    EXPECT_EQ(m_manager.defaultOutputDevice(), (AudioDevice{headset, "Jo's AirPods Max", "blue"}));
    EXPECT_EQ(m_manager.defaultInputDevice()->id, microphone);
    EXPECT_EQ(m_manager.defaultDevice(audio::defaultInputDevice), m_manager.defaultInputDevice());

    // This id is not 0 and the device has output streams, so the missing name alone makes the
    // result empty.
    setDefault(audio::defaultOutputDevice, nameless);
    EXPECT_EQ(m_manager.defaultOutputDevice(), std::nullopt);
    EXPECT_EQ(m_manager.deviceInfo(nameless), std::nullopt);
}

TEST_F(AudioDeviceManagerTest, an_unreadable_transport_counts_as_none_and_draws_a_speaker) {
    // Removing the property makes the read itself fail. The device must still be returned, since
    // the next line dereferences the result without a check.
    m_hardware.removeProperty(speakers, {audio::transportType, audio::globalScope, 0});
    const AudioDevice device = *m_manager.deviceInfo(speakers);
    EXPECT_EQ(device.transportType, QString());
    EXPECT_EQ(m_manager.transportSymbolName(device), QStringLiteral("speaker.fill"));
}

TEST(AudioDeviceTransportText, is_the_codes_four_characters_trimmed) {
    EXPECT_EQ(AudioDevice::transportText(fourCharCode("usb ")), QStringLiteral("usb"));
    EXPECT_EQ(AudioDevice::transportText(fourCharCode("bltn")), QStringLiteral("bltn"));
    EXPECT_EQ(AudioDevice::transportText(0), QString());
}

TEST(AudioDeviceIdentity, equality_and_hash_cover_every_field) {
    const AudioDevice device{7, "Speakers", "bltn"};
    EXPECT_NE(device, (AudioDevice{7, "Speakers", "usb"}));
    EXPECT_NE(device, (AudioDevice{8, "Speakers", "bltn"}));
    EXPECT_EQ(qHash(device), qHash(AudioDevice{7, "Speakers", "bltn"}));
    // The names differ by one letter and the other fields are equal, so a hash that left out the
    // name would fail here.
    EXPECT_NE(qHash(device), qHash(AudioDevice{7, "Speaker", "bltn"}));
}

struct SymbolCase {
    const char* transport;
    const char* name;
    const char* symbol;
    // GoogleTest finds this function by argument-dependent lookup and uses it to name a failing
    // case. Without it the struct would be printed as raw bytes.
    friend void PrintTo(const SymbolCase& c, std::ostream* out) { *out << c.transport << " / " << c.name; }
};

class TransportSymbolName : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(TransportSymbolName, follows_the_transport_then_the_bluetooth_name) {
    EXPECT_EQ(AudioDevice::transportSymbolName(GetParam().transport, GetParam().name),
              QString::fromUtf8(GetParam().symbol));
}

// A name matters for the Bluetooth transports alone: "bltn" with "AirPods Pro" still gives the
// laptop. Transport codes are matched by exact case, so "BLUE" falls back to the speaker, whereas
// names are matched in any case, as "AIRPODS" shows. A Bluetooth device with no known name gets
// headphones.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransportSymbolName,
    ::testing::Values(SymbolCase{"bltn", "AirPods Pro", "laptopcomputer"}, SymbolCase{"hdpn", "Phones", "headphones"},
                      SymbolCase{"dpae", "Living room", "airplayaudio"}, SymbolCase{"usb", "DAC", "speaker.fill"},
                      SymbolCase{"", "Unknown", "speaker.fill"}, SymbolCase{"BLUE", "AirPods", "speaker.fill"},
                      SymbolCase{"blue", "Jo's AirPods Pro", "airpodspro"},
                      SymbolCase{"btle", "Jo's AirPods Max", "airpods.max"},
                      SymbolCase{"bthf", "AIRPODS", "airpods.gen3"},
                      SymbolCase{"blue", "Kitchen speaker", "headphones"}));

} // namespace
