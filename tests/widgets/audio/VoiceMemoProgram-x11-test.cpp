// The quayline program with a voice memo tile on its bar, over a private sound server with a sine: a click
// starts a recording, the next click makes it a memo, and quitting while recording still leaves a playable memo;
// the panel records a memo with its own button, lists it, plays it to the server and moves it to the trash.

#include "support/PrivateSoundServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "widgets/audio/VoiceMemo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <optional>

#include <csignal>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class VoiceMemoProgramX11Test : public test::ProgramDockTest {
protected:
    // A memo under way is finished before the program quits.
    VoiceMemoProgramX11Test()
        : ProgramDockTest(std::chrono::seconds(20)) {}
    void SetUp() override {
        if (!m_server.isRunning()) GTEST_SKIP() << "pulseaudio is not installed";
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        m_server.pactl({"set-default-source", "tone.monitor"});
    }
    QString memosFolder() const { return m_folder.fileLocations().voiceMemosDirectory(); }
    QStringList memos() const { return QDir(memosFolder()).entryList({"Memo *.m4a"}, QDir::Files, QDir::Name); }
    bool recording() const { return !m_server.pactl({"list", "short", "source-outputs"}).isEmpty(); }
    // Whether the program has Qt Multimedia loaded, which only memos need.
    bool mapsMultimedia() const {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
    }
    bool click(const QPoint& point, int button = 1) {
        return session()
            .run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click",
                             QString::number(button)})
            .has_value();
    }
    // A client's stream to the server, beside the server's own sine.
    bool playing() const { return m_server.pactl({"list", "short", "sink-inputs"}).contains("protocol-native"); }

    // A sine played into a null sink, recorded from its monitor (the server's sine source has a second of
    // latency), and no other source.
    test::PrivateSoundServer m_server{{test::PrivateSoundServer::defaultModules().front(),
                                       "module-null-sink sink_name=tone", "module-sine sink=tone frequency=440"}};
    std::optional<test::ScopedEnvironmentVariable> m_address;
};

TEST_F(VoiceMemoProgramX11Test, clicks_on_the_tile_record_a_memo_and_quitting_keeps_the_one_under_way) {
    m_address.emplace("PULSE_SERVER", m_server.address());
    const QString window =
        launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
               "\"widgetIds\": [\"voiceMemo\"]}', '{\"id\": \"default-weather\", \"slotSize\": \"single\", "
               "\"widgetIds\": [\"voiceMemo\"]}']");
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
    // The program finishes the memo before it ends, within its bounded wait; the sanitizers' leak check at its
    // exit then takes a while of its own under load.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return memos().size() == 2 &&
                   QDir(memosFolder()).entryList({".recording-*"}, QDir::Files | QDir::Hidden).isEmpty();
        },
        20s));
    ASSERT_TRUE(m_program.waitForFinished(60000));
    ASSERT_EQ(memos().size(), 2);
    for (const QString& name : memos())
        EXPECT_GT(VoiceMemoFiles::readDuration(memosFolder() + '/' + name), 0) << name.toStdString();
    EXPECT_TRUE(QDir(memosFolder()).entryList({".recording-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(VoiceMemoProgramX11Test, quitting_while_the_sound_server_is_paused_ends_and_leaves_no_broken_memo) {
    m_address.emplace("PULSE_SERVER", m_server.address());
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": "
                                  "\"single\", \"widgetIds\": [\"voiceMemo\"]}']");
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(click(test::firstItemCentre(*bar)));
    ASSERT_TRUE(test::waitUntil([&] { return recording(); }, test::helperStartTimeout));
    const auto hidden = [&] { return QDir(memosFolder()).entryList({".recording-*"}, QDir::Files | QDir::Hidden); };
    ASSERT_TRUE(test::waitUntil([&] { return !hidden().isEmpty(); }));

    const pid_t server = pid_t(m_server.processId());
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    m_program.terminate();
    // The stop is given up a few seconds after it was asked for, whatever the server does, and the unplayable
    // file goes with it; the sanitizers' leak check at the exit then takes a while of its own under load.
    const bool cleared = test::waitUntil([&] { return hidden().isEmpty(); }, 20s);
    const bool ended = m_program.waitForFinished(60000);
    ::kill(server, SIGCONT);
    EXPECT_TRUE(cleared) << hidden().join(' ').toStdString();
    EXPECT_TRUE(ended) << "quitting waited on the sound server";
    // A memo only where the end still got through before the server stopped.
    for (const QString& name : memos())
        EXPECT_TRUE(VoiceMemoFiles::isIndexed(memosFolder() + '/' + name)) << name.toStdString();
}

TEST_F(VoiceMemoProgramX11Test, the_panel_records_a_memo_lists_it_plays_it_and_moves_it_to_the_trash) {
    // A magenta accent, so that the list's play button can be found on the screen.
    m_address.emplace("PULSE_SERVER", m_server.address());
    const QString window = launch("'customAccentColor': '{\"red\": 1, \"green\": 0, \"blue\": 1}', "
                                  "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"voiceMemo\"]}']");
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    const QPoint tile = test::firstItemCentre(*bar);

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(click(tile, 3));
    const QString panel = waitForNewWindow(before);
    ASSERT_FALSE(panel.isEmpty()) << "a right click opens the memo panel";
    // The panel's red record button leads its first row, looked at once the panel has come to rest (only the
    // panel is compared: the rest of the screen may still move).
    QRect record;
    QImage resting;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QRect previous = record;
            const QImage before = resting;
            const QRect frame = test::windowFrame(session(), panel);
            const QImage screen = test::grabRootWindow(session());
            resting = screen.copy(frame);
            record = test::colourBounds(screen, frame, QColor(255, 59, 48), 30);
            return !frame.isEmpty() && record.width() >= 16 && record == previous && resting == before;
        },
        test::helperStartTimeout))
        << "no record button";
    ASSERT_TRUE(click(record.center()));
    ASSERT_TRUE(test::waitUntil([&] { return recording(); }, test::helperStartTimeout));
    // The state beside the button counts the recorded time, which under load starts well after the input opens:
    // the memo is stopped once it has shown four texts ("Click to start recording" possibly, then 0:00, 0:01, 0:02).
    const QRect state(record.right() + 8, record.center().y(), 120, record.height() / 2 + 4);
    QList<QImage> states;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const QImage now = test::grabRootWindow(session()).copy(state);
            if (!now.isNull() && !states.contains(now)) states.append(now);
            return states.size() >= 4;
        },
        60s))
        << "the recorded time did not run";
    ASSERT_TRUE(click(record.center()));
    ASSERT_TRUE(test::waitUntil([&] { return memos().size() == 1 && !recording(); }, 20s));
    const QString name = memos().front();
    EXPECT_GT(VoiceMemoFiles::readDuration(memosFolder() + '/' + name), 1.5);

    // The panel at its 300 points at least, its one memo's play button a round accent mark in the lower part, below
    // the record button, with the memo's date and length in dark text beside it. The panel grows upwards from the
    // dock as its list fills: it is looked at once two looks agree.
    QRect frame;
    QRect play;
    QImage screen;
    const auto settle = [&] {
        QImage resting;
        return test::waitUntil(
            [&] {
                const QRect previous = play;
                const QImage before = resting;
                frame = test::windowFrame(session(), panel);
                screen = test::grabRootWindow(session());
                resting = screen.copy(frame);
                play = test::colourBounds(screen, frame, QColor(255, 0, 255), 40);
                return !frame.isEmpty() && play.width() >= 16 && play == previous && resting == before;
            },
            test::helperStartTimeout);
    };
    ASSERT_TRUE(settle()) << "no play button";
    EXPECT_GE(frame.width(), 300);
    EXPECT_LE(play.width(), 30);
    EXPECT_NEAR(play.width(), play.height(), 3);
    EXPECT_GT(play.top(), frame.top() + 60) << "the list comes below the record button";
    EXPECT_LT(play.left(), frame.center().x()) << "the play button leads its row";
    const QRect texts(play.right() + 4, play.top() - 4, frame.width() / 3, play.height() + 8);
    EXPECT_GT(test::colourCount(screen, texts, QColor(30, 30, 30), 60), 20) << "the memo's date and length";

    ASSERT_TRUE(click(play.center()));
    EXPECT_TRUE(test::waitUntil([&] { return playing(); }, test::helperStartTimeout)) << "the memo plays";
    EXPECT_TRUE(test::waitUntil([&] { return !playing(); }, test::helperStartTimeout)) << "to its end";

    // The row is drawn again once the memo has ended. The reveal and trash buttons end it in the secondary grey, the
    // trash button last.
    ASSERT_TRUE(settle());
    const QRect rowEnd(frame.center().x(), play.top(), frame.right() - frame.center().x(), play.height());
    const QRect buttons = test::colourBounds(screen, rowEnd, QColor(130, 130, 130), 40);
    ASSERT_GT(buttons.width(), 12) << "no trash button";
    ASSERT_TRUE(click({buttons.right() - 6, play.center().y()}));
    EXPECT_TRUE(test::waitUntil([&] { return memos().isEmpty(); }, test::helperStartTimeout));
    EXPECT_TRUE(QFileInfo::exists(m_folder.fileLocations().trashDirectory() + '/' + name));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
