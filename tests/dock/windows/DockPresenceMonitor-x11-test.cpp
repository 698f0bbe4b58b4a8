/*
 * Drives a real xterm and the root window with X requests and checks that the dock presence
 * monitor marks the display and later unmarks it. The fixture puts a FullscreenPresenceReader on
 * top of the session, platform and monitor held by its base class. Both tests send a request, wait
 * until xprop shows that the desktop has carried it out, and then wait for the monitor. A desktop
 * that ignores the request therefore fails at a different line than a monitor that misses the
 * change.
 */
#include "dock/windows/DockPresenceMonitor.h"

#include "core/ScreenIdentity.h"
#include "dock/windows/FullscreenPresenceReader.h"
#include "platform/Platform.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11DockPresenceTest.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The monitor on the real desktop (openbox) with an xterm that goes full screen and back by the EWMH
// request a pager would send.
class DockPresenceMonitorX11Test : public test::X11DockPresenceTest {
protected:
    void SetUp() override {
        X11DockPresenceTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so without this check the lines
        // below would go on with a half-built base.
        if (HasFatalFailure()) return;
        const platform::DisplayInfo screen = m_platform->displays().displays().value(0);
        m_screen = ScreenIdentity::stableIdentifier(m_platform->displays(), screen);
        m_reader = std::make_unique<FullscreenPresenceReader>(*m_presence, m_screen, true, false);
        m_reader->appear();
    }
    void TearDown() override {
        // The reader was built on a reference to the monitor, so it goes before the base class
        // takes its state down. After a SetUp that stopped early the pointer is null and this does
        // nothing.
        m_reader.reset();
        X11DockPresenceTest::TearDown();
    }
    // Asks the X server through a separate xprop process, not through the platform under test. A
    // run without output counts as not full screen.
    bool fullScreenOnX(quint32 window) const {
        const auto out = session().run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
        return out && out->contains("_NET_WM_STATE_FULLSCREEN");
    }
    bool marked() const { return m_presence->fullscreenDisplays().contains(m_screen); }

    // No session bus: nothing here needs one.
    test::ScopedEnvironmentVariable m_bus{"DBUS_SESSION_BUS_ADDRESS", QByteArray("disabled:")};
    std::unique_ptr<FullscreenPresenceReader> m_reader;
    QString m_screen;
};

TEST_F(DockPresenceMonitorX11Test, the_dock_steps_aside_while_an_xterm_is_full_screen_and_not_after) {
    QProcess* xterm =
        session().startClient(QStringLiteral("xterm"), {QStringLiteral("-geometry"), QStringLiteral("80x24+40+40")});
    ASSERT_NE(xterm, nullptr) << session().errorMessage().toStdString();
    const quint32 window = session().visibleWindowOf(xterm->processId()).value_or(0);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntil([&] { return m_platform->windowServer().window(window).has_value(); }));
    // Refreshed by hand for the starting state alone; the changes below are waited for without a
    // refresh.
    m_presence->refresh();
    EXPECT_FALSE(marked());
    EXPECT_FALSE(m_reader->isFullscreen());

    requestFullScreen(window, true);
    ASSERT_TRUE(waitUntil([&] { return fullScreenOnX(window); }));
    // The monitor notices by itself, from the window's change.
    EXPECT_TRUE(waitUntil([&] { return marked(); }));
    EXPECT_EQ(m_presence->fullscreenReasons().value(m_screen), DockPresenceMonitor::Reason::fullscreenSpace);
    EXPECT_TRUE(m_reader->isFullscreen());

    requestFullScreen(window, false);
    ASSERT_TRUE(waitUntil([&] { return !fullScreenOnX(window); }));
    EXPECT_TRUE(waitUntil([&] { return !marked(); }));
    EXPECT_FALSE(m_reader->isFullscreen());
    EXPECT_TRUE(m_presence->fullscreenReasons().isEmpty());
}

TEST_F(DockPresenceMonitorX11Test, the_desktops_show_desktop_mode_marks_the_display_and_mission_control_stays_off) {
    QProcess* xterm = session().startClient(QStringLiteral("xterm"), {});
    ASSERT_NE(xterm, nullptr) << session().errorMessage().toStdString();
    const auto showing = [&](bool on) {
        m_connection->sendRootMessage(m_connection->rootWindow(), m_connection->atom("_NET_SHOWING_DESKTOP"),
                                      {on ? 1u : 0u, 0, 0, 0, 0});
        // X requests can wait in the client's buffer, and the xprop process would then poll for a
        // change that was never sent.
        m_connection->flush();
    };
    const auto rootShowing = [&] {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SHOWING_DESKTOP")});
        return out && out->trimmed().endsWith("= 1");
    };
    showing(true);
    ASSERT_TRUE(waitUntil(rootShowing));
    EXPECT_TRUE(waitUntil([&] {
        // value() returns a default Reason for a display without an entry, so contains() is needed
        // to prove that there is one.
        return m_presence->fullscreenReasons().value(m_screen) == DockPresenceMonitor::Reason::showDesktop &&
               m_presence->fullscreenReasons().contains(m_screen);
    }));
    showing(false);
    ASSERT_TRUE(waitUntil([&] { return !rootShowing(); }));
    EXPECT_TRUE(waitUntil([&] { return !marked(); }));
    EXPECT_FALSE(m_presence->missionControlActive());
}

} // namespace
} // namespace quayline
