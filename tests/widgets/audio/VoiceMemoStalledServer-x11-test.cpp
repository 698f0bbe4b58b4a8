// The memo recorder against sound servers that never answer: the dock keeps turning, quitting stays bounded, and
// no broken or hidden file is left. A program of its own: Qt Multimedia's sound engine, once a memo has played,
// reconnects to a server that has gone on the main thread, and would block these tests against a server that
// never answers.

#include "widgets/audio/VoiceMemoModel.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// Counts the main thread's turns while it lives: a call that blocks the thread stops the count.
class Heartbeat {
public:
    Heartbeat() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_beats; });
        m_timer.start(20);
    }
    // Whether `beats` more turns come within a generous bound.
    bool beats(int beats) {
        const int target = m_beats + beats;
        return test::waitUntil([&] { return m_beats >= target; }, 10s);
    }

private:
    QTimer m_timer;
    int m_beats = 0;
};

int fileMode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A sine on a private sound server, which pauses (SIGSTOP) or loses its input while a memo records.
class VoiceMemoFailingServerX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        m_address.emplace("PULSE_SERVER", m_server.address());
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_server.pactl({"set-default-source", "tone.monitor"});
        m_model = std::make_unique<VoiceMemoModel>(*m_platform);
    }
    void TearDown() override {
        m_model.reset();
        X11PlatformTest::TearDown();
    }

    test::PrivateSoundServer m_server{{test::PrivateSoundServer::defaultModules().front(),
                                       "module-null-sink sink_name=tone", "module-sine sink=tone frequency=440"}};
    std::optional<test::ScopedEnvironmentVariable> m_address;
    std::unique_ptr<VoiceMemoModel> m_model;
};

TEST_F(VoiceMemoFailingServerX11Test,
       quitting_while_the_server_is_paused_ends_within_the_bound_and_leaves_no_broken_memo) {
    m_model->toggleRecording();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->elapsed() >= 0.5; }, 10s));
    ASSERT_EQ(::kill(pid_t(m_server.processId()), SIGSTOP), 0);
    QElapsedTimer quitting;
    quitting.start();
    m_model->finishForQuit();
    const qint64 took = quitting.elapsed();
    // A server that has ended reads as pid 0, which kill() takes for every process of the test run.
    if (const qint64 server = m_server.processId(); server > 0) ::kill(pid_t(server), SIGCONT);
    EXPECT_LT(took, (VoiceMemoModel::quitWait + 4s).count());
    // Whether the end still got through depends on where the server stopped: a memo that plays, or a failure and
    // no file; never one that would not play, nor anything hidden.
    const QStringList files = filesIn(m_model->memosFolder());
    const QStringList memos = QDir(m_model->memosFolder()).entryList({"Memo *.m4a"}, QDir::Files);
    EXPECT_EQ(files, memos) << files.join(' ').toStdString();
    for (const QString& memo : memos)
        EXPECT_TRUE(VoiceMemoFiles::isIndexed(m_model->memosFolder() + '/' + memo)) << memo.toStdString();
    EXPECT_EQ(m_model->failed(), memos.isEmpty());
}

TEST_F(VoiceMemoFailingServerX11Test, an_input_that_goes_away_ends_the_recording_and_keeps_no_broken_memo) {
    m_model->toggleRecording();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->elapsed() >= 0.5; }, 10s));
    m_server.pactl({"unload-module", "module-null-sink"});
    EXPECT_TRUE(test::waitUntil([&] { return !m_model->isRecording(); }, 20s)) << "it ended by itself";
    // The muxer may still have written its index as the input went: a memo that plays, or a failure and no file;
    // never one that would not play, nor anything hidden.
    const QStringList files = filesIn(m_model->memosFolder());
    const QStringList memos = QDir(m_model->memosFolder()).entryList({"Memo *.m4a"}, QDir::Files);
    EXPECT_EQ(files, memos) << files.join(' ').toStdString();
    for (const QString& memo : memos)
        EXPECT_TRUE(VoiceMemoFiles::isIndexed(m_model->memosFolder() + '/' + memo)) << memo.toStdString();
    EXPECT_EQ(m_model->failed(), memos.isEmpty());
}

// A sound server that is missing, or that takes the connection and never answers it.
class VoiceMemoUnansweredX11Test : public test::X11PlatformTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QByteArray socketPath = QFile::encodeName(m_folder.filePath("native"));
        if (listening()) {
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(m_socket, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(std::size_t(socketPath.size()), sizeof(address.sun_path));
            std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
            ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            // Never accepted: the kernel completes the connection, and nothing ever replies.
            ASSERT_EQ(::listen(m_socket, 16), 0);
        }
        m_address.emplace("PULSE_SERVER", "unix:" + socketPath);
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_model = std::make_unique<VoiceMemoModel>(*m_platform);
    }
    void TearDown() override {
        m_model.reset();
        X11PlatformTest::TearDown();
        if (m_socket >= 0) ::close(m_socket);
    }
    static bool listening() { return GetParam(); }

    QTemporaryDir m_folder;
    int m_socket = -1;
    std::optional<test::ScopedEnvironmentVariable> m_address;
    std::unique_ptr<VoiceMemoModel> m_model;
};

TEST_P(VoiceMemoUnansweredX11Test, a_start_never_freezes_the_dock_and_leaves_nothing_behind) {
    Heartbeat heartbeat;
    QElapsedTimer clicked;
    clicked.start();
    m_model->toggleRecording();
    EXPECT_LT(clicked.elapsed(), 3000) << "the click waited for the server";
    EXPECT_TRUE(heartbeat.beats(25)) << "the main thread stopped turning";
    if (!listening()) EXPECT_TRUE(test::waitUntil([&] { return !m_model->isRecording(); }, 10s));

    QElapsedTimer quitting;
    quitting.start();
    m_model->finishForQuit();
    EXPECT_LT(quitting.elapsed(), (VoiceMemoModel::quitWait + 4s).count());
    EXPECT_FALSE(m_model->isRecording());
    EXPECT_TRUE(m_model->failed());
    EXPECT_TRUE(filesIn(m_model->memosFolder()).isEmpty()) << filesIn(m_model->memosFolder()).join(' ').toStdString();
    EXPECT_EQ(fileMode(m_model->memosFolder()), 0700);
}

INSTANTIATE_TEST_SUITE_P(Servers, VoiceMemoUnansweredX11Test, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "silent" : "missing"; });

} // namespace
