// The program's own background sounds on a private sound server's null sink, recorded from its monitor.

#include "platform/x11/X11BackgroundSounds.h"

#include "SoundMeasures.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

using namespace quayline;
using platform::x11::X11BackgroundSounds;

// Seconds of sound for the takes that are measured. The polling loops record only 0.3 s at a time,
// so that each try is short.
constexpr double recording = 1.5;
// Past the fade-in and the stream's start.
constexpr std::size_t settled = 44100 / 2;

// Linux keeps one directory per live thread under /proc/self/task. The count takes in the whole
// process, so it means something only against a baseline from the same test.
int threadCount() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class X11BackgroundSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        // A PulseAudio client looks at PULSE_SERVER when it connects, so the variable has to be
        // set before a test turns its sounds on.
        address.emplace("PULSE_SERVER", server.address());
        server.pactl({"set-default-sink", "test_speakers"});
    }

    bool streamPlays() const {
        // The full listing is needed here: the short one leaves out the stream's properties, where
        // the application name stands.
        return server.pactl({"list", "sink-inputs"}).contains("Quayline Pro");
    }
    // The sink's sound once the stream plays.
    std::vector<float> heard() const {
        // An empty result means the stream never showed up, not silence, so the tests assert that
        // a recording is not empty.
        if (!test::waitUntil([&] { return streamPlays(); }, test::helperStartTimeout)) return {};
        return server.record("test_speakers.monitor", recording);
    }

    test::PrivateSoundServer server;
    // Empty until the server is known to run. Declared after the server, it is destroyed before
    // it.
    std::optional<test::ScopedEnvironmentVariable> address;
};

TEST_F(X11BackgroundSoundsTest, on_plays_the_selected_sound_and_off_ends_the_stream_and_its_thread) {
    X11BackgroundSounds sounds;
    EXPECT_EQ(sounds.enabled(), false);
    EXPECT_EQ(sounds.selectedSoundGroup(), 1);
    // The baseline is taken with the object already built, so a thread that its construction
    // starts counts on both sides.
    const int threadsWhileOff = threadCount();
    ASSERT_TRUE(sounds.writeSelectedSound(5));
    sounds.writeVolume(1.0);
    sounds.writeEnabled(true);
    const std::vector<float> on = heard();
    ASSERT_FALSE(on.empty());
    EXPECT_GT(test::rms(on, settled), 0.02);

    sounds.writeEnabled(false);
    EXPECT_FALSE(sounds.isPlaying());
    // The server drops the stream in its own time, so this is polled, while isPlaying() must be
    // false as soon as the call returns.
    EXPECT_TRUE(test::waitUntil([&] { return !streamPlays(); }));
    // No loop thread is left to wake up.
    EXPECT_EQ(threadCount(), threadsWhileOff);
    const std::vector<float> off = server.record("test_speakers.monitor", 0.5);
    ASSERT_FALSE(off.empty());
    EXPECT_LT(test::rms(off), 1e-4);
}

TEST_F(X11BackgroundSoundsTest, bright_and_dark_noise_differ_in_tilt_and_the_volume_scales_what_is_heard) {
    X11BackgroundSounds sounds;
    sounds.writeVolume(1.0);
    ASSERT_TRUE(sounds.writeSelectedSound(2));
    sounds.writeEnabled(true);
    const std::vector<float> bright = heard();
    ASSERT_TRUE(sounds.writeSelectedSound(3));
    // The change reaches the sink after what the server holds (a quarter second) and the fade.
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::brightness(server.record("test_speakers.monitor", 0.3)) < 0.5; }));
    // The poll ends as soon as the tilt falls below 0.5, perhaps in mid-fade. The strict bound of
    // 0.1 needs a new, longer recording with its start skipped.
    const std::vector<float> dark = server.record("test_speakers.monitor", recording);
    ASSERT_FALSE(bright.empty());
    ASSERT_FALSE(dark.empty());
    EXPECT_GT(test::brightness(bright, settled), 2.0);
    EXPECT_LT(test::brightness(dark, settled), 0.1);

    const double darkLevel = test::rms(dark, settled);
    sounds.writeVolume(0.5);
    ASSERT_TRUE(
        test::waitUntil([&] { return test::rms(server.record("test_speakers.monitor", 0.3)) < darkLevel * 0.6; }));
    const std::vector<float> quieter = server.record("test_speakers.monitor", recording);
    ASSERT_FALSE(quieter.empty());
    // The gain is the volume's square: a quarter of the level, give or take the noise of a short recording.
    const double ratio = test::rms(quieter) / darkLevel;
    // Volume 0.5 squared gives 0.25, inside the bounds. A gain that followed the volume directly
    // would give 0.5 and fail the upper one.
    EXPECT_GT(ratio, 0.15);
    EXPECT_LT(ratio, 0.4);
}

TEST(X11BackgroundSounds, without_a_sound_server_turning_on_plays_nothing_and_waits_for_nothing) {
    QTemporaryDir folder;
    test::ScopedEnvironmentVariable server("PULSE_SERVER", ("unix:" + folder.filePath("missing")).toUtf8());
    const auto started = std::chrono::steady_clock::now();
    {
        X11BackgroundSounds sounds;
        EXPECT_FALSE(sounds.writeSelectedSound(0));
        EXPECT_FALSE(sounds.writeSelectedSound(10));
        sounds.writeEnabled(true);
        // enabled() gives back the setting asked for, even though no server can play it.
        EXPECT_EQ(sounds.enabled(), true);
        sounds.writeEnabled(false);
        // Left on when the scope closes, so that the destructor's time counts towards the two
        // seconds as well.
        sounds.writeEnabled(true);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

} // namespace
