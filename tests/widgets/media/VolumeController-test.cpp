/*
 * Drives a volume controller over simulated audio hardware in both directions: property changes on
 * the default output must reach the controller, and its setters must reach the device. The fixture
 * sets up two devices, makes the first the default and gives only that one a mute property.
 * Changes made on the hardware need a settle before the controller shows them, while changes made
 * through the controller can be read at once. Tables cover clamping, scroll steps and symbol
 * thresholds, and the end of the scroll state is timed on the simulated desktop's clock.
 */
#include "widgets/media/VolumeController.h"

#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::sim::SimAudioHardware;
namespace audio = platform::audio;

// Device ids must differ from 0, which as the default output means that there is no device.
constexpr std::uint32_t speakers = 10;
constexpr std::uint32_t phones = 11;
const platform::AudioPropertyAddress mainVolume{audio::virtualMainVolume, audio::outputScope, 0};
const platform::AudioPropertyAddress mute{audio::mute, audio::outputScope, 0};
// Unlike the two addresses above, this one is set on the system object, not on a device.
const platform::AudioPropertyAddress defaultOutput{audio::defaultOutputDevice, audio::globalScope, 0};

class VolumeControllerTest : public ::testing::Test {
protected:
    VolumeControllerTest() {
        m_hardware.addDevice(speakers, "speakers", "Speakers");
        m_hardware.setProperty(speakers, mainVolume, 0.5f);
        m_hardware.setProperty(speakers, mute, std::uint32_t(0));
        m_hardware.addDevice(phones, "phones", "Phones");
        // No mute property is set for the phones, which the switch of devices in the first test
        // depends on.
        m_hardware.setProperty(phones, mainVolume, 0.25f);
        m_hardware.setProperty(audio::systemObject, defaultOutput,
                               std::uint32_t(speakers));
        m_desktop.settle();
    }

    // Reads the device's own level, not the controller's copy. The device must have a volume
    // property holding a float.
    float stored(std::uint32_t device) const { return std::get<float>(*m_hardware.value(device, mainVolume)); }
    // Hardware and settings that a test wants in place at the start must be set before this call.
    // The settle lets the controller take in the device's state.
    std::unique_ptr<VolumeController> make() {
        auto controller = std::make_unique<VolumeController>(m_desktop.platform());
        m_desktop.settle();
        return controller;
    }

    // Declared first so that the temporary settings exist before the desktop and are destroyed
    // after it.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Refers into m_desktop and so must be declared after it.
    SimAudioHardware& m_hardware = static_cast<SimAudioHardware&>(m_desktop.platform().audioHardware());
};

TEST_F(VolumeControllerTest, mirrors_the_default_output_and_follows_outside_changes) {
    auto controller = make();
    EXPECT_EQ(controller->currentDeviceID(), speakers);
    EXPECT_EQ(controller->volume(), 0.5f);
    EXPECT_FALSE(controller->isMuted());

    // Made after the controller has settled, so the first reading of 0.5 is not counted. The mute
    // change below must not add a volume signal either.
    QSignalSpy volumeChanges(controller.get(), &VolumeController::volumeChanged);
    m_hardware.setProperty(speakers, mainVolume, 0.8f);
    m_hardware.setProperty(speakers, mute, std::uint32_t(1));
    m_desktop.settle();
    EXPECT_EQ(controller->volume(), 0.8f);
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(controller->volumeSymbolName(), QStringLiteral("speaker.slash.fill"));
    EXPECT_EQ(volumeChanges.size(), 1);

    // The phones have no mute switch: the mute state stays and no mute listener is installed.
    m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(phones));
    m_desktop.settle();
    EXPECT_EQ(controller->currentDeviceID(), phones);
    EXPECT_EQ(controller->volume(), 0.25f);
    EXPECT_TRUE(controller->isMuted());
    EXPECT_TRUE(controller->hasVolumeListener());
    EXPECT_FALSE(controller->hasMuteListener());

    // The old device no longer moves the controller.
    m_hardware.setProperty(speakers, mainVolume, 0.1f);
    m_desktop.settle();
    EXPECT_EQ(controller->volume(), 0.25f);
}

TEST_F(VolumeControllerTest, writes_the_volume_and_the_mute_state_to_the_device) {
    auto controller = make();
    // There is no settle before the checks: the device and the controller both hold the new level
    // when the call returns.
    controller->setVolume(0.3f);
    EXPECT_EQ(stored(speakers), 0.3f);
    EXPECT_EQ(controller->volume(), 0.3f);
    controller->toggleMute();
    EXPECT_EQ(std::get<std::uint32_t>(*m_hardware.value(speakers, mute)), 1u);
    EXPECT_TRUE(controller->isMuted());
}

// PrintTo lets a failed case show the requested level instead of the raw bytes of the struct.
struct ClampCase {
    float requested;
    float written;
    friend void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.requested; }
};

class VolumeControllerClamp : public VolumeControllerTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(VolumeControllerClamp, keeps_the_level_within_zero_to_one) {
    auto controller = make();
    controller->setVolume(GetParam().requested);
    EXPECT_EQ(stored(speakers), GetParam().written);
    EXPECT_EQ(controller->volume(), GetParam().written);
}

// Levels beyond an end stop at that end, so 1.3 is written as 1.0 and -0.2 as 0.0. Not-a-number
// compares false with both bounds, so its result is pinned separately: 1.0.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeControllerClamp,
                         ::testing::Values(ClampCase{1.3f, 1.0f}, ClampCase{-0.2f, 0.0f}, ClampCase{0.4f, 0.4f},
                                           ClampCase{std::nanf(""), 1.0f}));

TEST_F(VolumeControllerTest, without_a_default_output_only_the_observed_state_changes) {
    m_hardware.setProperty(audio::systemObject, defaultOutput, std::uint32_t(0));
    m_desktop.settle();
    auto controller = make();
    EXPECT_EQ(controller->currentDeviceID(), 0u);
    EXPECT_EQ(controller->volume(), 0.0f);
    EXPECT_FALSE(controller->hasVolumeListener());
    controller->setVolume(0.7f);
    controller->toggleMute();
    // With no device to write to, the setters still change what the controller reports, and the
    // speakers, no longer the default, keep their 0.5.
    EXPECT_EQ(controller->volume(), 0.7f);
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(stored(speakers), 0.5f);
}

struct ScrollCase {
    const char* name;
    bool precise;
    double delta;
    double sensitivity;
    float startVolume;
    bool startMuted;
    // States both what handleScroll returns and whether the scroll state is shown afterwards.
    bool acts;
    float volume;
    bool muted;
};

class VolumeControllerScroll : public VolumeControllerTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(VolumeControllerScroll, steps_the_volume) {
    const ScrollCase& c = GetParam();
    // Sensitivity and starting levels are stored before make(), so the controller starts from
    // them.
    SettingsStore::write(SettingsKeys::volumeScrollSensitivity(), c.sensitivity);
    m_hardware.setProperty(speakers, mainVolume, c.startVolume);
    m_hardware.setProperty(speakers, mute, std::uint32_t(c.startMuted ? 1 : 0));
    auto controller = make();
    EXPECT_EQ(controller->handleScroll(c.precise, c.delta), c.acts);
    EXPECT_NEAR(controller->volume(), c.volume, 1e-6);
    EXPECT_EQ(controller->isMuted(), c.muted);
    EXPECT_EQ(controller->isScrollActive(), c.acts);
}

// A notch moves the level by 0.03 times the sensitivity whatever the direction: at sensitivity 2,
// 0.5 - 0.06 = 0.44. A precise delta of 1 moves it by 0.005, and one of 0.1 is too small to act. A
// notch of 0 counts as down, giving 0.47. Scrolling up also unmutes, scrolling down leaves the
// mute alone, and 0.99 + 0.03 stops at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeControllerScroll,
    ::testing::Values(ScrollCase{"TinyPreciseIgnored", true, 0.1, 1, 0.5f, false, false, 0.5f, false},
                      ScrollCase{"PreciseStep", true, 1, 1, 0.5f, false, true, 0.505f, false},
                      ScrollCase{"NotchDownDoubled", false, -1, 2, 0.5f, false, true, 0.44f, false},
                      ScrollCase{"ZeroDeltaIsDown", false, 0, 1, 0.5f, false, true, 0.47f, false},
                      ScrollCase{"UpUnmutes", false, 1, 1, 0.5f, true, true, 0.53f, false},
                      ScrollCase{"DownStaysMuted", false, -1, 1, 0.5f, true, true, 0.47f, true},
                      ScrollCase{"StopsAtOne", false, 1, 1, 0.99f, false, true, 1.0f, false},
                      ScrollCase{"StopsAtZero", false, -1, 1, 0.01f, false, true, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VolumeControllerTest, the_scroll_state_lasts_until_a_second_and_a_half_after_the_last_step) {
    auto controller = make();
    QSignalSpy changes(controller.get(), &VolumeController::isScrollActiveChanged);
    controller->endScroll(); // nothing shown: nothing changes
    EXPECT_EQ(changes.size(), 0);

    ASSERT_TRUE(controller->handleScroll(false, 1));
    m_desktop.advance(1s);
    // The second step restarts the wait. The state is still shown 2.4 s after the first step, as
    // only 1.4 s have passed since this one, and is gone at 1.6 s. The step sends no signal of its
    // own, so there are two: on and off.
    ASSERT_TRUE(controller->handleScroll(false, 1));
    m_desktop.advance(1400ms);
    EXPECT_TRUE(controller->isScrollActive());
    m_desktop.advance(200ms);
    EXPECT_FALSE(controller->isScrollActive());
    EXPECT_EQ(changes.size(), 2);

    ASSERT_TRUE(controller->handleScroll(false, 1));
    controller->endScroll();
    EXPECT_FALSE(controller->isScrollActive());
    // Ending early must also drop the pending timeout. Otherwise a further change could follow
    // here; the count is 2 + 2 = 4.
    m_desktop.advance(2s);
    EXPECT_EQ(changes.size(), 4);
}

struct SymbolCase {
    float volume;
    bool muted;
    const char* symbol;
    friend void PrintTo(const SymbolCase& c, std::ostream* out) { *out << c.volume << (c.muted ? " muted" : ""); }
};

class VolumeSymbolName : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(VolumeSymbolName, follows_mute_and_level) {
    EXPECT_EQ(VolumeController::volumeSymbolName(GetParam().volume, GetParam().muted),
              QString::fromUtf8(GetParam().symbol));
}

// The pairs sit on either side of the thresholds: 0.005 is the first level with a wave, 0.34 the
// first with two, and 0.67 already has three. Below 0.005 the slash shows even when not muted, and
// mute wins over a full level.
INSTANTIATE_TEST_SUITE_P(Cases, VolumeSymbolName,
                         ::testing::Values(SymbolCase{0.004f, false, "speaker.slash.fill"},
                                           SymbolCase{0.005f, false, "speaker.wave.1.fill"},
                                           SymbolCase{0.3399f, false, "speaker.wave.1.fill"},
                                           SymbolCase{0.34f, false, "speaker.wave.2.fill"},
                                           SymbolCase{0.67f, false, "speaker.wave.3.fill"},
                                           SymbolCase{1.0f, true, "speaker.slash.fill"}));

} // namespace
