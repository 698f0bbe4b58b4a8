// The quayline program with a clipboard tile first on its bar, under Xvfb: text another program copies (xclip) is
// recorded in the history the program saves (read back with plistlib), nothing is recorded while a password manager
// is in front, a row of the panel copies its clip back (read back byte for byte by xclip and by xsel), and a history
// not kept across restarts leaves no unpinned text in the preferences file when the program is killed.

#include "support/OutsidePreferencesEdit.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class ClipboardProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        m_cache = std::make_unique<test::ScopedEnvironmentVariable>("XDG_CACHE_HOME", m_caches.path().toUtf8());
    }
    // The copies and windows of this test go with it: the display is shared with the next test.
    void TearDown() override {
        QList<QProcess*> all = m_clients;
        for (const auto& copier : m_copiers)
            all << copier.get();
        for (QProcess* client : all) {
            if (client->state() != QProcess::NotRunning) {
                client->terminate();
                if (!client->waitForFinished(5000)) client->kill();
            }
        }
        m_clients.clear();
        m_copiers.clear();
        ProgramDockTest::TearDown();
    }

    // Starts the program with one clipboard tile first on its bar; the tile's square on the screen.
    QRect startWithTile(const QString& options = QStringLiteral("{}")) {
        session().run("xdotool", {"mousemove", "10", "10"});
        m_window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                         "\"default-now-playing\", \"slotSize\": \"single\", \"widgetInstances\": "
                                         "[{\"id\": \"c1\", \"typeId\": \"clipboard\", \"options\": %1}]}']")
                              .arg(options));
        if (m_window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), m_window, bar, screen) || !bar) return {};
        return QRect(bar->left(), bar->top(), bar->height(), bar->height());
    }
    // Another program's copy of `text`.
    void copyWithXclip(const QByteArray& text, const QString& type = QStringLiteral("UTF8_STRING")) {
        QFile file(m_caches.filePath(QStringLiteral("copy-%1").arg(++m_copies)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // In the foreground (-quiet), so the test ends it; it serves the copy until another program takes over.
        QProcess* copier = m_copiers.emplace_back(std::make_unique<QProcess>()).get();
        copier->start(QStringLiteral("xclip"),
                      {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), type, QStringLiteral("-i"), file.fileName()});
        ASSERT_TRUE(copier->waitForStarted());
    }
    std::optional<QByteArray> paste() {
        QProcess paste;
        paste.start(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
        if (!paste.waitForFinished(10000) || paste.exitCode() != 0) return std::nullopt;
        return paste.readAllStandardOutput();
    }
    // The texts of the saved history, as another program reads the preferences file.
    QStringList storedTexts() const { return stored(QStringLiteral("text")); }
    QStringList storedKinds() const { return stored(QStringLiteral("kind")); }
    QStringList stored(const QString& field) const {
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import plistlib, sys\ntry:\n    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                            "except Exception:\n    sys.exit(0)\nv = d.get('builtInWidget.clipboard.history')\n"
                            "sys.stdout.buffer.write(v if isinstance(v, bytes) else b'')\n"),
             m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"))});
        if (!python.waitForFinished(10000)) return {};
        QStringList texts;
        for (const QJsonValue& clip : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
            texts.append(clip.toObject().value(field).toString());
        return texts;
    }
    // The suite's own clipboard owner (tests/platform/x11/ClipboardOwnerClient.cpp), once it holds the clipboard.
    QProcess* startOwnerClient(const QStringList& arguments) {
        QProcess* client = m_copiers.emplace_back(std::make_unique<QProcess>()).get();
        client->start(QStringLiteral(CLIPBOARD_OWNER_CLIENT), arguments);
        EXPECT_TRUE(test::waitUntil([&] { return client->canReadLine(); }, 10s));
        return client;
    }
    void activate(const QString& window) {
        session().run("xdotool", {"windowactivate", "--sync", window});
        ASSERT_TRUE(test::waitUntil([&] { return activeWindow() == window; }, 10s));
    }
    QString activeWindow() const {
        const auto active = session().run("xdotool", {"getactivewindow"});
        return active ? QString::fromUtf8(*active).trimmed() : QString();
    }

    QTemporaryDir m_caches;
    std::unique_ptr<test::ScopedEnvironmentVariable> m_cache;
    QString m_window;
    int m_copies = 0;
    QList<QProcess*> m_clients; // the session's, ended here
    std::vector<std::unique_ptr<QProcess>> m_copiers;
};

TEST_F(ClipboardProgramX11Test, another_programs_copy_is_recorded_but_not_while_a_password_manager_is_in_front) {
    // The password manager's desktop entry, as its package installs it; an xterm of its class stands in for it.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + QStringLiteral("/org.keepassxc.KeePassXC.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=KeePassXC\nExec=xterm\nStartupWMClass=keepassxc\n");
    entry.close();

    ASSERT_FALSE(startWithTile().isEmpty());
    copyWithXclip("copied by another program");
    ASSERT_TRUE(
        test::waitUntil([&] { return storedTexts().contains(QStringLiteral("copied by another program")); }, 20s));

    const auto manager =
        session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("keepassxc")});
    ASSERT_NE(manager.window, 0u) << session().errorMessage().toStdString();
    m_clients << manager.process;
    session().run("xdotool", {"windowactivate", "--sync", QString::number(manager.window)});
    ASSERT_TRUE(test::waitUntil([&] { return activeWindow() == QString::number(manager.window); }, 10s));
    copyWithXclip("hunter2");
    ASSERT_TRUE(test::waitUntil([&] { return paste() == QByteArray("hunter2"); }, 10s));
    // Another program comes to the front.
    const auto editor = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_NE(editor.window, 0u) << session().errorMessage().toStdString();
    m_clients << editor.process;
    session().run("xdotool", {"windowactivate", "--sync", QString::number(editor.window)});
    ASSERT_TRUE(test::waitUntil([&] { return activeWindow() == QString::number(editor.window); }, 10s));
    copyWithXclip("after the manager");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().contains(QStringLiteral("after the manager")); }, 20s));
    EXPECT_FALSE(storedTexts().contains(QStringLiteral("hunter2")));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(ClipboardProgramX11Test, a_picture_a_file_list_and_a_link_each_give_one_clip_of_their_kind) {
    ASSERT_FALSE(startWithTile().isEmpty());
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    copyWithXclip(png, QStringLiteral("image/png"));
    ASSERT_TRUE(test::waitUntil([&] { return storedKinds().value(0) == QStringLiteral("image"); }, 20s))
        << storedKinds().join(u',').toStdString() << " " << storedTexts().join(u',').toStdString();
    const QDir images(m_caches.path() + QStringLiteral("/com.vovudidazov.quayline/ClipboardWidget"));
    ASSERT_EQ(images.entryList(QDir::Files).size(), 1);
    QFile kept(images.filePath(images.entryList(QDir::Files).first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), png) << "the bytes as copied";
    EXPECT_EQ(kept.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    copyWithXclip(QByteArray("file://") + QFile::encodeName(kept.fileName()) + "\r\n", QStringLiteral("text/uri-list"));
    ASSERT_TRUE(test::waitUntil([&] { return storedKinds().value(0) == QStringLiteral("file"); }, 20s));
    EXPECT_EQ(storedTexts().value(0), kept.fileName());
    copyWithXclip("  https://example.org/page  ");
    ASSERT_TRUE(test::waitUntil([&] { return storedKinds().value(0) == QStringLiteral("url"); }, 20s));
    EXPECT_EQ(storedTexts().value(0), QStringLiteral("https://example.org/page"));
}

TEST_F(ClipboardProgramX11Test, a_row_of_the_panel_copies_its_clip_back_without_a_new_clip) {
    const QRect tile = startWithTile();
    ASSERT_FALSE(tile.isEmpty());
    copyWithXclip("the older copy");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().contains(QStringLiteral("the older copy")); }, 20s));
    copyWithXclip("the newer copy");
    // Whatever was on the clipboard as the tile first showed may be recorded too, after these two.
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("the newer copy"); }, 20s));
    const QStringList before = storedTexts();
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    const QSet<QString> windows = visibleWindows();
    session().run("xdotool", {"click", "1"});
    const QString panel = waitForNewWindow(windows);
    ASSERT_FALSE(panel.isEmpty());
    const QRect frame = test::windowFrame(session(), panel);
    // Drawn: no longer the black of the bare screen.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const int black = test::colourCount(test::grabFramebuffer(session()), frame, QColor(0, 0, 0), 10);
            return black < frame.width() * frame.height() / 2;
        },
        10s));
    // The second row, under the search field and the first row: the older copy.
    session().run("xdotool", {"mousemove", QString::number(frame.left() + 100), QString::number(frame.top() + 105)});
    session().run("xdotool", {"click", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return paste() == QByteArray("the older copy"); }, 10s));
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows().contains(panel); }, 10s)) << "the panel closes";
    QStringList moved = before;
    moved.move(1, 0);
    EXPECT_TRUE(test::waitUntil([&] { return storedTexts() == moved; }, 10s)) << "moved to the front, no clip added";
}

TEST_F(ClipboardProgramX11Test, turning_keep_history_off_leaves_no_unpinned_text_behind_a_kill) {
    ASSERT_FALSE(startWithTile().isEmpty());
    copyWithXclip("kept for now");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().contains(QStringLiteral("kept for now")); }, 20s));
    // The option changes as the Stacks page changes it: in the stack's stored instance.
    const QString preferences = m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"));
    QString error;
    ASSERT_TRUE(test::editPreferencesOutside(
        preferences,
        QStringLiteral("stacks = records('widgetStackLibrary')\n"
                       "stacks[0]['widgetInstances'][0]['options'] = {'keepHistory': {'bool': False}}\n"
                       "store('widgetStackLibrary', stacks)\n"),
        {}, &error))
        << error.toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !storedTexts().contains(QStringLiteral("kept for now")); }, 20s))
        << "the stored list is rewritten at once";
    copyWithXclip("for this run only");
    ASSERT_TRUE(test::waitUntil([&] { return paste() == QByteArray("for this run only"); }, 10s));
    ::kill(pid_t(m_program.processId()), SIGKILL);
    ASSERT_TRUE(m_program.waitForFinished(10000));
    EXPECT_TRUE(storedTexts().isEmpty());
    EXPECT_TRUE(QDir(m_caches.path() + QStringLiteral("/com.vovudidazov.quayline/ClipboardWidget"))
                    .entryList(QDir::Files)
                    .isEmpty());
}

// A copy of xsel's, bytes that a careless conversion would change (accents, a dash, tabs, line breaks, trailing
// spaces), recorded and copied back from the panel: xsel reads back the same bytes.
TEST_F(ClipboardProgramX11Test, xsels_copy_comes_back_byte_for_byte_from_the_panel) {
    const QRect tile = startWithTile();
    ASSERT_FALSE(tile.isEmpty());
    const QByteArray text = "na\xc3\xafve \xe2\x80\x94 first line\n\tsecond, tabbed  \n";
    const auto xsel = [&](const QStringList& arguments, const QByteArray& input = {}) -> std::optional<QByteArray> {
        QProcess process;
        process.start(QStringLiteral("xsel"), arguments);
        if (!process.waitForStarted(5000)) return std::nullopt;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(10000) || process.exitCode() != 0) return std::nullopt;
        return process.readAllStandardOutput();
    };
    // In the foreground, so the test ends it; it serves the copy until another program takes over.
    QProcess* copier = m_copiers.emplace_back(std::make_unique<QProcess>()).get();
    copier->start(QStringLiteral("xsel"),
                  {QStringLiteral("--clipboard"), QStringLiteral("--nodetach"), QStringLiteral("--input")});
    ASSERT_TRUE(copier->waitForStarted());
    copier->write(text);
    copier->closeWriteChannel();
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QString::fromUtf8(text); }, 20s));
    copyWithXclip("something else");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("something else"); }, 20s));
    const QStringList before = storedTexts();
    session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
    const QSet<QString> windows = visibleWindows();
    session().run("xdotool", {"click", "1"});
    const QString panel = waitForNewWindow(windows);
    ASSERT_FALSE(panel.isEmpty());
    const QRect frame = test::windowFrame(session(), panel);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const int black = test::colourCount(test::grabFramebuffer(session()), frame, QColor(0, 0, 0), 10);
            return black < frame.width() * frame.height() / 2;
        },
        10s));
    // The second row: xsel's copy.
    session().run("xdotool", {"mousemove", QString::number(frame.left() + 100), QString::number(frame.top() + 105)});
    session().run("xdotool", {"click", "1"});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return xsel({QStringLiteral("--clipboard"), QStringLiteral("--output")}) == text;
        },
        10s))
        << xsel({QStringLiteral("--clipboard"), QStringLiteral("--output")}).value_or("(nothing)").toStdString();
    QStringList moved = before;
    moved.move(1, 0);
    EXPECT_TRUE(test::waitUntil([&] { return storedTexts() == moved; }, 10s)) << "moved to the front, no clip added";
}

// A clip names the application whose copy it is: xclip, a program with no window, has no name, whatever is in front;
// a program with a window is named by it.
TEST_F(ClipboardProgramX11Test, a_clip_names_the_program_that_copied_it_or_none) {
    ASSERT_FALSE(startWithTile().isEmpty());
    const auto terminal = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_NE(terminal.window, 0u);
    m_clients << terminal.process;
    activate(QString::number(terminal.window));
    copyWithXclip("copied by xclip");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("copied by xclip"); }, 20s));
    EXPECT_EQ(stored(QStringLiteral("sourceApp")).value(0), QString()) << "not the terminal in front";

    startOwnerClient({QStringLiteral("serve"), QStringLiteral("Notebook"), QStringLiteral("copied by a window")});
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("copied by a window"); }, 20s));
    EXPECT_EQ(stored(QStringLiteral("sourceApp")).value(0), QStringLiteral("Notebook"));
}

// A program that takes the clipboard a hundred times a second for five seconds: the preferences file is rewritten a
// few times, not at every copy, and the copy it settles on is recorded.
TEST_F(ClipboardProgramX11Test, a_burst_of_copies_rewrites_the_preferences_a_few_times) {
    ASSERT_FALSE(startWithTile().isEmpty());
    copyWithXclip("before the burst");
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("before the burst"); }, 20s));
    const QString preferences = m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline"));
    // Each save puts a new file in place.
    const auto identity = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(preferences).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    QProcess* flipper = startOwnerClient({QStringLiteral("flip"), QStringLiteral("100"), QStringLiteral("5")});
    int saves = 0;
    ino_t last = identity();
    while (!flipper->readAll().contains("requests") && flipper->state() == QProcess::Running) {
        if (const ino_t now = identity(); now != last) {
            ++saves;
            last = now;
        }
        flipper->waitForReadyRead(10);
    }
    EXPECT_LE(saves, 5) << "in five seconds";
    ASSERT_TRUE(test::waitUntil([&] { return storedTexts().value(0) == QStringLiteral("settled"); }, 20s));
}

} // namespace
} // namespace quayline
