// The quayline program with a picture widget first on its bar, under Xvfb, its Pictures folder a private one named
// in user-dirs.dirs:
// - recent photos: the newest picture fills the tile, and a click opens the Pictures folder;
// - wallpaper (GNOME's settings on their key-file back end): the tile shows the desktop picture, and a click sets the
//   next picture of the chosen folder;
// - screenshots: with no screenshot yet, a click on the tile takes a selection: a drag over an xterm writes a PNG of the drag's
//   size holding the xterm's pixels into Pictures/Screenshots, and a second click opens it;
// - Escape ends a selection with no file, and the keyboard goes back to the xterm that had it.

#include "platform/x11/X11Connection.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <optional>

namespace quayline {
namespace {

class PicturesProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this check keeps the
        // rest from running on a half-built fixture.
        if (HasFatalFailure()) return;
        const platform::FileLocations::Roots& roots = m_folder.fileLocations().roots();
        // The file has to exist before the program is launched, since that is how it learns of the
        // private Pictures folder.
        ASSERT_TRUE(writeFile(roots.configHome + QStringLiteral("/user-dirs.dirs"),
                              "XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures()) + "\"\n"));
        // Creating Screenshots also creates its parent, so tests can save straight into
        // pictures().
        ASSERT_TRUE(QDir().mkpath(screenshots()));
        ASSERT_TRUE(m_own.isValid());
    }

    // Creates missing parent folders first; if that fails, the open fails too and the result is
    // false. A short write also counts as failure.
    bool writeFile(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }
    QString pictures() const { return m_folder.path() + QStringLiteral("/home/Pictures"); }
    QString screenshots() const { return pictures() + QStringLiteral("/Screenshots"); }
    QString marker() const { return m_folder.path() + QStringLiteral("/opened"); }
    // Hidden files are listed as well, so a leftover dot file would spoil both the check for one
    // screenshot and the check for none.
    QStringList shots() const {
        return QDir(screenshots()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A marker that does not exist yet reads as an empty string, which lets callers poll this
    // before anything was opened.
    QString opened() const {
        QFile file(marker());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // PNG files and folders open with a desktop entry that writes the path it was given to the marker.
    bool recordOpenedPictures() {
        const platform::FileLocations::Roots& roots = m_folder.fileLocations().roots();
        // The shell gets the marker as $0 and the opened path, from %f, as $1. The doubled percent
        // sign is the desktop entry's escape for a single one, and printf adds no newline, so the
        // marker can be compared with a path exactly.
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=image/png;inode/directory;\n"
                                 "Exec=/bin/sh -c 'printf %%s \"$1\" > \"$0\"' " +
                                 QFile::encodeName(marker()) + " %f\n";
        return writeFile(roots.dataHome + QStringLiteral("/applications/quayline-test-recorder.desktop"), entry) &&
               writeFile(roots.configHome + QStringLiteral("/mimeapps.list"),
                         "[Default Applications]\nimage/png=quayline-test-recorder.desktop\n"
                         "inode/directory=quayline-test-recorder.desktop\n");
    }

    // Starts the program with one single-slot stack of the widget first on its bar; false when it did not show.
    // `options`: the instance's options as JSON members, or empty.
    bool start(const QString& typeId = QStringLiteral("screenshots"), const QString& options = {}) {
        // Parks the pointer at a fixed spot, so that each launch begins with the same pointer
        // position.
        session().run("xdotool", {"mousemove", "10", "10"});
        // %2 is either nothing or a comma followed by the options, so the instance stays valid
        // JSON in both cases: "typeId": "screenshots"} without options, "typeId": "wallpaper",
        // "options": {...}} with them. Both values go in through one arg() call, so a percent sign
        // within the options is not taken for a placeholder.
        const QString window = launch(QStringLiteral("'showProfileButton': False, 'widgetStackLibrary': ['{\"id\": "
                                                     "\"default-now-playing\", \"slotSize\": \"single\", "
                                                     "\"widgetInstances\": [{\"id\": \"f1\", \"typeId\": "
                                                     "\"%1\"%2}]}']")
                                          .arg(typeId, options.isEmpty() ? QString() : ", " + options));
        if (window.isEmpty()) return false;
        std::optional<QRect> bar;
        QImage screen;
        if (!test::waitForSettledBarAndScreen(session(), window, bar, screen) || !bar) return false;
        // The tile is taken as the square at the bar's left end with the bar's height as its side:
        // a bar 60 high at (100, 500) gives the 60 by 60 square at (100, 500). This holds for a
        // horizontal bar whose first stack has a single slot.
        m_tile = QRect(bar->left(), bar->top(), bar->height(), bar->height());
        return true;
    }
    // Needs a successful start() before it, because m_tile is an empty rectangle until then.
    void clickTile() {
        session().run("xdotool",
                      {"mousemove", QString::number(m_tile.center().x()), QString::number(m_tile.center().y())});
        session().run("xdotool", {"click", "1"});
    }
    // Whether another client holds the keyboard: our own try is refused (one that succeeds is let go at once).
    bool keyboardHeldElsewhere() {
        xcb_connection_t* c = m_own.connection();
        // xcb allocates the reply with malloc, hence std::free as the deleter. A null reply, from
        // a failed request, ends up as "not held".
        std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
            xcb_grab_keyboard_reply(c, xcb_grab_keyboard(c, 0, m_own.rootWindow(), XCB_CURRENT_TIME,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr),
            &std::free);
        // Without this release the probe itself would keep the keyboard away from the program and
        // the xterm.
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        // The release is only buffered by xcb; the flush sends it now instead of with some later
        // request.
        xcb_flush(c);
        return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }

    // A connection separate from the program's: the server refuses a grab only when a different
    // client holds the keyboard.
    platform::x11::X11Connection m_own;
    QRect m_tile;
};

TEST_F(PicturesProgramX11Test, the_newest_picture_fills_the_photos_tile_and_a_click_opens_the_folder) {
    ASSERT_TRUE(recordOpenedPictures());
    QImage older(200, 200, QImage::Format_RGB32);
    older.fill(QColor(30, 60, 200));
    ASSERT_TRUE(older.save(pictures() + QStringLiteral("/older.png"), "PNG"));
    // Both pictures are written within moments of each other, so the older one is set back an hour
    // to make the order certain. ReadWrite opens it without truncating, which WriteOnly would do.
    QFile aged(pictures() + QStringLiteral("/older.png"));
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    QImage newest(200, 200, QImage::Format_RGB32);
    newest.fill(QColor(30, 200, 60));
    // The newest picture lies in a subfolder, so the test also fails if only the top of Pictures
    // is searched.
    ASSERT_TRUE(QDir().mkpath(pictures() + QStringLiteral("/trip")));
    ASSERT_TRUE(newest.save(pictures() + QStringLiteral("/trip/newest.png"), "PNG"));
    ASSERT_TRUE(start(QStringLiteral("recentPhotos")));
    // More than half of the tile must have the colour, for instance over 1800 pixels of a 60 by 60
    // tile, so a small icon or an edge of that colour does not pass.
    const auto tileShows = [&](const QColor& colour) {
        return test::colourCount(test::grabFramebuffer(session()), m_tile, colour, 30) >
               m_tile.width() * m_tile.height() / 2;
    };
    EXPECT_TRUE(test::waitUntil([&] { return tileShows(QColor(30, 200, 60)); })) << "the newest picture";
    clickTile();
    EXPECT_TRUE(test::waitUntil([&] { return opened().contains(pictures()); })) << opened().toStdString();
}

TEST_F(PicturesProgramX11Test, the_wallpaper_tile_shows_the_desktop_picture_and_a_click_sets_the_next) {
    // Both variables must be set before the gsettings calls and before start(), because child
    // processes take their environment at launch.
    const test::ScopedEnvironmentVariable gnome("XDG_CURRENT_DESKTOP", "GNOME");
    const test::ScopedEnvironmentVariable keyFile("GSETTINGS_BACKEND", "keyfile");
    const QString folder = pictures() + QStringLiteral("/Walls");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QColor red(200, 30, 30);
    const QColor green(30, 200, 60);
    for (const auto& [name, colour] : {std::pair{"a.png", red}, std::pair{"b.png", green}}) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + u'/' + QLatin1String(name), "PNG"));
    }
    // gsettings prints the value in quotes with a newline after it, so callers look for a part of
    // the path instead of comparing the whole. If the command fails or takes over ten seconds, the
    // text lacks that part and the check fails.
    const auto pictureUri = [] {
        QProcess gsettings;
        gsettings.start("gsettings", {"get", "org.gnome.desktop.background", "picture-uri"});
        gsettings.waitForFinished(10000);
        return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    };
    QProcess::execute("gsettings", {"set", "org.gnome.desktop.background", "picture-uri",
                                    QUrl::fromLocalFile(folder + "/a.png").toString()});
    // The exit code of the set command is not looked at; reading the value back proves that the
    // starting picture is a.png, which makes b.png the next one.
    ASSERT_TRUE(pictureUri().contains("/Walls/a.png")) << pictureUri().toStdString();
    ASSERT_TRUE(start(QStringLiteral("wallpaper"), QStringLiteral("\"options\": {\"folder\": {\"string\": \"%1\"}}")
                                                       .arg(folder)));
    const auto tileShows = [&](const QColor& colour) {
        return test::colourCount(test::grabFramebuffer(session()), m_tile, colour, 30) >
               m_tile.width() * m_tile.height() / 2;
    };
    EXPECT_TRUE(test::waitUntil([&] { return tileShows(red); })) << "the desktop picture";
    clickTile();
    // The setting is read by a separate process, so this proves that the click stored it, while
    // the check after it proves that the tile was redrawn.
    EXPECT_TRUE(test::waitUntil([&] { return pictureUri().contains("/Walls/b.png"); })) << pictureUri().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return tileShows(green); })) << "the face follows the change";
}

TEST_F(PicturesProgramX11Test, a_click_takes_a_selection_of_the_xterm_and_the_next_opens_it) {
    ASSERT_TRUE(recordOpenedPictures());
    // Text and background share one colour, so the prompt and cursor leave no other pixels in the
    // shot. #c81e1e is (200, 30, 30), the colour expected below.
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        "xterm", {"-bg", "#c81e1e", "-fg", "#c81e1e", "-geometry", "40x12+300+200"});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(start());
    clickTile();
    // The drag must wait for the grab; sent earlier, it would land in the xterm as an ordinary
    // text selection.
    ASSERT_TRUE(test::waitUntil([&] { return keyboardHeldElsewhere(); })) << "the selection holds the keyboard";
    // From (320, 220) to (380, 260) is 60 by 40, the size expected of the PNG. The start lies 20
    // pixels inside the xterm placed at (300, 200), and the stop halfway gives the selection a
    // motion event during the drag.
    session().run("xdotool", {"mousemove", "320", "220", "mousedown", "1", "mousemove", "350", "240", "mousemove",
                              "380", "260", "mouseup", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return shots().size() == 1; })) << shots().join(", ").toStdString();
    const QString path = screenshots() + u'/' + shots().front();
    EXPECT_TRUE(shots().front().startsWith("Screenshot ")) << shots().front().toStdString();
    QImage picture;
    // The file's name can be listed before its contents are complete, so loading is retried until
    // it yields a picture.
    ASSERT_TRUE(test::waitUntil([&] { return picture.load(path) && !picture.isNull(); }));
    EXPECT_EQ(picture.size(), QSize(60, 40));
    EXPECT_EQ(picture.pixelColor(30, 20), QColor(200, 30, 30)) << "the xterm's pixels";
    // Checked once without waiting: by the time the file can be loaded, the grab must already be
    // gone.
    EXPECT_FALSE(keyboardHeldElsewhere()) << "the keyboard is given back";

    clickTile();
    // Equality with the file's path shows that the second click opened this very screenshot and
    // not its folder.
    EXPECT_TRUE(test::waitUntil([&] { return opened() == path; })) << opened().toStdString();
}

TEST_F(PicturesProgramX11Test, escape_leaves_no_file_and_the_keyboard_reaches_the_xterm) {
    const QString typed = m_folder.path() + QStringLiteral("/typed");
    // The shell receives the path as $0, so whatever is typed into this xterm ends up in that
    // file. The -e option takes all that follows it as the command and therefore comes last.
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        "xterm", {"-geometry", "40x12+300+200", "-e", "/bin/sh", "-c", "cat > \"$0\"", typed});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(start());
    // Gives the xterm the focus and waits until it has it, so that there is a known owner for the
    // keyboard to return to.
    session().run("xdotool", {"windowactivate", "--sync", QString::number(xterm.window)});
    clickTile();
    ASSERT_TRUE(test::waitUntil([&] { return keyboardHeldElsewhere(); })) << "the selection holds the keyboard";
    session().run("xdotool", {"key", "Escape"});
    // Typing before the release would send the letters to the selection instead of the xterm.
    ASSERT_TRUE(test::waitUntil([&] { return !keyboardHeldElsewhere(); }));
    session().run("xdotool", {"type", "--delay", "20", "hello"});
    // The terminal passes input on by whole lines, so cat writes nothing until Return; that is
    // also where the newline in the expected text comes from.
    session().run("xdotool", {"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] {
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "hello\n";
    })) << "the xterm has the keyboard again";
    EXPECT_TRUE(shots().isEmpty()) << shots().join(", ").toStdString();
}

} // namespace
} // namespace quayline
