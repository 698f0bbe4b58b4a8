/*
 * Checks the X11 test support itself: that XvfbSession brings up a display with a window manager,
 * turns off key repeat, and ends its clients with it. The later fixtures run this process's own Qt
 * windows on such a display, once with a compositor and a tray and once with neither. They tell
 * the two apart by the colour that a translucent window leaves on the screen.
 */
#include "support/WaitUntil.h"
#include "support/X11Test.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

#include <csignal>

using quayline::test::waitUntil;
using quayline::test::XvfbSession;

namespace {

TEST(XvfbSession, starts_a_private_display_with_a_window_manager) {
    XvfbSession session;
    ASSERT_TRUE(session.isRunning()) << session.errorMessage().toStdString();
    const auto check =
        session.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->contains("window id")) << "openbox did not take the root window";
}

// xdotool's key may be let go late on a loaded machine, and the server would then type it twice.
TEST(XvfbSession, the_display_does_not_repeat_held_keys) {
    XvfbSession session;
    ASSERT_TRUE(session.isRunning()) << session.errorMessage().toStdString();
    const auto controls = session.run(QStringLiteral("xset"), {QStringLiteral("q")});
    ASSERT_TRUE(controls);
    // simplified() folds the runs of spaces that xset uses to align its columns, so the text can
    // be matched with single spaces.
    EXPECT_TRUE(controls->simplified().contains("auto repeat: off")) << controls->toStdString();
}

TEST(XvfbSession, start_client_returns_once_the_window_is_managed_and_the_session_ends_it) {
    // Kept outside the block, as the process object can't be asked once the session is gone.
    qint64 pid = 0;
    {
        XvfbSession session;
        ASSERT_TRUE(session.isRunning()) << session.errorMessage().toStdString();
        QProcess* xclock = session.startClient(QStringLiteral("xclock"), {});
        ASSERT_TRUE(xclock) << session.errorMessage().toStdString();
        pid = xclock->processId();
        const auto window = session.visibleWindowOf(pid);
        ASSERT_TRUE(window);
        // WM_STATE is written by the window manager when it manages the window.
        EXPECT_TRUE(waitUntil([&] {
            const auto state = session.run(
                QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(*window), QStringLiteral("WM_STATE")});
            return state && state->contains("Normal");
        }));
    }
    // Signal 0 delivers nothing and only checks that the process exists. A child that ended but
    // was not reaped would still give 0, so the session must also have waited for it.
    EXPECT_EQ(kill(pid_t(pid), 0), -1) << "xclock outlived its session";
}

// A frameless window that bypasses the window manager and fills itself with one colour.
class Swatch : public QWidget {
public:
    Swatch(QColor colour, QRect geometry)
        : m_colour(colour) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        // Set before the window is first shown, because Qt picks a visual with an alpha channel
        // when it creates the native window.
        setAttribute(Qt::WA_TranslucentBackground, colour.alpha() < 255);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Writes the colour with its alpha as it is; the default mode would blend it with what the
        // window already holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
};

QColor screenPixel(int x, int y) {
    // Window 0 means the whole screen, so this reads what is really shown there and not what one
    // widget painted.
    return QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage().pixelColor(0, 0);
}

// Half-transparent red over opaque blue: the blue channel where they overlap, once both show.
int blueThroughTranslucentRed() {
    Swatch blue(QColor(0, 0, 255), QRect(100, 100, 80, 80));
    Swatch red(QColor(255, 0, 0, 128), QRect(120, 120, 40, 40));
    blue.show();
    red.show();
    // Stays -1 if the windows don't show in time, a value that no colour channel can have.
    int result = -1;
    waitUntil([&] {
        // The point (105, 105) lies in the blue window only, and (140, 140) in the middle of the
        // red one above it. Both are checked, so the blue value isn't taken before the two windows
        // are up.
        if (screenPixel(105, 105).blue() < 200) return false;
        const QColor overlap = screenPixel(140, 140);
        if (overlap.red() < 100) return false;
        result = overlap.blue();
        return true;
    });
    return result;
}

class X11SessionWithCompositorAndTray : public quayline::test::X11Test {
public:
    // Hides the base class's static function of the same name, so this suite starts its session
    // with the extras.
    static void SetUpTestSuite() { startSession({.compositor = true, .tray = true}); }
};

TEST_F(X11SessionWithCompositorAndTray, the_application_sees_the_tray) {
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
}

TEST_F(X11SessionWithCompositorAndTray, translucent_windows_blend) {
    const int blue = blueThroughTranslucentRed();
    // Red at alpha 128 lets 127/255 of the blue beneath through: 255 * 127 / 255 = 127. The margin
    // allows for rounding.
    EXPECT_NEAR(blue, 127, 12);
}

class X11SessionWithoutCompositor : public quayline::test::X11Test {};

TEST_F(X11SessionWithoutCompositor, translucent_pixels_come_out_black) {
    const int blue = blueThroughTranslucentRed();
    // Needed beside the upper bound, since the -1 of a window that never showed would pass it.
    EXPECT_GE(blue, 0) << "the red window never showed";
    EXPECT_LT(blue, 12);
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
}

} // namespace
