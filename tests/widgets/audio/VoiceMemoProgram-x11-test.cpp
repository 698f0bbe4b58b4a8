// The quayline program with a voice memo tile on its bar, over a private sound server with a sine: a click
// starts a recording, the next click makes it a memo, and quitting while recording still leaves a playable memo.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"
#include "widgets/audio/VoiceMemo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <optional>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class VoiceMemoProgramX11Test : public test::X11Test {
protected:
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        m_server.pactl({"set-default-source", "tone.monitor"});
    }
    void TearDown() override {
        if (m_program.state() == QProcess::NotRunning) return;
        m_program.terminate();
        if (!m_program.waitForFinished(20000)) m_program.kill();
        m_program.waitForFinished(5000);
    }
    QString memosFolder() const { return m_folder.fileLocations().voiceMemosDirectory(); }
    QStringList memos() const { return QDir(memosFolder()).entryList({"Memo *.m4a"}, QDir::Files, QDir::Name); }
    bool recording() const { return !m_server.pactl({"list", "short", "source-outputs"}).isEmpty(); }
    // Whether the program has Qt Multimedia loaded, which only memos need.
    bool mapsMultimedia() const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
    }
    bool click(const QPoint& point) {
        return session()
            .run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"})
            .has_value();
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    // A sine played into a null sink, recorded from its monitor (the server's sine source has a second of
    // latency), and no other source.
    test::PrivateSoundServer m_server{{test::PrivateSoundServer::defaultModules().front(),
                                       "module-null-sink sink_name=tone", "module-sine sink=tone frequency=440"}};
    std::optional<test::ScopedEnvironmentVariable> m_address;
    QProcess m_program;
};

TEST_F(VoiceMemoProgramX11Test, clicks_on_the_tile_record_a_memo_and_quitting_keeps_the_one_under_way) {
    ASSERT_TRUE(test::writeProgramPreferences(
        m_folder, "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"voiceMemo\"]}', '{\"id\": \"default-weather\", \"slotSize\": \"single\", "
                  "\"widgetIds\": [\"voiceMemo\"]}']"));
    m_address.emplace("PULSE_SERVER", m_server.address());
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted());
    const QString window = test::waitForDockWindow(session(), m_program.processId());
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    const QPoint tile = test::firstItemCentre(*bar);
    EXPECT_FALSE(recording()) << "an idle tile opens no input";
    EXPECT_FALSE(mapsMultimedia()) << "a start loads the recorder";

    ASSERT_TRUE(click(tile));
    ASSERT_TRUE(test::waitUntil([&] { return recording(); }, test::helperStartTimeout));
    EXPECT_TRUE(mapsMultimedia());
    QElapsedTimer since;
    since.start();
    // The recording's length is what is checked here. Its input may take a second or two to deliver under the
    // sanitizers, and the file holds only what was delivered (the model's test measures the length exactly).
    ASSERT_TRUE(test::waitUntil([&] { return since.elapsed() >= 3500; }, 6s));
    ASSERT_TRUE(click(tile));
    ASSERT_TRUE(test::waitUntil([&] { return memos().size() == 1 && !recording(); }, 20s));
    const QString first = memosFolder() + '/' + memos().front();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_GT(VoiceMemoFiles::readDuration(first), 0.5);
    EXPECT_LT(VoiceMemoFiles::readDuration(first), 3.8);

    ASSERT_TRUE(click(tile));
    ASSERT_TRUE(test::waitUntil([&] { return recording(); }, test::helperStartTimeout));
    since.restart();
    ASSERT_TRUE(test::waitUntil([&] { return since.elapsed() >= 3500; }, 6s));
    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(20000));
    ASSERT_EQ(memos().size(), 2);
    for (const QString& name : memos())
        EXPECT_GT(VoiceMemoFiles::readDuration(memosFolder() + '/' + name), 0) << name.toStdString();
    EXPECT_TRUE(QDir(memosFolder()).entryList({".recording-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace quayline
