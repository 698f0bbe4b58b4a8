// The quayline program with a file widget first on its bar, under Xvfb. Files open with a desktop entry of the
// test's own, the default application of text files, which writes down the path it was given.
// - Recent files: the desktop's recently-used.xbel lists a file; a click on the tile opens the panel, a click on the
//   file's row opens it and closes the panel.
// - File search: typed into the panel, a piece of a name full of quotes finds the file in the (private) home folder,
//   and Return opens it by its exact path; with the file miner's index on the bus, the index's file is the one found.
// - Pinned window: an xterm picked in the panel shows on the tile; when it ends, another with its title shows
//   instead and the stored reference takes its number.

#include "RecentBookmarksFixture.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/TrackerMinerStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace quayline {
namespace {

class FilesProgramX11Test : public test::ProgramDockTest {
protected:
    bool writeFile(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }
    QString marker() const { return m_folder.path() + QStringLiteral("/opened"); }
    QString home() const { return m_folder.path() + QStringLiteral("/home"); }

    // A text file under the private home, opened by a desktop entry that writes its argument to the marker.
    QString placeFixture(const QString& name) {
        const QString path = home() + QStringLiteral("/Documents/") + name;
        if (!writeFile(path, "fixture\n")) return {};
        const platform::FileLocations::Roots& roots = m_folder.fileLocations().roots();
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\n"
                                 "Exec=/bin/sh -c 'printf %%s \"$1\" > \"$0\"' " +
                                 QFile::encodeName(marker()) + " %f\n";
        if (!writeFile(roots.dataHome + QStringLiteral("/applications/quayline-test-recorder.desktop"), entry))
            return {};
        if (!writeFile(roots.configHome + QStringLiteral("/mimeapps.list"),
                       "[Default Applications]\ntext/plain=quayline-test-recorder.desktop\n"))
            return {};
        return path;
    }
    QString opened() const {
        QFile file(marker());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Starts the program with one single-slot stack of the widget first on its bar and opens its panel with a
    // click; the panel's window, or empty.
    QString openPanelOf(const QString& typeId) {
        session().run("xdotool", {"mousemove", "10", "10"});
        const QString window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                                     "\"default-now-playing\", \"slotSize\": \"single\", "
                                                     "\"widgetInstances\": [{\"id\": \"f1\", \"typeId\": \"%1\"}]}']")
                                          .arg(typeId));
        if (window.isEmpty()) return {};
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), window, bar, screen) || !bar) return {};
        const QRect tile(bar->left(), bar->top(), bar->height(), bar->height());
        m_tile = tile;
        session().run("xdotool", {"mousemove", QString::number(tile.center().x()), QString::number(tile.center().y())});
        m_beforePanel = visibleWindows();
        session().run("xdotool", {"click", "1"});
        return waitForNewWindow(m_beforePanel);
    }

    // The widget state entry as the program last saved it, read by another program (plistlib).
    QJsonObject storedState(const QString& key) const {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import plistlib, sys\ntry:\n    d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                     "except Exception:\n    sys.exit(0)\nv = d.get(sys.argv[2])\n"
                                     "sys.stdout.buffer.write(v if isinstance(v, bytes) else b'')\n"),
                      m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
                      QStringLiteral("builtInWidget.f1.%1").arg(key)});
        if (!python.waitForFinished(10000)) return {};
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }
    int tilePixels(const QColor& colour) const {
        return test::colourCount(test::grabFramebuffer(session()), m_tile, colour, 30);
    }
    // The panel's frame once its list has been read: the progress area (at least 80 points) has given way to rows
    // of 38 points.
    QRect settledPanel(const QString& panel, int rows) {
        QRect frame;
        test::waitUntil([&] {
            frame = test::windowFrame(session(), panel);
            return frame.height() > 60 && frame.height() < 82 + rows * 38;
        });
        return frame;
    }

    QSet<QString> m_beforePanel;
    QRect m_tile;
};

TEST_F(FilesProgramX11Test, a_click_on_a_recent_file_opens_it_and_closes_the_panel) {
    const QString path = placeFixture(QStringLiteral("it's a \"report\".txt"));
    ASSERT_FALSE(path.isEmpty());
    test::RecentBookmarksFixture bookmarks;
    bookmarks.addFile(path, QDateTime::currentDateTime().addSecs(-60));
    ASSERT_TRUE(bookmarks.write(m_folder.fileLocations().recentlyUsedBookmarksFile()));
    const QString panel = openPanelOf(QStringLiteral("recentFiles"));
    ASSERT_FALSE(panel.isEmpty()) << "a click on the tile opens the panel";
    // The one row sits at the bottom of the panel's card, above the panel's padding.
    const QRect frame = settledPanel(panel, 1);
    ASSERT_LT(frame.height(), 120) << "the list was read";
    const QPoint row(frame.left() + frame.width() / 3, frame.bottom() - 32);
    session().run("xdotool", {"mousemove", QString::number(row.x()), QString::number(row.y())});
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return opened() == path; })) << opened().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows().contains(panel); })) << "the panel closes";
}

TEST_F(FilesProgramX11Test, a_typed_search_opens_the_found_file_by_its_exact_path) {
    const test::ScopedEnvironmentVariable privateHome("HOME", QFile::encodeName(home()));
    const QString path = placeFixture(QStringLiteral("-x 'q\"} DELETE {%.txt"));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(writeFile(home() + QStringLiteral("/Documents/other notes.txt"), "other\n"));
    const QString panel = openPanelOf(QStringLiteral("fileSearch"));
    ASSERT_FALSE(panel.isEmpty()) << "a click on the tile opens the panel";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the search field takes the keyboard";
    session().run("xdotool", {"type", "--delay", "15", "q\"} DELETE"});
    // Return opens the top result once the search has found it: until then it does nothing and is sent again.
    EXPECT_TRUE(test::waitUntil([&] {
        session().run("xdotool", {"key", "Return"});
        return test::waitUntil([&] { return opened() == path; }, std::chrono::milliseconds(500));
    })) << opened().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows().contains(panel); })) << "the panel closes";
}

// A name whose bytes are no UTF-8, beside one shown the same: the one found by what it shows opens by its own bytes.
TEST_F(FilesProgramX11Test, a_search_opens_a_name_that_is_no_utf8_by_its_own_bytes) {
    const test::ScopedEnvironmentVariable privateHome("HOME", QFile::encodeName(home()));
    ASSERT_FALSE(placeFixture(QStringLiteral("placeholder.txt")).isEmpty()) << "the recorder is the default";
    const QByteArray raw = QFile::encodeName(home()) + "/Documents/ledger \xff\xfe.txt";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The temporary folder removes only what text can name.
    const auto remove = qScopeGuard([raw] { ::unlink(raw.constData()); });
    ASSERT_EQ(::write(fd, "fixture\n", 8), 8);
    ::close(fd);
    const QString panel = openPanelOf(QStringLiteral("fileSearch"));
    ASSERT_FALSE(panel.isEmpty()) << "a click on the tile opens the panel";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the search field takes the keyboard";
    session().run("xdotool", {"type", "--delay", "15", "ledger"});
    const auto openedBytes = [&] {
        QFile marked(marker());
        return marked.open(QIODevice::ReadOnly) ? marked.readAll() : QByteArray();
    };
    EXPECT_TRUE(test::waitUntil([&] {
        session().run("xdotool", {"key", "Return"});
        return test::waitUntil([&] { return !openedBytes().isEmpty(); }, std::chrono::milliseconds(500));
    }));
    EXPECT_EQ(openedBytes().toHex(' ').toStdString(), raw.toHex(' ').toStdString());
}

TEST_F(FilesProgramX11Test, with_the_file_index_on_the_bus_a_search_opens_the_indexed_file) {
    const test::ScopedEnvironmentVariable privateHome("HOME", QFile::encodeName(home()));
    const QString indexed = placeFixture(QStringLiteral("Deep/Deeper/indexed match's.txt"));
    ASSERT_FALSE(indexed.isEmpty());
    // The walk would come to this one first, at the top of the home folder; the index lists only the other.
    ASSERT_TRUE(writeFile(home() + QStringLiteral("/walked match's.txt"), "walked\n"));
    test::TrackerMinerStore index({{indexed, 100}});
    ASSERT_TRUE(index.isReady()) << index.errorMessage().toStdString();
    const QString panel = openPanelOf(QStringLiteral("fileSearch"));
    ASSERT_FALSE(panel.isEmpty()) << "a click on the tile opens the panel";
    ASSERT_TRUE(waitForKeyboardOnNewWindow(m_beforePanel)) << "the search field takes the keyboard";
    const auto mapsIndexLibrary = [&] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_program.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libtracker-sparql");
    };
    EXPECT_FALSE(mapsIndexLibrary()) << "the index's library waits for the first search";
    session().run("xdotool", {"type", "--delay", "15", "MATCH'S"});
    EXPECT_TRUE(test::waitUntil([&] {
        session().run("xdotool", {"key", "Return"});
        return test::waitUntil([&] { return !opened().isEmpty(); }, std::chrono::milliseconds(500));
    }));
    EXPECT_EQ(opened(), indexed);
    EXPECT_TRUE(mapsIndexLibrary());
}

TEST_F(FilesProgramX11Test, a_pinned_xterm_shows_on_the_tile_and_is_found_again_after_it_restarts) {
    const QColor red(200, 30, 30);
    const QStringList xterm{"-T", "pinme", "-bg", "#c81e1e", "-geometry", "40x10+40+40"};
    const test::XvfbSession::StartedClient first = session().startClientWindow("xterm", xterm);
    ASSERT_NE(first.window, 0u) << session().errorMessage().toStdString();
    const QString panel = openPanelOf(QStringLiteral("pinnedWindow"));
    ASSERT_FALSE(panel.isEmpty()) << "with nothing pinned a click opens the panel";
    const QRect frame = settledPanel(panel, 1);
    ASSERT_LT(frame.height(), 120) << "the list was read";
    const QPoint row(frame.left() + frame.width() / 3, frame.bottom() - 32);
    session().run("xdotool", {"mousemove", QString::number(row.x()), QString::number(row.y())});
    session().run("xdotool", {"click", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return !visibleWindows().contains(panel); })) << "picking closes the panel";
    session().run("xdotool", {"mousemove", "10", "10"});
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(red) > m_tile.width() * m_tile.height() / 3; }))
        << "the tile shows the xterm";
    EXPECT_TRUE(test::waitUntil([&] { return storedState("pinnedWindow").value("windowID").toDouble() == first.window; }));
    EXPECT_EQ(storedState("pinnedWindow").value("title").toString(), "pinme");

    // Another xterm of that title, started while the first still runs so that its window has another number, takes
    // over when the first ends.
    const test::XvfbSession::StartedClient second =
        session().startClientWindow("xterm", {"-T", "pinme", "-bg", "#1e3cc8", "-geometry", "40x10+400+40"});
    ASSERT_NE(second.window, 0u);
    ASSERT_NE(second.window, first.window);
    first.process->kill();
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels(QColor(30, 60, 200)) > m_tile.width() * m_tile.height() / 3; }))
        << "the tile shows the new xterm";
    EXPECT_TRUE(test::waitUntil(
        [&] { return storedState("pinnedWindow").value("windowID").toDouble() == second.window; }))
        << "the reference takes its number";
}

} // namespace
} // namespace quayline
