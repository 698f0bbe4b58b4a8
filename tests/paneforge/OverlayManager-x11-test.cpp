/*
 * Shows the overlay as a real X window above an xterm and checks that it takes no focus, neither
 * when shown nor when the screen locks, and that a click during the lock lands in the window
 * below. Focus is read from the window manager's property on the root window, while locking is
 * still simulated. As X answers late, the test waits for a state or syncs the connection before it
 * checks.
 */
#include "paneforge/OverlayManager.h"

#include "paneforge/ScreenLockObserver.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSessionMonitor.h"
#include "platform/x11/X11Connection.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QWindow>

namespace paneforge {
namespace {

using quayline::test::waitUntil;

// The overlay as a real X window over a real xterm, the lock state from the simulated session.
class OverlayManagerX11Test : public quayline::test::X11Test {
protected:
    // The simulated display gets the size of the real screen, because the manager turns
    // bottom-left coordinates into window positions with it; another height would shift the
    // overlay on the X screen.
    void SetUp() override {
        X11Test::SetUp();
        m_x = std::make_shared<platform::x11::X11Connection>();
        ASSERT_TRUE(m_x->isValid());
        m_screen = QGuiApplication::primaryScreen()->geometry();
        m_desktop.addDisplay(
            {.name = QStringLiteral("Main"), .frame = QRectF(m_screen), .isMain = true, .displayID = 1});
    }

    std::optional<uint32_t> activeWindow() {
        return m_x->cardinal(m_x->rootWindow(), m_x->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    }

    // Gives 0 when xterm did not start or showed no window; X uses no window with id 0, so callers
    // can test for it.
    quint32 startXterm(const QString& geometry) {
        QProcess* xterm = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-geometry"), geometry});
        if (!xterm) return 0;
        return session().visibleWindowOf(xterm->processId()).value_or(0);
    }

    // Activation is a request to the window manager, so success is judged by the property
    // changing, not by xdotool having run.
    bool activate(quint32 window) {
        session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
        return waitUntil([&] { return activeWindow() == window; });
    }

    std::shared_ptr<platform::x11::X11Connection> m_x;
    QRect m_screen;
    platform::sim::SimDesktop m_desktop;
    ScreenLockObserver m_lock{m_desktop.platform().sessionMonitor()};
    OverlayManager m_manager{m_desktop.platform(), m_lock};
};

TEST_F(OverlayManagerX11Test, while_locked_the_overlay_takes_no_focus_and_clicks_reach_the_window_below) {
    const quint32 below = startXterm(QStringLiteral("80x24+40+40"));
    const quint32 other = startXterm(QStringLiteral("40x10+700+500"));
    ASSERT_NE(below, 0u) << session().errorMessage().toStdString();
    ASSERT_NE(other, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(activate(other));

    // Top-left (150, 150), 200 x 100, well inside the first xterm; anchors are bottom-left-origin.
    const QRectF frame(150, m_screen.height() - 150 - 100, 200, 100);
    // On a screen 900 high the frame's y is 650, which puts the top edge at 900 - 650 - 100 = 150.
    m_manager.enable([] { return new QLabel(QStringLiteral("Pinned")); }, OverlayAnchor::frame(frame),
                     OverlayVisibility::always);
    ASSERT_TRUE(m_manager.isShowing());
    // The window is fetched anew in each round and its handle checked, since exposure comes later
    // through the event loop.
    ASSERT_TRUE(waitUntil([&] {
        TopmostWindow* shown = m_manager.overlayWindow();
        return shown && shown->windowHandle() && shown->windowHandle()->isExposed();
    }));
    // Lets the server work through earlier requests, so that a focus change caused by showing the
    // overlay would be seen here.
    m_x->sync();
    EXPECT_EQ(activeWindow(), other); // showing it took no focus

    m_desktop.sessionMonitor().lockScreen();
    m_desktop.settle();
    ASSERT_TRUE(m_manager.isShowing());
    // Fetched again after the lock rather than kept from before it, and then awaited until
    // exposed, since a click can only test a window that is on screen.
    TopmostWindow* overlay = m_manager.overlayWindow();
    ASSERT_TRUE(waitUntil([&] { return overlay->windowHandle() && overlay->windowHandle()->isExposed(); }));
    EXPECT_EQ(overlay->geometry(), QRect(150, 150, 200, 100));
    m_x->sync();
    EXPECT_EQ(activeWindow(), other);

    // The point (250, 200) is the middle of the overlay, which spans 150 to 350 across and 150 to
    // 250 down.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("200"),
                               QStringLiteral("click"), QStringLiteral("1")}));
    // The click went through the overlay to the xterm under it, which openbox focuses on a click.
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == below; }));
    EXPECT_NE(activeWindow(), uint32_t(overlay->winId()));
    m_manager.disable();
}

} // namespace
} // namespace paneforge
