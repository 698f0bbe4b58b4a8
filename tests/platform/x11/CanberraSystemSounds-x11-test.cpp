#include "platform/x11/CanberraSystemSounds.h"
#include "platform/x11/TimerScheduler.h"

#include "SoundMeasures.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// The countdown's "Glass" played on a null sink, and the desktop's bell that stands in for it when the sound
// server can't play it: the sink's monitor hears each.
class SystemSoundsHeardTest : public test::X11Test {
protected:
    void SetUp() override {
        test::X11Test::SetUp();
        if (!server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        server.pactl({"set-default-sink", "test_speakers"});
    }

    // What the sink plays over the seconds after `play`, which runs once the recording has started.
    std::vector<float> heardAfter(const std::function<void()>& play) {
        auto recording = std::async(std::launch::async, [this] { return server.record("test_speakers.monitor", 3); });
        const bool started = test::waitUntil(
            [&] { return !server.pactl({"list", "short", "source-outputs"}).isEmpty(); }, test::helperStartTimeout);
        EXPECT_TRUE(started) << "the recording never started";
        play();
        EXPECT_TRUE(test::waitUntil([&] { return recording.wait_for(0s) == std::future_status::ready; }, 30s));
        return recording.get();
    }

    static QStringList modules() {
        QStringList all = test::PrivateSoundServer::defaultModules();
        // The desktop's own bell: the X server's bell events played as a sample of the server's.
        all << QStringLiteral("module-x11-bell display=%1 sample=bell").arg(QString::fromUtf8(qgetenv("DISPLAY")));
        return all;
    }

    test::PrivateSoundServer server{modules()};
    platform::x11::TimerScheduler scheduler;
};

TEST_F(SystemSoundsHeardTest, glass_plays_the_sound_themes_complete_on_the_sink) {
    const test::ScopedEnvironmentVariable address("PULSE_SERVER", server.address());
    platform::x11::CanberraSystemSounds sounds(scheduler);
    const std::vector<float> heard = heardAfter([&] { sounds.playOrBeep(QStringLiteral("Glass")); });
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(test::rms(heard), 0.005);
}

TEST_F(SystemSoundsHeardTest, without_a_sound_server_for_us_the_bell_rings_on_the_desktop) {
    server.pactl({"upload-sample", "/usr/share/sounds/freedesktop/stereo/bell.oga", "bell"});
    ASSERT_TRUE(server.pactl({"list", "short", "samples"}).contains("bell"));
    // Our own sounds find no server; the desktop's bell still reaches its own.
    const test::ScopedEnvironmentVariable address("PULSE_SERVER", "unix:/nonexistent/quayline-no-server");
    platform::x11::CanberraSystemSounds sounds(scheduler);
    const std::vector<float> heard = heardAfter([&] { sounds.playOrBeep(QStringLiteral("Glass")); });
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(test::rms(heard), 0.005);
}

} // namespace
