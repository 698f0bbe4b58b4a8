#include "widgets/audio/VoiceMemoModel.h"

#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <glib.h>

#include <sys/stat.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

// GLib reads the user's data folder once per process, so GIO's trash is where the first test's XDG_DATA_HOME
// pointed, long gone by the time a later test deletes. This folder is read first and lives as long as the process.
class GLibDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", QFile::encodeName(m_folder.path()));
        ::g_get_user_data_dir();
    }
    static QString trash() { return QFile::decodeName(::g_get_user_data_dir()) + QStringLiteral("/Trash"); }

private:
    QTemporaryDir m_folder;
};
const auto* const glibDataFolder = ::testing::AddGlobalTestEnvironment(new GLibDataFolder);

// The channel count and sample rate of the first AAC track: the 'mp4a' sample entry's fields.
std::pair<int, int> aacChannelsAndRate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {0, 0};
    const QByteArray data = file.readAll();
    const qsizetype entry = data.indexOf("mp4a");
    if (entry < 4 || entry + 4 + 28 > data.size()) return {0, 0};
    const auto field = [&](qsizetype offset) {
        return int(quint8(data[entry + 4 + offset])) << 8 | int(quint8(data[entry + 4 + offset + 1]));
    };
    // Six reserved bytes, the data reference, eight reserved; then channels, sample size, two reserved, the rate.
    return {field(16), field(24)};
}

// Recordings of a 440 Hz sine on a private sound server, through the x11 platform's recorder and player. The sine
// plays into a null sink whose monitor is the default source: the server's own sine source holds a second of
// latency, which the recorder drops when it stops.
class VoiceMemoX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        m_address.emplace("PULSE_SERVER", m_server.address());
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_server.pactl({"set-default-source", "tone.monitor"});
        m_server.pactl({"set-default-sink", "test_speakers"});
        m_model = std::make_unique<VoiceMemoModel>(*m_platform);
    }
    void TearDown() override {
        m_model.reset();
        X11PlatformTest::TearDown();
    }
    static QStringList modules() {
        // No source of its own, so the default input is the monitor.
        return {test::PrivateSoundServer::defaultModules().front(), "module-null-sink sink_name=tone",
                "module-sine sink=tone frequency=440"};
    }
    // Records until the model has counted `seconds`.
    void record(double seconds) {
        m_model->toggleRecording();
        ASSERT_TRUE(m_model->isRecording());
        ASSERT_TRUE(test::waitUntil([&] { return m_model->elapsed() >= seconds; }, 10s));
        m_model->toggleRecording();
    }
    bool memosListed(std::size_t count) {
        return test::waitUntil([&] { return m_model->memos().size() == count && !m_model->isReloading(); }, 20s);
    }
    static int mode(const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    test::PrivateSoundServer m_server{modules()};
    std::optional<test::ScopedEnvironmentVariable> m_address;
    std::unique_ptr<VoiceMemoModel> m_model;
};

TEST_F(VoiceMemoX11Test, two_seconds_give_a_private_memo_of_two_seconds_that_plays_to_its_end) {
    record(2);
    ASSERT_TRUE(memosListed(1));
    const VoiceMemo memo = m_model->memos().front();
    const QString name = QFileInfo(memo.url.toLocalFile()).fileName();
    EXPECT_TRUE(QRegularExpression(R"(^Memo \d{4}-\d\d-\d\d at \d\d\.\d\d\.\d\d\.m4a$)").match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(mode(memo.url.toLocalFile()), 0600);
    EXPECT_EQ(mode(m_model->memosFolder()), 0700);
    EXPECT_NEAR(memo.duration, 2.0, 0.5);
    EXPECT_EQ(aacChannelsAndRate(memo.url.toLocalFile()), std::make_pair(1, 44100)) << "AAC mono at 44.1 kHz";
    // Nothing but the memo is left in the folder.
    EXPECT_EQ(QDir(m_model->memosFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QElapsedTimer playing;
    playing.start();
    m_model->togglePlayback(memo.url);
    ASSERT_EQ(m_model->playingURL(), memo.url);
    ASSERT_TRUE(test::waitUntil([&] { return !m_model->playingURL(); }, 15s));
    EXPECT_GE(playing.elapsed(), 1500) << "it ended before it had played";
}

// The sine's monitor hands its sound over a second late: neither what it heard before the button showed recording
// nor what it still holds at the stop is lost or added, and the memo lasts as long as it showed recording.
TEST_F(VoiceMemoX11Test, the_memo_lasts_from_when_recording_showed_until_the_stop) {
    QElapsedTimer sinceShown;
    QObject::connect(m_model.get(), &VoiceMemoModel::changed, [&] {
        if (m_model->snapshot().isRecording && !sinceShown.isValid()) sinceShown.start();
    });
    m_model->toggleRecording();
    ASSERT_TRUE(test::waitUntil([&] { return sinceShown.isValid(); }, 20s));
    // The user speaks for three seconds.
    ASSERT_FALSE(test::waitUntil([&] { return !m_model->isRecording(); }, 3s)) << "it ended by itself";
    m_model->toggleRecording();
    const double recorded = double(sinceShown.elapsed()) / 1000.0;
    ASSERT_TRUE(memosListed(1));
    EXPECT_NEAR(m_model->memos().front().duration, recorded, 0.2);
}

TEST_F(VoiceMemoX11Test, one_more_in_the_same_second_gets_its_own_name) {
    m_model->toggleRecording();
    ASSERT_TRUE(m_model->isRecording());
    // A memo of the second this recording started in is there already.
    const QDateTime start = *m_model->recordingStart();
    const QString earlier = m_model->memosFolder() + '/' + VoiceMemoFiles::memoFileName(start, 1);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an earlier memo");
    file.close();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->elapsed() >= 0.5; }, 10s));
    m_model->toggleRecording();
    ASSERT_TRUE(memosListed(2));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "an earlier memo");
    const QString added = m_model->memosFolder() + '/' + VoiceMemoFiles::memoFileName(start, 2);
    EXPECT_GT(VoiceMemoFiles::readDuration(added), 0.2);
}

TEST_F(VoiceMemoX11Test, deleting_a_memo_puts_it_in_the_trash) {
    record(0.5);
    ASSERT_TRUE(memosListed(1));
    const QUrl url = m_model->memos().front().url;
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    m_model->delete_(url);
    EXPECT_TRUE(m_model->memos().empty());
    EXPECT_FALSE(QFileInfo::exists(url.toLocalFile()));
    const QString trash = GLibDataFolder::trash();
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/" + name)) << trash.toStdString();
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/" + name + ".trashinfo"));
}

TEST_F(VoiceMemoX11Test, quitting_mid_recording_leaves_a_playable_file) {
    m_model->toggleRecording();
    ASSERT_TRUE(test::waitUntil([&] { return m_model->elapsed() >= 1; }, 10s));
    m_model->finishForQuit();
    const QStringList files = QDir(m_model->memosFolder()).entryList({"Memo *.m4a"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_GT(VoiceMemoFiles::readDuration(m_model->memosFolder() + '/' + files.front()), 0.5);
}

} // namespace
