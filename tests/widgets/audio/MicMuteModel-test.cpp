/*
 * Drives the microphone model over simulated audio hardware, permissions and an input tap, then
 * reads back its snapshot and what it wrote to the device. The fixture provides a default input,
 * and a test builds an attached model over it, toggles it or takes a meter lease. A toggle shows
 * in the snapshot at once, while device changes, permission answers and sound blocks are polled
 * for. Saved volumes live in the settings store and outlast a model, so the fixture clears them
 * before and after a test.
 */
#include "widgets/audio/MicMuteModel.h"

#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimAudioInputTap.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/audio/MicLevelMeter.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace quayline;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

constexpr std::uint32_t microphone = 11;
constexpr std::uint32_t headset = 13;
const platform::AudioPropertyAddress defaultInput{audio::defaultInputDevice, audio::globalScope, 0};
const platform::AudioPropertyAddress inputMute{audio::mute, audio::inputScope, 0};
const platform::AudioPropertyAddress inputVolume{audio::volumeScalar, audio::inputScope, 0};

std::vector<float> steady(float amplitude) {
    // A square wave of this amplitude has it as its RMS.
    std::vector<float> block(platform::AudioInputTap::blockFrames);
    // The sign flips from sample to sample, but 0.1 and -0.1 both square to 0.01, so the mean is
    // 0.01 and its root is 0.1.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 2 ? amplitude : -amplitude;
    return block;
}

class MicMuteTest : public ::testing::Test {
protected:
    // Everything is in place and settled before a test builds its model, so the model's first read
    // already finds the microphone as the default input. Neither a mute switch nor a volume is set
    // here: a test adds the ones it needs.
    MicMuteTest() {
        WidgetStateStoreBase::removeOrphanedKeys({});
        m_hardware.addDevice(microphone, "builtin-mic", "Studio Microphone");
        m_hardware.setDeviceKind(microphone, 0, false, true);
        m_hardware.setProperty(audio::systemObject, defaultInput, std::uint32_t(microphone));
        // With status 3 a meter lease starts the tap without a prompt. The prompt tests set 0
        // before they build their model.
        m_permissions.setMicrophoneStatus(3);
        m_desktop.settle();
    }
    ~MicMuteTest() override { WidgetStateStoreBase::removeOrphanedKeys({}); }

    // The model comes back with one attachment already held, so a test that calls attach() again
    // has two to give back.
    std::unique_ptr<MicMuteModel> makeModel() {
        auto model = std::make_unique<MicMuteModel>(m_desktop.platform());
        model->attach();
        return model;
    }
    // Reads the microphone and not the current default input. The volume must have been set as a
    // float before, since the value is dereferenced and unpacked unchecked.
    float volume() const { return std::get<float>(*m_hardware.value(microphone, inputVolume)); }
    // Polls, because a delivered block reaches the snapshot later. A missing level does not count
    // as 0: the wait goes on until there is a value.
    bool levelIs(const MicMuteModel& model, double expected) {
        return test::waitUntil([&] {
            const std::optional<double> level = model.snapshot().level;
            return level && std::abs(*level - expected) < 1e-4;
        });
    }

    // The order of these members matters: the references below point into the desktop's platform,
    // so the desktop has to be built before them and outlive them. The casts are unchecked and
    // rely on the simulated desktop handing out simulated parts.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
    platform::sim::SimAudioInputTap& m_tap =
        static_cast<platform::sim::SimAudioInputTap&>(m_desktop.platform().audioInputTap());
    platform::sim::SimPermissions& m_permissions =
        static_cast<platform::sim::SimPermissions&>(m_desktop.platform().permissions());
};

// How a device mutes, by what it can set.
struct DeviceCase {
    const char* name;
    bool settableMute;
    std::optional<float> volume; // none: no volume at all
    bool settableVolume;
    bool canToggle;
    bool mutedAfterToggle;
    // None means that nothing may be saved at all, not that the check is skipped.
    std::optional<double> savedAfterToggle;
    // None skips the check of the volume after the second toggle.
    std::optional<float> volumeAfterUnmute;
};

class MicMuteDeviceTest : public MicMuteTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(MicMuteDeviceTest, toggling_twice_mutes_and_gives_the_device_back) {
    const DeviceCase& device = GetParam();
    // The switch is present and off in every case; what varies is whether it can be set. A model
    // that looked only for its presence would fail the cases that mute by volume.
    m_hardware.setProperty(microphone, inputMute, std::uint32_t(0), device.settableMute);
    if (device.volume) m_hardware.setProperty(microphone, inputVolume, *device.volume, device.settableVolume);
    m_desktop.settle();
    auto model = makeModel();
    EXPECT_TRUE(model->snapshot().hasDevice);
    EXPECT_EQ(model->snapshot().deviceName, "Studio Microphone");
    EXPECT_EQ(model->snapshot().canToggle, device.canToggle);

    model->toggle();
    EXPECT_EQ(model->snapshot().isMuted, device.mutedAfterToggle);
    const auto& saved = model->savedVolumes();
    if (device.savedAfterToggle) {
        ASSERT_EQ(saved.count("builtin-mic"), 1u);
        EXPECT_NEAR(saved.at("builtin-mic"), *device.savedAfterToggle, 1e-6);
    } else {
        EXPECT_TRUE(saved.empty());
    }
    if (device.settableMute) {
        EXPECT_EQ(std::get<std::uint32_t>(*m_hardware.value(microphone, inputMute)), 1u);
        if (device.volume) EXPECT_FLOAT_EQ(volume(), *device.volume); // the mute switch alone
    }

    model->toggle();
    EXPECT_FALSE(model->snapshot().isMuted);
    if (device.volumeAfterUnmute) EXPECT_NEAR(volume(), *device.volumeAfterUnmute, 1e-6);
}

// A settable switch wins and leaves the volume at 0.4. Without one, 0.62 is saved, and the second
// toggle restores it. 0.008 is too low to be worth saving, so unmuting goes to 0.75 instead. With
// neither settable, both toggles leave the device live at 0.5.
INSTANTIATE_TEST_SUITE_P(Devices, MicMuteDeviceTest,
                         ::testing::Values(DeviceCase{"mute_switch", true, 0.4f, true, true, true, {}, 0.4f},
                                           DeviceCase{"volume_at_0_62", false, 0.62f, true, true, true, 0.62, 0.62f},
                                           DeviceCase{"volume_at_0_008", false, 0.008f, true, true, true, {}, 0.75f},
                                           DeviceCase{"neither", false, 0.5f, false, false, false, {}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MicMuteTest, losing_the_only_input_leaves_nothing_to_toggle) {
    // Muted first, so that the later unmuted reading can come only from the loss of the device.
    m_hardware.setProperty(microphone, inputMute, std::uint32_t(1));
    auto model = makeModel();
    EXPECT_TRUE(model->snapshot().isMuted);
    m_hardware.setProperty(audio::systemObject, defaultInput, std::uint32_t(0));
    ASSERT_TRUE(test::waitUntil([&] { return !model->snapshot().hasDevice; }));
    EXPECT_TRUE(model->snapshot().deviceName.isEmpty());
    EXPECT_FALSE(model->snapshot().isMuted);
    // The count of writes shows that a toggle without a device touches no property, which the
    // snapshot alone could not tell.
    const int writes = m_hardware.writeCount();
    model->toggle();
    EXPECT_EQ(m_hardware.writeCount(), writes);
}

TEST_F(MicMuteTest, listeners_live_while_some_view_is_attached) {
    auto model = makeModel();
    model->attach();
    const int listening = model->listenerCount();
    EXPECT_GT(listening, 1);
    model->detach();
    EXPECT_EQ(model->listenerCount(), listening);
    model->detach();
    EXPECT_EQ(model->listenerCount(), 0);
    // One detach too many must leave the count at 0. At -1, the next attach would bring it to 0
    // and not to 1.
    model->detach();
    EXPECT_EQ(model->attachments(), 0);
    // A change nobody watches is read on the next toggle.
    m_hardware.setProperty(microphone, inputMute, std::uint32_t(1));
    // The switch was turned on behind the model's back. A toggle from the stale unmuted state
    // would write 1 again; reading first makes it write 0.
    model->toggle();
    EXPECT_EQ(std::get<std::uint32_t>(*m_hardware.value(microphone, inputMute)), 0u);
}

TEST_F(MicMuteTest, a_saved_volume_survives_a_restart_by_the_device_uid) {
    QTemporaryDir folder;
    const QString path = folder.filePath("preferences.plist");
    m_hardware.setProperty(microphone, inputVolume, 0.62f);
    {
        platform::PropertyListPreferencesDomain domain("com.vovudidazov.quayline.test", path,
                                                       m_desktop.platform().scheduler());
        SettingsStore::install(&domain);
        auto model = makeModel();
        model->toggle();
        EXPECT_FLOAT_EQ(volume(), 0.0f);
        // The model goes first, then the flush brings the file up to date for the reader below,
        // and the store lets go of the domain before the domain leaves its scope.
        model.reset();
        domain.flush();
        SettingsStore::install(nullptr);
    }
    // A separate program reads the file, so the key and the format are checked without the code
    // that wrote them. The entry may be bytes, a string or a plain structure, and each is printed
    // as JSON.
    QProcess python;
    python.start("python3",
                 {"-c",
                  "import json, plistlib, sys\n"
                  "v = plistlib.load(open(sys.argv[1], 'rb'))['builtInWidget.micMute.savedInputVolumes']\n"
                  "print(v.decode() if isinstance(v, bytes) else v if isinstance(v, str) else json.dumps(v))",
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonObject saved = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_NEAR(saved.value("builtin-mic").toDouble(), 0.62, 1e-6);

    // Clearing has to come before the second domain is installed: afterwards it would drop the
    // 0.62 that the new model is meant to find.
    WidgetStateStoreBase::removeOrphanedKeys({});
    platform::PropertyListPreferencesDomain domain("com.vovudidazov.quayline.test", path,
                                                   m_desktop.platform().scheduler());
    SettingsStore::install(&domain);
    auto model = makeModel();
    // The device has no mute switch here, so the volume of 0 left by the first model is what reads
    // as muted.
    EXPECT_TRUE(model->snapshot().isMuted);
    model->toggle();
    EXPECT_NEAR(volume(), 0.62f, 1e-6);
    // Another device has no entry.
    m_hardware.addDevice(headset, "usb-headset", "Headset");
    m_hardware.setProperty(headset, inputVolume, 0.0f);
    m_hardware.setProperty(audio::systemObject, defaultInput, std::uint32_t(headset));
    ASSERT_TRUE(test::waitUntil([&] { return model->device() == headset; }));
    // The headset is at 0 with nothing saved under its UID, so it gets 0.75 and not the
    // microphone's 0.62.
    model->toggle();
    EXPECT_NEAR(std::get<float>(*m_hardware.value(headset, inputVolume)), 0.75f, 1e-6);
    model.reset();
    // The next test starts from no saved volumes.
    WidgetStateStoreBase::removeOrphanedKeys({});
    // The local domain ends with this test, so the store must point back at the fixture's domain
    // before that.
    SettingsStore::install(&m_store.domain());
}

// The scale is linear in decibels over a span of 50: an RMS of 0.1 is -20 dB, and (-20 + 55) / 50
// = 0.7. Full scale is 0 dB, above the top, and is held to 1. Silence and an empty block both give
// 0.
TEST(MicLevelMeasure, reads_decibels_between_minus_55_and_minus_5) {
    const std::vector<float> tenth = steady(0.1f);
    EXPECT_NEAR(MicLevelMeter::measure(tenth.data(), tenth.size()), 0.7, 1e-5);
    const std::vector<float> silence(4096, 0.0f);
    EXPECT_EQ(MicLevelMeter::measure(silence.data(), silence.size()), 0.0);
    const std::vector<float> full = steady(1.0f);
    EXPECT_EQ(MicLevelMeter::measure(full.data(), full.size()), 1.0);
    EXPECT_EQ(MicLevelMeter::measure(nullptr, 0), 0.0);
}

// A louder block replaces the level outright, 0.7 to 1.0. A quieter one leaves 60 percent of it:
// 1.0 falls to 0.6, then 0.6 * 0.6 = 0.36.
TEST_F(MicMuteTest, the_level_rises_at_once_and_falls_40_percent_per_block) {
    auto model = makeModel();
    model->acquireMeter();
    ASSERT_TRUE(test::waitUntil([&] { return m_tap.isRunning(); }));
    // An open meter that has heard nothing reads 0, which differs from no level at all, the state
    // after the release below.
    EXPECT_EQ(model->snapshot().level, 0.0);
    ASSERT_TRUE(m_tap.deliver(steady(0.1f)));
    EXPECT_TRUE(levelIs(*model, 0.7));
    ASSERT_TRUE(m_tap.deliver(steady(1.0f)));
    EXPECT_TRUE(levelIs(*model, 1.0));
    ASSERT_TRUE(m_tap.deliver(std::vector<float>(4096, 0.0f)));
    EXPECT_TRUE(levelIs(*model, 0.6));
    ASSERT_TRUE(m_tap.deliver(std::vector<float>(4096, 0.0f)));
    EXPECT_TRUE(levelIs(*model, 0.36));

    model->releaseMeter();
    EXPECT_EQ(model->snapshot().level, std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return !m_tap.isRunning(); }));
}

TEST_F(MicMuteTest, a_new_default_input_reopens_one_stream) {
    m_hardware.addDevice(headset, "usb-headset", "Headset");
    auto model = makeModel();
    model->acquireMeter();
    // The first stream has to be running before the default changes, or there would be nothing to
    // replace and the counts below would not hold.
    ASSERT_TRUE(test::waitUntil([&] { return m_tap.startCount() == 1; }));
    m_hardware.setProperty(audio::systemObject, defaultInput, std::uint32_t(headset));
    ASSERT_TRUE(test::waitUntil([&] { return m_tap.startCount() == 2; }));
    EXPECT_TRUE(m_tap.isRunning());
    EXPECT_EQ(m_tap.restartsOverRunning(), 1); // the running stream was stopped first
    model->releaseMeter();
}

TEST_F(MicMuteTest, one_prompt_for_two_leases_and_a_refusal_keeps_the_level_off) {
    m_permissions.setMicrophoneStatus(0);
    auto model = makeModel();
    model->acquireMeter();
    // The second lease arrives while the prompt is still unanswered and must join it.
    model->acquireMeter();
    EXPECT_EQ(m_permissions.microphonePrompts(), 1);
    m_permissions.answerMicrophonePrompt(false);
    ASSERT_TRUE(test::waitUntil([&] { return model->snapshot().permission == 2; }));
    EXPECT_EQ(model->snapshot().level, std::nullopt);
    EXPECT_EQ(m_tap.startCount(), 0);
    // Refused: the button leads to the privacy settings.
    model->requestAccess();
    EXPECT_EQ(m_permissions.openedPanes(), QStringList{"com.apple.preference.security?Privacy_Microphone"});
}

TEST_F(MicMuteTest, a_grant_while_a_lease_is_held_starts_the_meter) {
    m_permissions.setMicrophoneStatus(0);
    auto model = makeModel();
    model->acquireMeter();
    // No second acquireMeter() follows: the lease taken before the answer is enough to start the
    // tap.
    m_permissions.answerMicrophonePrompt(true);
    ASSERT_TRUE(test::waitUntil([&] { return m_tap.isRunning(); }));
    EXPECT_EQ(model->snapshot().level, 0.0);
    model->releaseMeter();
}

} // namespace
