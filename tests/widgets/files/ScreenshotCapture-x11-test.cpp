// A capture of the screen on a private display holds an xterm's pixels where it stands, and two captures in one
// second leave two files; a copied screenshot offers its picture and its file in one clipboard item.

#include "widgets/files/FilesToolkit.h"
#include "widgets/files/ScreenshotCapture.h"

#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QImage>
#include <QTemporaryDir>

namespace quayline {
namespace {

// Runs capture and copy on a private X display, with files landing in a temporary Pictures folder.
// One test captures an xterm twice and reads a pixel back from the saved file. The other saves a
// picture, copies it and reads the clipboard from a separate xclip process. Results arrive through
// the event loop, so the tests poll for them, and the installed platform is taken away before the
// base fixture tears down.
class ScreenshotCaptureX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before m_platform is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_pictures.isValid());
        ASSERT_TRUE(QDir().mkpath(screenshots()));
        FilesPlatform::install(m_platform.get());
        FilesPlatform::setUserFolders(platform::UserFolders{m_pictures.path(), m_pictures.path() + "/Desktop"});
    }
    void TearDown() override {
        FilesPlatform::install(nullptr);
        X11PlatformTest::TearDown();
    }
    QString screenshots() const { return m_pictures.path() + "/Screenshots"; }

    QTemporaryDir m_pictures;
};

TEST_F(ScreenshotCaptureX11Test, a_screen_capture_holds_the_xterm_and_two_in_a_second_keep_both) {
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        "xterm", {"-bg", "#c81e1e", "-fg", "#c81e1e", "-geometry", "40x12+200+150"});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    // Parks the pointer in the corner, away from the xterm that starts at 200,150.
    session().run("xdotool", {"mousemove", "10", "10"});
    std::vector<std::optional<QString>> taken;
    captureScreenshot(ScreenshotCaptureMode::screen, [&](std::optional<QString> path) { taken.push_back(path); });
    // Started without waiting for the first, so both captures are under way together and must
    // still end in two names.
    captureScreenshot(ScreenshotCaptureMode::screen, [&](std::optional<QString> path) { taken.push_back(path); });
    ASSERT_TRUE(test::waitUntil([&] { return taken.size() == 2; }));
    ASSERT_TRUE(taken[0] && taken[1]);
    EXPECT_NE(*taken[0], *taken[1]);
    EXPECT_EQ(QDir(screenshots()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "two files, nothing hidden";
    const QImage picture(*taken[0]);
    ASSERT_FALSE(picture.isNull());
    // The point lies 40 pixels right of and below the requested corner 200,150. #c81e1e is
    // 200,30,30, and with the text in the same colour a glyph there changes nothing.
    EXPECT_EQ(picture.pixelColor(240, 190), QColor(200, 30, 30)) << "the xterm where it stands";
}

// Another client's read of the clipboard, while our event loop runs to answer it.
QByteArray readClipboard(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", target, "-o"});
    // This process owns the clipboard and must answer xclip's request. A blocking
    // waitForFinished() would stop the event loop and leave xclip waiting.
    if (!test::waitUntil([&] { return xclip.state() == QProcess::NotRunning; }, std::chrono::seconds(10))) {
        xclip.kill();
        xclip.waitForFinished();
    }
    return xclip.readAllStandardOutput();
}

TEST_F(ScreenshotCaptureX11Test, a_copied_screenshot_offers_the_picture_and_the_file_together) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::optional<QString> path = saveScreenshot(image, screenshots(), "Screenshot copy.png");
    ASSERT_TRUE(path);
    copyScreenshotToPasteboard(QUrl::fromLocalFile(*path));
    ASSERT_TRUE(test::waitUntil([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    const QList<QByteArray> targets = readClipboard("TARGETS").split('\n');
    EXPECT_TRUE(targets.contains("image/png"));
    EXPECT_TRUE(targets.contains("text/uri-list"));
    EXPECT_EQ(readClipboard("text/uri-list").trimmed(), QUrl::fromLocalFile(*path).toEncoded());
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(readClipboard("image/png"), file.readAll());
}

} // namespace
} // namespace quayline
