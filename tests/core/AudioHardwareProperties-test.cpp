/*
 * Checks the functions that read, write and list an audio device's volume, string and object-list
 * properties, and the listener that reports their changes, against simulated hardware. A test
 * seeds m_hardware with setProperty, calls the functions with a device and scope, then reads the
 * raw stored values to see which control was touched. Change notices wait on the Qt event loop, so
 * the loop has to run before they are counted.
 */
#include "core/AudioHardwareProperties.h"

#include "platform/sim/SimAudioHardware.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using namespace quayline;
using platform::AudioPropertyAddress;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr platform::AudioObjectID speakers = 40;
constexpr platform::AudioObjectID microphone = 41;

AudioPropertyAddress mainVolume() {
    return {audio::virtualMainVolume, audio::outputScope, 0};
}
// Element 0 is the main element, which stands for the whole scope; 1 and up are single channels.
// The tests seed both kinds through this helper.
AudioPropertyAddress channel(std::uint32_t scope, std::uint32_t element) {
    return {audio::volumeScalar, scope, element};
}
AudioPropertyAddress mute(std::uint32_t scope) {
    return {audio::mute, scope, 0};
}

// Without a turn of the event loop the handlers do not run, so counts checked before this call
// show the state before any notice.
void deliverNotices() {
    QCoreApplication::processEvents();
}

class AudioHardwarePropertiesTest : public ::testing::Test {
protected:
    // An absent property gives nullopt. A value of another type makes std::get throw, so ask this
    // for properties seeded as float.
    std::optional<float> stored(platform::AudioObjectID object, AudioPropertyAddress address) const {
        const auto value = m_hardware.value(object, address);
        if (!value) return std::nullopt;
        return std::get<float>(*value);
    }

    SimAudioHardware m_hardware;
    // Both scopes belong to the same device, which lets a test show that the input side leaves the
    // output's controls alone.
    const AudioDeviceScope m_output{speakers, audio::outputScope};
    const AudioDeviceScope m_input{speakers, audio::inputScope};
};

TEST_F(AudioHardwarePropertiesTest, an_output_with_a_main_volume_uses_only_that_control) {
    m_hardware.setProperty(speakers, mainVolume(), 0.8f);
    m_hardware.setProperty(speakers, channel(audio::outputScope, 1), 0.1f);
    m_hardware.setProperty(speakers, channel(audio::outputScope, 2), 0.3f);

    // The control holds a float, so the expected value is 0.8f widened to double; a plain 0.8
    // differs by more than EXPECT_DOUBLE_EQ allows. A mean of the channels would be about 0.2.
    EXPECT_DOUBLE_EQ(*audioVolume(m_hardware, m_output), double(0.8f));
    setAudioVolume(m_hardware, m_output, 0.5);
    EXPECT_EQ(stored(speakers, mainVolume()), 0.5f);
    EXPECT_EQ(stored(speakers, channel(audio::outputScope, 1)), 0.1f);
    EXPECT_EQ(stored(speakers, channel(audio::outputScope, 2)), 0.3f);

    // Its settability alone counts, whatever the channels say.
    m_hardware.setProperty(speakers, mainVolume(), 0.5f, false);
    // The last argument above made the main volume read-only. The channels are still settable, yet
    // the answer is no.
    EXPECT_FALSE(isAudioVolumeSettable(m_hardware, m_output));
    // The comparison is ordered: the channels come first, then the main volume, which is listed
    // although it cannot be set.
    EXPECT_EQ(audioVolumeAddresses(m_hardware, m_output),
              (std::vector{channel(audio::outputScope, 1), channel(audio::outputScope, 2), mainVolume()}));
}

TEST_F(AudioHardwarePropertiesTest, an_unreadable_main_volume_gives_none_without_trying_the_channels) {
    // An integer where a float belongs makes a control that exists but cannot be read. The answer
    // is none, not the 0.4 of channel 1.
    m_hardware.setProperty(speakers, mainVolume(), std::uint32_t(1));
    m_hardware.setProperty(speakers, channel(audio::outputScope, 1), 0.4f);
    EXPECT_EQ(audioVolume(m_hardware, m_output), std::nullopt);
}

TEST_F(AudioHardwarePropertiesTest, the_input_scope_never_uses_the_outputs_main_volume) {
    m_hardware.setProperty(speakers, mainVolume(), 0.9f);
    m_hardware.setProperty(speakers, channel(audio::inputScope, 1), 0.2f);
    m_hardware.setProperty(speakers, channel(audio::inputScope, 2), 0.6f);

    // The mean of 0.2 and 0.6 is about 0.4. Each float is widened before the sum, so the
    // expectation does the same to agree in the last digits.
    EXPECT_DOUBLE_EQ(*audioVolume(m_hardware, m_input), (double(0.2f) + double(0.6f)) / 2);
    // Writing gives both channels the same 0.5, so their earlier difference is not kept.
    setAudioVolume(m_hardware, m_input, 0.5);
    EXPECT_EQ(stored(speakers, channel(audio::inputScope, 1)), 0.5f);
    EXPECT_EQ(stored(speakers, channel(audio::inputScope, 2)), 0.5f);
    EXPECT_EQ(stored(speakers, mainVolume()), 0.9f);
    EXPECT_TRUE(isAudioVolumeSettable(m_hardware, m_input));
}

TEST_F(AudioHardwarePropertiesTest, a_main_element_scalar_stands_for_every_channel) {
    m_hardware.setProperty(microphone, channel(audio::inputScope, 0), 0.7f);
    m_hardware.setProperty(microphone, channel(audio::inputScope, 1), 0.1f);
    m_hardware.setProperty(microphone, mute(audio::inputScope), std::uint32_t(0));
    const AudioDeviceScope input{microphone, audio::inputScope};

    // Elements 0 and 1 both exist, but element 0 hides the other: the volume reads 0.7, not the
    // mean 0.4, and channel 1 is missing from the addresses too.
    EXPECT_EQ(audioVolumeChannels(m_hardware, input), std::vector<std::uint32_t>{0});
    EXPECT_DOUBLE_EQ(*audioVolume(m_hardware, input), double(0.7f));
    EXPECT_EQ(audioVolumeAddresses(m_hardware, input),
              (std::vector{channel(audio::inputScope, 0), mute(audio::inputScope)}));
}

TEST_F(AudioHardwarePropertiesTest, a_device_without_volume_controls_has_no_volume) {
    m_hardware.setProperty(speakers, mute(audio::outputScope), std::uint32_t(1));

    EXPECT_TRUE(audioVolumeChannels(m_hardware, m_output).empty());
    EXPECT_EQ(audioVolume(m_hardware, m_output), std::nullopt);
    EXPECT_FALSE(isAudioVolumeSettable(m_hardware, m_output));
    // Mute is listed even where there is no volume, so a non-empty address list does not mean that
    // a volume can be read.
    EXPECT_EQ(audioVolumeAddresses(m_hardware, m_output), std::vector{mute(audio::outputScope)});
    setAudioVolume(m_hardware, m_output, 0.5);
    // Seeding with setProperty is not counted as a write, so zero shows that the set call tried
    // none.
    EXPECT_EQ(m_hardware.writeCount(), 0);
}

TEST_F(AudioHardwarePropertiesTest, unreadable_channels_are_left_out_of_the_mean) {
    // The text in channel 1 is skipped, not counted as zero, which would halve the result to 0.3.
    // Both channels are read-only, hence the false below.
    m_hardware.setProperty(speakers, channel(audio::outputScope, 1), QStringLiteral("loud"), false);
    m_hardware.setProperty(speakers, channel(audio::outputScope, 2), 0.6f, false);
    EXPECT_DOUBLE_EQ(*audioVolume(m_hardware, m_output), double(0.6f));
    EXPECT_FALSE(isAudioVolumeSettable(m_hardware, m_output));
}

struct ClampCase {
    const char* name;
    double requested;
    float written;
};

class AudioVolumeClamp : public AudioHardwarePropertiesTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(AudioVolumeClamp, writes_within_zero_to_one) {
    m_hardware.setProperty(speakers, mainVolume(), 0.5f);
    setAudioVolume(m_hardware, m_output, GetParam().requested);
    EXPECT_EQ(stored(speakers, mainVolume()), GetParam().written);
}

// A request of 1.3 is written as 1 and -0.2 as 0. The NaN case expects the 0.5 that the test
// seeds, so such a request must leave the control as it was.
INSTANTIATE_TEST_SUITE_P(Values, AudioVolumeClamp,
                         ::testing::Values(ClampCase{"Above", 1.3, 1.0f}, ClampCase{"One", 1.0, 1.0f},
                                           ClampCase{"Below", -0.2, 0.0f}, ClampCase{"Inside", 0.25, 0.25f},
                                           ClampCase{"NotANumber", std::nan(""), 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHardwarePropertiesTest, string_and_list_properties_read_in_the_global_scope) {
    m_hardware.addDevice(speakers, QStringLiteral("alsa_output.pci.analog-stereo"), QStringLiteral("Speakers"));
    m_hardware.addDevice(microphone, QStringLiteral("alsa_input.usb.mono"), QStringLiteral("Headset"));

    EXPECT_EQ(audioStringProperty(m_hardware, speakers, audio::deviceUID),
              QStringLiteral("alsa_output.pci.analog-stereo"));
    EXPECT_EQ(audioStringProperty(m_hardware, microphone, audio::name), QStringLiteral("Headset"));
    // A missing string gives nullopt, whereas the list calls below answer with an empty vector, so
    // their callers cannot tell a missing list from an empty one.
    EXPECT_EQ(audioStringProperty(m_hardware, speakers, audio::mute), std::nullopt);
    EXPECT_EQ(audioObjectListProperty(m_hardware, audio::systemObject, audio::devices),
              (std::vector<std::uint32_t>{speakers, microphone}));
    EXPECT_TRUE(audioObjectListProperty(m_hardware, speakers, audio::devices).empty());
    EXPECT_TRUE(audioObjectListProperty(m_hardware, audio::systemObject, audio::defaultOutputDevice).empty());
}

TEST_F(AudioHardwarePropertiesTest, a_listener_follows_its_property_until_cancelled) {
    m_hardware.setProperty(speakers, mainVolume(), 0.5f);
    m_hardware.setProperty(speakers, mute(audio::outputScope), std::uint32_t(0));
    // Runs off whatever the seeding queued before a listener exists, so that it cannot be counted
    // below.
    deliverNotices();

    // Channel 1 was not seeded, so there is nothing to listen to and create gives null, which
    // callers have to check.
    EXPECT_EQ(AudioHALListener::create(m_hardware, speakers, channel(audio::outputScope, 1), [] {}), nullptr);

    int volumeNotices = 0;
    auto listener = AudioHALListener::create(m_hardware, speakers, mainVolume(), [&] { ++volumeNotices; });
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->isActive());
    EXPECT_EQ(listener->object(), speakers);
    EXPECT_EQ(listener->address(), mainVolume());

    setAudioVolume(m_hardware, m_output, 0.75);
    m_hardware.writeUInt32(speakers, mute(audio::outputScope), 1); // another property: not heard
    EXPECT_EQ(volumeNotices, 0);                                   // notices arrive on a later turn
    deliverNotices();
    EXPECT_EQ(volumeNotices, 1);

    m_hardware.setProperty(speakers, mainVolume(), 0.1f); // changed by another application
    deliverNotices();
    EXPECT_EQ(volumeNotices, 2);

    listener->cancel();
    // Cancelling a second time must do no harm.
    listener->cancel();
    EXPECT_FALSE(listener->isActive());
    setAudioVolume(m_hardware, m_output, 0.3);
    deliverNotices();
    EXPECT_EQ(volumeNotices, 2);
}

TEST_F(AudioHardwarePropertiesTest, a_listener_may_end_itself_from_its_handler) {
    m_hardware.setProperty(speakers, mainVolume(), 0.5f);
    deliverNotices();
    // Declared before create because the handler captures it by reference and clears it.
    std::unique_ptr<AudioHALListener> listener;
    int notices = 0;
    listener = AudioHALListener::create(m_hardware, speakers, mainVolume(), [&] {
        ++notices;
        // This destroys the listener while its own handler is still running, so it stays the last
        // step.
        listener.reset();
    });
    setAudioVolume(m_hardware, m_output, 0.2);
    // Both writes happen before the loop runs. The first notice ends the listener, and whatever
    // the second write queued must not reach the handler, so the count stops at 1.
    setAudioVolume(m_hardware, m_output, 0.4);
    deliverNotices();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(listener, nullptr);
}

} // namespace
