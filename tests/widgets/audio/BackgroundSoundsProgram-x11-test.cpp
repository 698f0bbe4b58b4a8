// The quayline program with a background sounds tile on its bar, over a private sound server: a click turns the
// sounds on (the program's own stream plays on the default sink), another turns them off (the stream ends), and
// quitting while they play ends the program cleanly.

#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <optional>

namespace quayline {
namespace {

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class BackgroundSoundsProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_server.pactl({"set-default-sink", "test_speakers"});
    }
    bool streamPlays() const { return m_server.pactl({"list", "sink-inputs"}).contains("Background sounds"); }

    test::PrivateSoundServer m_server;
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(BackgroundSoundsProgramX11Test, a_click_on_the_tile_plays_the_sounds_and_another_stops_them) {
    m_address.emplace("PULSE_SERVER", m_server.address());
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"backgroundSounds\"]}']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen));
    // Off at start: nothing plays, nothing is connected.
    EXPECT_FALSE(streamPlays());
    const QPoint firstTile = test::firstItemCentre(*bar);
    const auto click = [&] {
        return session().run(
            "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"});
    };
    ASSERT_TRUE(click());
    ASSERT_TRUE(test::waitUntil([&] { return streamPlays(); }, test::helperStartTimeout));
    // Heard on the sink, at the default half volume, once the fade-in is over.
    ASSERT_TRUE(test::waitUntil([&] { return rms(m_server.record("test_speakers.monitor", 0.5)) > 0.01; }));

    ASSERT_TRUE(click());
    EXPECT_TRUE(test::waitUntil([&] { return !streamPlays(); }));
    EXPECT_LT(rms(m_server.record("test_speakers.monitor", 0.5)), 1e-4);

    // On again, then the program quits: it ends cleanly and its stream goes with it.
    ASSERT_TRUE(click());
    ASSERT_TRUE(test::waitUntil([&] { return streamPlays(); }, test::helperStartTimeout));
    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(10000));
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return !streamPlays(); }));
}

} // namespace
} // namespace quayline
