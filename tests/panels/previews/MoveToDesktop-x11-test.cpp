// Real xterms under openbox with four desktops, on a screen split into two monitors: the desktops are offered once
// each, a click moves the app's open windows to the chosen one and leaves the minimized one where it was; and the
// window hider, which has no stash on X, refuses and leaves the window mapped.

#include "panels/previews/AppMoveToDesktopRow.h"

#include "dock/cells/ChildPanelRow.h"
#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "platform/Spaces.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The base class supplies the X session and m_platform. This fixture adds the window service on
// top, which therefore starts after the base is set up and stops before the base is torn down.
class MoveToDesktopX11Test : public quayline::test::X11PlatformTest {
public:
    // Runs once for the suite, so both tests use the same session: two monitors of 640 x 800 side
    // by side.
    static void SetUpTestSuite() { startSession({.monitors = {QRect(0, 0, 640, 800), QRect(640, 0, 640, 800)}}); }

protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A failed ASSERT in the base returns only from the base's SetUp, so the failure has to be
        // checked here before the session is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(
            session().run(QStringLiteral("xdotool"), {QStringLiteral("set_num_desktops"), QStringLiteral("4")}));
        // The window manager takes up the new count in its own time. Waiting until the platform
        // reports four desktops keeps the service from starting on the old number.
        ASSERT_TRUE(waitUntil([&] {
            const auto displays = m_platform->spaces().managedDisplays();
            return displays && !displays->isEmpty() && displays->first().spaces.size() == 4;
        }));
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QString& title) {
        const auto client = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        // Waits until the facade has stored the window, since the tests look it up there. A window
        // of 0 means that the start failed; there is nothing to wait for, and the callers assert
        // on it.
        if (client.window) waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); });
        return client.window;
    }
    // _NET_WM_DESKTOP as the server has it; -1 when it cannot be read.
    int desktopOf(quint32 window) const {
        const auto out = session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                                 QStringLiteral("_NET_WM_DESKTOP")});
        // Takes the number after the equals sign: "_NET_WM_DESKTOP(CARDINAL) = 2" gives 2. Output
        // that could not be read becomes an empty string, which does not match and ends as -1.
        const auto match =
            QRegularExpression(QStringLiteral("= (\\d+)")).match(out ? QString::fromUtf8(*out) : QString());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    std::optional<platform::RunningApp> appOf(quint32 window) const {
        const auto stored = m_facade->storedWindow(window);
        // Empty when the window is not stored or when no running app is found for it.
        return stored ? m_facade->runningApplication(*stored) : std::nullopt;
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
};

TEST_F(MoveToDesktopX11Test, the_chosen_desktop_gets_every_open_xterm_and_the_minimized_one_stays) {
    const quint32 first = startXterm(QStringLiteral("first"));
    const quint32 second = startXterm(QStringLiteral("second"));
    const quint32 folded = startXterm(QStringLiteral("folded"));
    ASSERT_TRUE(first && second && folded) << session().errorMessage().toStdString();
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(folded)}));
    // Minimizing is asynchronous, and the row must see the window as minimized before it is told
    // to move the open ones.
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = m_facade->storedWindow(folded);
        return stored && stored->isMinimized;
    }));
    const std::optional<platform::RunningApp> app = appOf(first);
    ASSERT_TRUE(app);
    // The app's state is looked up again on each try, because it may not exist yet. All three
    // windows must be counted before the move, or one could be missed.
    ASSERT_TRUE(waitUntil([&] {
        paneforge::AppWindowState* state = m_facade->appStateForApplication(*app);
        return state && state->windowCount() == 3;
    })) << "the three xterms are one app";

    // Both monitors list the same four desktops: they are offered once, with no screen to reposition into.
    const QList<DesktopSpace> desktops = DesktopSpace::loadAll(*m_platform);
    // Four, not eight, although two monitors report them.
    ASSERT_EQ(desktops.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Shown numbers start at 1, while the server's property starts at 0, so "Desktop 3" below
        // is desktop 2 in the property.
        EXPECT_EQ(desktops[i].number, i + 1);
        EXPECT_FALSE(desktops[i].screen.has_value());
        EXPECT_FALSE(desktops[i].screenName.has_value());
    }
    EXPECT_TRUE(desktops[0].isCurrent);

    int dismissals = 0;
    AppMoveToDesktopRow row(*m_platform, {.runningApp = app,
                                          .canMoveWindows = true,
                                          .childPanelDepth = 1,
                                          .onDismiss = [&] { ++dismissals; },
                                          .desktops = desktops});
    ASSERT_NE(row.childPanelRow(), nullptr);
    // The child panel's content is built directly, without opening a panel, and the unique_ptr
    // owns it for the rest of the test.
    std::unique_ptr<QWidget> child(row.childPanelRow()->buildContent());
    DrawerActionRow* third = nullptr;
    for (DrawerActionRow* candidate : child->findChildren<DrawerActionRow*>())
        if (candidate->title() == QStringLiteral("Desktop 3")) third = candidate;
    ASSERT_NE(third, nullptr);
    third->trigger();
    // The dismissal is checked at once, as it comes with the click; the windows are waited for,
    // since the window manager moves them later.
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(waitUntil([&] { return desktopOf(first) == 2 && desktopOf(second) == 2; }))
        << desktopOf(first) << " " << desktopOf(second);
    // Checked after the two others have arrived, so a move of the minimized window had the same
    // chance to show.
    EXPECT_EQ(desktopOf(folded), 0);
}

TEST_F(MoveToDesktopX11Test, hiding_the_active_xterm_fails_without_a_stash_and_leaves_it_on_its_desktop) {
    const quint32 window = startXterm(QStringLiteral("front"));
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)}));
    // Activation is asynchronous too. The pids are compared because the hider acts on the active
    // app, so the xterm's app must be in front first.
    ASSERT_TRUE(waitUntil([&] {
        const auto front = m_facade->frontmostApplication();
        const auto app = appOf(window);
        return front && app && front->pid == app->pid;
    }));
    ActiveWindowHider hider(*m_platform);
    try {
        hider.hideActiveWindows();
        // Reached only if nothing was thrown. The call has to fail with this kind of HideFailure;
        // a silent return would count as hidden.
        FAIL() << "hidden without a stash";
    } catch (const HideFailure& failure) {
        EXPECT_EQ(failure.kind(), HideFailure::Kind::stashUnavailable);
    }
    // A refusal must leave no trace: the window is still on the first desktop, and the server
    // still has it on screen.
    EXPECT_EQ(desktopOf(window), 0);
    const auto info = m_platform->windowServer().window(window);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isOnScreen);
}

} // namespace
} // namespace quayline
