// Memo playback through the audio module on a private sound server that stalls (stopped, as a hung daemon is) or
// goes away: the main thread goes on answering while Qt Multimedia's client waits for the server.

#include "platform/x11/X11AudioPlayer.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::x11::X11AudioPlayer;

// One second of a 440 Hz sine, 16-bit mono PCM at 44.1 kHz.
bool writeTone(const QString& path) {
    constexpr int rate = 44100;
    constexpr int frames = rate;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const auto tag = [&](const char* four) { out.writeRawData(four, 4); };
    tag("RIFF");
    out << quint32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    tag("data");
    out << quint32(frames * 2);
    for (int i = 0; i < frames; ++i)
        out << qint16(std::lround(8000 * std::sin(2 * M_PI * 440 * i / rate)));
    return out.status() == QDataStream::Ok;
}

// The longest the main thread went without running a 10 ms timer over `span`.
std::chrono::milliseconds longestStall(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
    return std::chrono::milliseconds(std::max(longest, clock.elapsed() - last));
}

enum class ServerState { stalledBeforeTheFirstFile, stalledAfterAFile, goneAfterAFile };

struct ServerCase {
    const char* name;
    ServerState state;
};

class X11AudioPlayerServer : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override {
        if (!server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        address.emplace("PULSE_SERVER", server.address());
        server.pactl({"set-default-sink", "test_speakers"});
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(writeTone(tone()));
    }
    void TearDown() override { resume(); }
    // A stopped daemon neither answers nor ends: it goes on before the player and the server are let go.
    void resume() {
        if (stopped) ::kill(pid_t(server.processId()), SIGCONT);
        stopped = false;
    }
    QString tone() const { return folder.filePath(QStringLiteral("tone.wav")); }
    bool streamPlays() const { return server.pactl({"list", "short", "sink-inputs"}).contains("protocol-native"); }
    void stall() {
        ASSERT_EQ(::kill(pid_t(server.processId()), SIGSTOP), 0);
        stopped = true;
    }

    test::PrivateSoundServer server;
    std::optional<test::ScopedEnvironmentVariable> address;
    QTemporaryDir folder;
    bool stopped = false;
};

TEST_P(X11AudioPlayerServer, the_main_thread_keeps_answering_while_the_player_waits_for_the_server) {
    X11AudioPlayer player;
    int finished = 0;
    QObject::connect(&player, &platform::AudioPlayer::finished, [&] { ++finished; });
    if (GetParam().state != ServerState::stalledBeforeTheFirstFile) {
        ASSERT_TRUE(player.play(tone()));
        ASSERT_TRUE(test::waitUntil([&] { return streamPlays(); })) << "the tone never reached the server";
        ASSERT_TRUE(test::waitUntil([&] { return finished == 1; })) << "the tone did not play to its end";
    }
    if (GetParam().state == ServerState::goneAfterAFile)
        server.stop();
    else
        ASSERT_NO_FATAL_FAILURE(stall());

    QElapsedTimer call;
    call.start();
    EXPECT_TRUE(player.play(tone())) << "a readable file is taken";
    // Bounds far above a busy machine's hiccups and far below the server's 30 s reply time-out.
    EXPECT_LT(call.elapsed(), 1000) << "play() waited for the server";
    EXPECT_TRUE(player.isPlaying());
    // Qt's client connects again 3 s after it lost the server: the span covers that too.
    EXPECT_LT(longestStall(5s), 1s);
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_LT(longestStall(500ms), 1s);
    resume();
}

INSTANTIATE_TEST_SUITE_P(Servers, X11AudioPlayerServer,
                         ::testing::Values(ServerCase{"StalledBeforeTheFirstFile", ServerState::stalledBeforeTheFirstFile},
                                           ServerCase{"StalledAfterAFile", ServerState::stalledAfterAFile},
                                           ServerCase{"GoneAfterAFile", ServerState::goneAfterAFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(X11AudioPlayer, a_file_that_cannot_be_read_is_refused_at_once) {
    X11AudioPlayer player;
    EXPECT_FALSE(player.play(QStringLiteral("/nonexistent/memo.m4a")));
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
