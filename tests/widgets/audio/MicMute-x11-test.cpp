#include "widgets/audio/MicMuteModel.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

#include <sys/stat.h>

namespace {

using namespace quayline;

// A private sound server with a null source and a stereo pipe source whose first channel carries a steady square
// wave of RMS 0.1 (-20 dBFS) and whose second is silent (a mix of the two would read 6 dB lower), and the x11
// platform over it.
class MicMuteX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        m_address.emplace("PULSE_SERVER", m_server.address());
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        WidgetStateStoreBase::removeOrphanedKeys({});
        // The server makes the pipe once its module loads, which can be after its socket answers: opened before
        // that, the writer would make a plain file in its place and the module would fail.
        const QString fifo = m_fifo.filePath("mic");
        ASSERT_TRUE(test::waitUntil([&] {
            struct stat info {};
            return ::stat(QFile::encodeName(fifo).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
        }, test::helperStartTimeout)) << "the pipe source made no pipe";
        // The writer blocks on the pipe until the source reads it, block by block.
        m_writer.start("python3", {"-c",
                                   "import struct, sys\n"
                                   "block = struct.pack('<4f', 0.1, 0.0, -0.1, 0.0) * 1024\n"
                                   "out = open(sys.argv[1], 'wb', buffering=0)\n"
                                   "while True: out.write(block)\n",
                                   fifo});
        ASSERT_TRUE(m_writer.waitForStarted());
        m_server.pactl({"set-default-source", "pipe_mic"});
    }
    void TearDown() override {
        m_model.reset();
        WidgetStateStoreBase::removeOrphanedKeys({});
        X11PlatformTest::TearDown();
        m_writer.kill();
        m_writer.waitForFinished();
    }
    static QStringList modules(const QTemporaryDir& folder) {
        return test::PrivateSoundServer::defaultModules()
               << "module-pipe-source source_name=pipe_mic file=" + folder.filePath("mic") +
                      " format=float32le rate=44100 channels=2";
    }
    QString sourceOutputs() const { return m_server.pactl({"list", "short", "source-outputs"}); }
    bool levelNear(double expected) {
        return test::waitUntil(
            [&] {
                const std::optional<double> level = m_model->snapshot().level;
                return level && std::abs(*level - expected) < 0.02;
            },
            test::helperStartTimeout);
    }

    test::TemporarySettingsStore m_store;
    QTemporaryDir m_fifo;
    test::PrivateSoundServer m_server{modules(m_fifo)};
    std::optional<test::ScopedEnvironmentVariable> m_address;
    QProcess m_writer;
    std::unique_ptr<MicMuteModel> m_model;
};

TEST_F(MicMuteX11Test, mutes_the_default_source_through_its_mute_switch) {
    m_model = std::make_unique<MicMuteModel>(*m_platform);
    m_model->attach();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->snapshot().canToggle && m_model->deviceUID() == "pipe_mic"; },
                                test::helperStartTimeout));
    m_model->toggle();
    ASSERT_TRUE(test::waitUntil([&] { return m_server.pactl({"get-source-mute", "pipe_mic"}) == "Mute: yes"; }));
    EXPECT_TRUE(test::waitUntil([&] { return m_model->snapshot().isMuted; }));
    EXPECT_TRUE(m_model->savedVolumes().empty());
}

TEST_F(MicMuteX11Test, meters_the_default_source_follows_a_new_default_and_closes_when_released) {
    m_model = std::make_unique<MicMuteModel>(*m_platform);
    m_model->attach();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->deviceUID() == "pipe_mic"; }, test::helperStartTimeout));
    EXPECT_TRUE(sourceOutputs().isEmpty()) << "nobody asked for a level yet";
    m_model->acquireMeter();
    EXPECT_TRUE(levelNear(0.7));
    EXPECT_EQ(sourceOutputs().count('\n'), 0) << sourceOutputs().toStdString();

    // The null source is silent: once the stream is on it, the level falls to 0.
    m_server.pactl({"set-default-source", "test_microphone"});
    ASSERT_TRUE(test::waitUntil([&] { return m_model->deviceUID() == "test_microphone"; }, test::helperStartTimeout));
    EXPECT_TRUE(levelNear(0.0));
    EXPECT_EQ(sourceOutputs().count('\n'), 0) << "one stream only: " << sourceOutputs().toStdString();

    m_model->releaseMeter();
    EXPECT_TRUE(test::waitUntil([&] { return sourceOutputs().isEmpty(); }));
}

} // namespace
