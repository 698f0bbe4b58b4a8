/*
 * Runs the PulseAudio backend against a private sound server, and once against a socket path where
 * nothing listens. The fixture points PULSE_SERVER at its server before a test constructs the
 * hardware, and that order matters because the variable says where to connect. Properties are read
 * and written by selector, scope and element, while the server answers later through the event
 * loop, so most expectations about its state are polled. Where a write must be shown to have
 * reached the server, a second client or pactl is asked instead of the object that wrote.
 */
#include "platform/x11/PulseAudioHardware.h"
#include "platform/x11/pulse/PulseModuleInterface.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>

namespace {

using namespace quayline;
using platform::AudioPropertyAddress;
using platform::x11::PulseAudioHardware;
namespace audio = platform::audio;

const AudioPropertyAddress deviceList{audio::devices, audio::globalScope, 0};
const AudioPropertyAddress defaultOutput{audio::defaultOutputDevice, audio::globalScope, 0};
const AudioPropertyAddress defaultInput{audio::defaultInputDevice, audio::globalScope, 0};
const AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};

// A failed read becomes the list {99}, so a test that expects an empty list, or one of two
// devices, cannot pass just because the read failed.
std::vector<std::uint32_t> devices(const PulseAudioHardware& hardware) {
    return hardware.readObjectList(audio::systemObject, deviceList).value_or(std::vector<std::uint32_t>{99});
}

// Ids are handed out at run time, so tests find a device by the UID the server configuration gives
// it. The result is empty until that device has been announced.
std::optional<platform::AudioObjectID> deviceWithUID(const PulseAudioHardware& hardware, const QString& uid) {
    for (std::uint32_t id : devices(hardware))
        if (hardware.readString(id, {audio::deviceUID, audio::globalScope, 0}) == uid) return id;
    return std::nullopt;
}

TEST(PulseAudioHardware, without_a_sound_server_there_are_no_devices_and_nothing_waits) {
    QTemporaryDir folder;
    // The path lies in a fresh temporary folder, so no socket can exist there, and a sound server
    // of the user's own session is not reached by accident.
    test::ScopedEnvironmentVariable server("PULSE_SERVER", ("unix:" + folder.filePath("missing")).toUtf8());
    // Taken before the inner block and compared after it, so the two seconds cover construction,
    // the failing calls and the destructor.
    const auto started = std::chrono::steady_clock::now();
    {
        PulseAudioHardware hardware;
        EXPECT_TRUE(devices(hardware).empty());
        // With nothing to name, the default output reads as 0, while the write below is refused
        // instead of being kept for later.
        EXPECT_EQ(hardware.readUInt32(audio::systemObject, defaultOutput), 0u);
        EXPECT_FALSE(hardware.writeUInt32(audio::systemObject, defaultOutput, 2));
        EXPECT_FALSE(hardware.hasProperty(2, mainVolume));
        EXPECT_FALSE(hardware.writeFloat(2, mainVolume, 0.5f));
        // Gives work queued by the calls above a turn of the event loop, so the check below also
        // covers a connection attempt finishing late.
        QCoreApplication::processEvents();
        EXPECT_FALSE(hardware.isConnected());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// One row of the table: the two strings given to the mapping and the code expected back.
// GoogleTest finds PrintTo by argument-dependent lookup, so a failing row is printed as its
// strings instead of as raw bytes.
struct TransportCase {
    const char* bus;
    const char* formFactor;
    std::uint32_t code;
    friend void PrintTo(const TransportCase& c, std::ostream* out) { *out << "bus " << c.bus << ", form " << c.formFactor; }
};

class PulseAudioTransport : public ::testing::TestWithParam<TransportCase> {};

TEST_P(PulseAudioTransport, comes_from_the_bus_and_the_form_factor) {
    EXPECT_EQ(platform::x11::pulseTransportCode(GetParam().bus, GetParam().formFactor), GetParam().code);
}

// The bus alone does not decide: usb gives "hdpn" for a headphone or a headset but "usb " for a
// speaker, the trailing space filling the four characters. A bluetooth headset stays "blue", so
// there the bus wins over the form. Two empty strings give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PulseAudioTransport,
    ::testing::Values(TransportCase{"bluetooth", "headset", platform::fourCharCode("blue")},
                      TransportCase{"pci", "internal", platform::fourCharCode("bltn")},
                      TransportCase{"usb", "headphone", platform::fourCharCode("hdpn")},
                      TransportCase{"usb", "headset", platform::fourCharCode("hdpn")},
                      TransportCase{"usb", "speaker", platform::fourCharCode("usb ")},
                      TransportCase{"firewire", "", platform::fourCharCode("fire")},
                      TransportCase{"", "", 0u}));

class PulseAudioHardwareWithServer : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp also skips the test body, so a body can rely on a running server and on
    // PULSE_SERVER naming it.
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        m_address.emplace("PULSE_SERVER", m_server.address());
    }

    // Declared before the variable, so it is destroyed after it: the environment stops naming the
    // server before the server goes.
    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(PulseAudioHardwareWithServer, reads_sets_and_follows_a_devices_volume) {
    PulseAudioHardware hardware;
    // The server announces its devices one by one: wait for both.
    ASSERT_TRUE(test::waitUntil([&] {
        return deviceWithUID(hardware, "test_speakers").has_value() &&
               deviceWithUID(hardware, "test_microphone").has_value();
    }));
    // Both lookups succeeded in the wait above, so the optionals hold a value here.
    const platform::AudioObjectID speakers = *deviceWithUID(hardware, "test_speakers");
    const platform::AudioObjectID microphone = *deviceWithUID(hardware, "test_microphone");
    EXPECT_NE(speakers, microphone);
    // Monitors are not inputs: the sink's monitor is left out.
    EXPECT_EQ(devices(hardware).size(), 2u);
    EXPECT_EQ(hardware.readString(speakers, {audio::name, audio::globalScope, 0}), QStringLiteral("Speakers"));
    // Polled on its own, because the default output may become known later than the devices
    // themselves.
    EXPECT_TRUE(test::waitUntil([&] { return hardware.readUInt32(audio::systemObject, defaultOutput) == speakers; }));

    EXPECT_TRUE(hardware.hasProperty(speakers, mainVolume));
    // Elements above 0 are channels counted from 1: the speakers answer for 2 but not for 3, so
    // the sink has two channels.
    EXPECT_TRUE(hardware.hasProperty(speakers, {audio::volumeScalar, audio::outputScope, 2}));
    EXPECT_FALSE(hardware.hasProperty(speakers, {audio::volumeScalar, audio::outputScope, 3}));
    EXPECT_FALSE(hardware.hasProperty(microphone, {audio::virtualMainVolume, audio::outputScope, 0}));
    EXPECT_TRUE(hardware.hasProperty(microphone, {audio::volumeScalar, audio::inputScope, 1}));
    EXPECT_EQ(hardware.isPropertySettable(speakers, mainVolume), true);

    // A sink streams out only, a source in only; a null sink names no bus.
    const AudioPropertyAddress outputStreams{audio::streams, audio::outputScope, 0};
    const AudioPropertyAddress inputStreams{audio::streams, audio::inputScope, 0};
    // The empty fallback makes a failed read count as 0 streams, which fails the comparison with
    // 1.
    EXPECT_EQ(hardware.readObjectList(speakers, outputStreams).value_or(std::vector<std::uint32_t>()).size(), 1u);
    EXPECT_FALSE(hardware.hasProperty(speakers, inputStreams));
    EXPECT_EQ(hardware.readObjectList(microphone, inputStreams).value_or(std::vector<std::uint32_t>()).size(), 1u);
    EXPECT_FALSE(hardware.hasProperty(microphone, outputStreams));
    EXPECT_EQ(hardware.readUInt32(speakers, {audio::transportType, audio::globalScope, 0}), 0u);

    // The spy must exist before the write. The write is readable at once, yet wait() succeeds only
    // for a signal sent while it runs, so the notification has to come from the event loop after
    // writeFloat has returned.
    QSignalSpy changes(&hardware, &platform::AudioHardware::propertyChanged);
    ASSERT_TRUE(hardware.writeFloat(speakers, mainVolume, 0.5f));
    EXPECT_EQ(hardware.readFloat(speakers, mainVolume), 0.5f);
    ASSERT_TRUE(changes.wait());

    // Another client sees what the server now holds, and this one hears another client's change.
    PulseAudioHardware other;
    // The id found through the first client is used on the second one, so both must give the same
    // device the same id.
    ASSERT_TRUE(test::waitUntil([&] { return other.readFloat(speakers, mainVolume) == 0.5f; }));
    ASSERT_TRUE(other.writeFloat(speakers, {audio::volumeScalar, audio::outputScope, 1}, 0.25f));
    ASSERT_TRUE(test::waitUntil([&] {
        return hardware.readFloat(speakers, {audio::volumeScalar, audio::outputScope, 1}) == 0.25f;
    }));
    // Channel 1 is now 0.25 and channel 2 still has 0.5 from the main write. The main volume reads
    // 0.5, the louder channel, and not the mean of 0.375.
    EXPECT_EQ(hardware.readFloat(speakers, mainVolume), 0.5f);

    ASSERT_TRUE(hardware.writeUInt32(speakers, {audio::mute, audio::outputScope, 0}, 1));
    EXPECT_TRUE(test::waitUntil([&] {
        return other.readUInt32(speakers, {audio::mute, audio::outputScope, 0}) == 1u;
    }));

    ASSERT_TRUE(hardware.writeUInt32(audio::systemObject, defaultInput, microphone));
    EXPECT_TRUE(test::waitUntil([&] { return other.readUInt32(audio::systemObject, defaultInput) == microphone; }));
    // An input cannot become the default output: the write is refused on the spot, with no answer
    // from the server to wait for.
    EXPECT_FALSE(hardware.writeUInt32(audio::systemObject, defaultOutput, microphone));
}

// A dock that shows no audio asks the server nothing: the hardware is made at every start.
TEST_F(PulseAudioHardwareWithServer, becomes_the_servers_client_only_on_the_first_read) {
    // Asks the server through pactl for its client list, so the test does not depend on the
    // backend's own idea of being connected.
    const auto isClient = [&] { return m_server.pactl({"list", "clients"}).contains("Quayline Pro"); };
    PulseAudioHardware hardware;
    QCoreApplication::processEvents();
    EXPECT_FALSE(isClient());
    EXPECT_FALSE(hardware.isConnected());

    // The answer is dropped on purpose: the call matters only as the first read, which starts the
    // connection.
    hardware.hasProperty(audio::systemObject, deviceList);
    EXPECT_TRUE(test::waitUntil([&] { return hardware.isConnected() && devices(hardware).size() == 2u; }));
    EXPECT_TRUE(isClient());
}

TEST_F(PulseAudioHardwareWithServer, devices_vanish_when_the_server_goes_away) {
    PulseAudioHardware hardware;
    ASSERT_TRUE(test::waitUntil([&] { return devices(hardware).size() == 2u; }));
    // Made once both devices are known, so the announcements of their arrival are not what the spy
    // records.
    QSignalSpy changes(&hardware, &platform::AudioHardware::propertyChanged);

    m_server.stop();

    ASSERT_TRUE(test::waitUntil([&] { return devices(hardware).empty(); }));
    EXPECT_FALSE(hardware.isConnected());
    // Looks through the recorded signals for one that names the system object and the device list.
    // It is polled because the signal may come after the list already reads empty.
    EXPECT_TRUE(test::waitUntil([&] {
        for (const QList<QVariant>& change : changes)
            if (change.at(0).value<platform::AudioObjectID>() == audio::systemObject &&
                change.at(1).value<AudioPropertyAddress>() == deviceList)
                return true;
        return false;
    }));
}

TEST_F(PulseAudioHardwareWithServer, lists_a_playing_stream_as_a_process_object_whose_volume_can_be_set) {
    PulseAudioHardware hardware;
    QProcess player;
    // An endless source of silence, so the stream plays until the process is killed.
    player.setStandardInputFile(QStringLiteral("/dev/zero"));
    player.start(QStringLiteral("pacat"),
                 {QStringLiteral("--raw"), QStringLiteral("--property=application.id=org.test.player")});
    ASSERT_TRUE(player.waitForStarted());
    const AudioPropertyAddress list{audio::processObjectList, audio::globalScope, 0};
    // Kept outside the lambda so that the list from the successful poll is still there for front()
    // below.
    std::vector<std::uint32_t> streams;
    ASSERT_TRUE(test::waitUntil([&] {
        streams = hardware.readObjectList(audio::systemObject, list).value_or(std::vector<std::uint32_t>());
        return streams.size() == 1;
    }));
    const platform::AudioObjectID stream = streams.front();
    EXPECT_GE(stream, platform::x11::pulseProcessObjectBase) << "never a device's id";
    const AudioPropertyAddress volume{audio::processVolume, audio::globalScope, 0};
    // The stream can be listed before its volume is known, so the volume is waited for separately.
    ASSERT_TRUE(test::waitUntil([&] { return hardware.hasProperty(stream, volume); }));
    EXPECT_EQ(hardware.readUInt32(stream, {audio::processPID, audio::globalScope, 0}),
              std::uint32_t(player.processId()));
    // This is the application.id given to pacat on its command line.
    EXPECT_EQ(hardware.readString(stream, {audio::processBundleID, audio::globalScope, 0}), "org.test.player");
    EXPECT_EQ(hardware.readUInt32(stream, {audio::processIsRunningOutput, audio::globalScope, 0}), 1u);
    EXPECT_EQ(hardware.readFloat(stream, volume), 1.0f);
    EXPECT_EQ(hardware.isPropertySettable(stream, volume), true);

    // Half the amplitude is -6.02 dB on the server; 2 is the most.
    ASSERT_TRUE(hardware.writeFloat(stream, volume, 0.5f));
    EXPECT_TRUE(test::waitUntil([&] {
        return m_server.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
            .contains(QStringLiteral("-6.02 dB"));
    }));
    // A value above the limit is accepted and held to 2. The tolerance allows for rounding, as
    // PulseAudio keeps volumes as integers.
    ASSERT_TRUE(hardware.writeFloat(stream, volume, 7.0f));
    EXPECT_TRUE(
        test::waitUntil([&] { return std::abs(hardware.readFloat(stream, volume).value_or(0) - 2.0f) < 0.01f; }));

    player.kill();
    player.waitForFinished();
    EXPECT_TRUE(test::waitUntil([&] { return !hardware.hasProperty(stream, volume); }));
    // The fallback {1} makes a failed read look like a list that still has a stream, so only a
    // successful empty read passes.
    EXPECT_TRUE(hardware.readObjectList(audio::systemObject, list).value_or(std::vector<std::uint32_t>{1}).empty());
}

} // namespace
