/*
 * Runs XcbHoldDesktop against live windows on a test X server, then with a display it cannot
 * connect to. The fixture starts xterms through the session and gives back each one's process and
 * window. The first test hands the front from one to the other and polls for the result, since the
 * window manager acts in its own time.
 */
#include "platform/x11/XcbHoldDesktop.h"

#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;

// The hold helper's view of a real desktop: openbox and two xterms.
class XcbHoldDesktopTest : public quayline::test::X11Test {
protected:
    struct Client {
        int32_t pid = 0;
        uint32_t window = 0;
    };
    // Window 0 stands for none, and pid 0 for a client that did not start, so a caller checks the
    // window before it goes on.
    Client start(const QString& title) {
        QProcess* process = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        if (!process) return {};
        const int32_t pid = int32_t(process->processId());
        return {pid, session().visibleWindowOf(pid).value_or(0)};
    }
    bool becomesFront(int32_t pid) {
        return waitUntil([&] { return m_desktop.frontProcessID() == pid; });
    }

    XcbHoldDesktop m_desktop;
};

TEST_F(XcbHoldDesktopTest, reads_and_hands_over_the_front_and_finds_the_top_window) {
    const Client first = start(QStringLiteral("first"));
    const Client second = start(QStringLiteral("second"));
    ASSERT_NE(first.window, 0u);
    ASSERT_NE(second.window, 0u);

    ASSERT_TRUE(m_desktop.makeFront(first.pid));
    ASSERT_TRUE(becomesFront(first.pid));
    EXPECT_TRUE(waitUntil([&] { return m_desktop.topWindow(0) == HoldTarget{first.pid, first.window}; }));
    EXPECT_EQ(m_desktop.topWindow(first.pid), (HoldTarget{second.pid, second.window})) << "its own windows excluded";

    // A window of another process is never activated: the named process's own top window is.
    ASSERT_TRUE(m_desktop.makeFront(second.pid, first.window));
    EXPECT_TRUE(becomesFront(second.pid));

    ASSERT_TRUE(m_desktop.makeFront(first.pid, first.window));
    EXPECT_TRUE(becomesFront(first.pid));

    EXPECT_FALSE(m_desktop.makeFront(int32_t(getpid()))) << "a process without windows cannot be made front";
}

TEST(XcbHoldDesktopWithoutDisplayTest, gives_nothing_and_does_nothing) {
    // Has to come before the desktop is constructed, which would otherwise find the session's real
    // display. At the end of the scope the desktop goes first, then the override.
    quayline::test::ScopedEnvironmentVariable display("DISPLAY", ":65000");
    XcbHoldDesktop desktop;
    EXPECT_EQ(desktop.frontProcessID(), std::nullopt);
    EXPECT_EQ(desktop.topWindow(0), std::nullopt);
    EXPECT_FALSE(desktop.makeFront(1, 0));
}

} // namespace
} // namespace platform::x11
