// The app actions panel over real xterms under openbox: Hide and Minimize All iconify the app's windows, Restore All
// brings them back unless a Hide or Minimize All follows it, Close All Windows closes them, and Quit and Force end
// the process.

#include "panels/action/AppActionsPanel.h"

#include "../../paneforge/LogLines.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class AppActionsPanelX11Test : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        // The session outlives the test: its xterms go with it, so the next test's app has only its own windows.
        for (QProcess* process : m_started)
            if (process && process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    struct Xterm {
        QProcess* process = nullptr;
        quint32 window = 0;
    };
    Xterm startXterm(const QString& title) {
        const auto client = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        m_started.append(client.process);
        if (client.window) waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); });
        return {client.process, client.window};
    }
    // The panel for the app of the window, once the package sees `windows` windows of it. The app is read again
    // each time: the window may be stored before the workspace lists its process, or while it still counts it in
    // an app whose last process is on its way out.
    std::unique_ptr<AppActionsPanel> panelFor(quint32 window, int windows) {
        std::optional<platform::RunningApp> app;
        if (!waitUntil([&] {
                const auto stored = m_facade->storedWindow(window);
                app = stored ? m_facade->runningApplication(*stored) : std::nullopt;
                paneforge::AppWindowState* state = app ? m_facade->appStateForApplication(*app) : nullptr;
                return state && state->windowCount() == windows;
            }))
            return nullptr;
        AppActionsPanelSource source;
        source.state.key = source.state.bundleIdentifier = app->bundleIdentifier;
        source.state.name = app->name;
        source.state.runningApp = app;
        source.state.pid = app->pid;
        source.spacingMetrics.isNativeMenu = false;
        source.quaylineService = m_service.get();
        source.onDismiss = [this] { ++m_dismissals; };
        return std::make_unique<AppActionsPanel>(*m_platform, source);
    }
    bool isIconic(quint32 window) const {
        const auto out = session().run(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
        return out && out->contains("Iconic");
    }
    bool exists(quint32 window) const {
        return session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}).has_value();
    }
    static bool ended(QProcess* process) { return !process || process->state() == QProcess::NotRunning; }
    // Two xterms of one app and `action` chosen in the first one's panel, which goes: both windows iconify.
    void iconifyTwoXtermsThrough(const QString& action, Xterm& first, Xterm& second) {
        first = startXterm(QStringLiteral("first"));
        second = startXterm(QStringLiteral("second"));
        ASSERT_TRUE(first.window && second.window) << session().errorMessage().toStdString();
        const auto panel = panelFor(first.window, 2);
        ASSERT_TRUE(panel);
        ASSERT_NE(panel->actionRow(action), nullptr);
        panel->actionRow(action)->trigger();
        EXPECT_EQ(m_dismissals, 1);
        EXPECT_TRUE(waitUntil([&] { return isIconic(first.window) && isIconic(second.window); }));
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    int m_dismissals = 0;
    QList<QPointer<QProcess>> m_started;
};

TEST_F(AppActionsPanelX11Test, minimize_all_iconifies_every_xterm_of_the_app_and_restore_all_brings_them_back) {
    Xterm first, second;
    ASSERT_NO_FATAL_FAILURE(iconifyTwoXtermsThrough(QStringLiteral("Minimize All"), first, second));

    std::unique_ptr<AppActionsPanel> panel;
    ASSERT_TRUE(waitUntil([&] {
        panel = panelFor(first.window, 2);
        return panel && panel->actionRow(QStringLiteral("Restore All"));
    }));
    panel->actionRow(QStringLiteral("Restore All"))->trigger();
    EXPECT_TRUE(waitUntil([&] { return !isIconic(first.window) && !isIconic(second.window); }));
}

// Restore All, and in the same turn the windows are sent away again: the restore, still running window by window,
// must not bring them back.
struct WithdrawnRestoreCase {
    const char* name;
    std::function<void(AppActionsPanel&, paneforge::Paneforge&, const QList<quint32>&)> withdraw;
};

void PrintTo(const WithdrawnRestoreCase& row, std::ostream* out) {
    *out << row.name;
}

class AppActionsPanelWithdrawnRestoreX11Test : public AppActionsPanelX11Test,
                                               public ::testing::WithParamInterface<WithdrawnRestoreCase> {};

TEST_P(AppActionsPanelWithdrawnRestoreX11Test, restore_all_then_hidden_or_minimized_leaves_both_xterms_iconified) {
    Xterm first, second;
    ASSERT_NO_FATAL_FAILURE(iconifyTwoXtermsThrough(QStringLiteral("Minimize All"), first, second));
    std::unique_ptr<AppActionsPanel> panel;
    ASSERT_TRUE(waitUntil([&] {
        panel = panelFor(first.window, 2);
        return panel && panel->actionRow(QStringLiteral("Restore All"));
    }));

    paneforge::test::LogLines log;
    const auto restoreEnded = [&] { return log.lines().filter(QStringLiteral("Restore All ended")).size() == 1; };
    panel->actionRow(QStringLiteral("Restore All"))->trigger();
    GetParam().withdraw(*panel, *m_facade, {first.window, second.window});
    // The restore's end, then the windows as it leaves them: nothing of it is still on its way.
    EXPECT_TRUE(waitUntil([&] { return restoreEnded() && isIconic(first.window) && isIconic(second.window); }))
        << "ended " << restoreEnded() << ", first iconic " << isIconic(first.window) << ", second iconic "
        << isIconic(second.window);
}

INSTANTIATE_TEST_SUITE_P(
    Withdrawals, AppActionsPanelWithdrawnRestoreX11Test,
    ::testing::Values(
        WithdrawnRestoreCase{"hide", [](AppActionsPanel& panel, paneforge::Paneforge&,
                                        const QList<quint32>&) { panel.actionRow(QStringLiteral("Hide"))->trigger(); }},
        // As the dock's Minimize All gesture asks it, with the windows as the package stores them.
        WithdrawnRestoreCase{"minimize_all",
                             [](AppActionsPanel&, paneforge::Paneforge& facade, const QList<quint32>& ids) {
                                 QList<paneforge::CapturedWindow> windows;
                                 for (quint32 id : ids)
                                     if (const auto stored = facade.storedWindow(id)) windows.append(*stored);
                                 facade.minimizeAll(windows);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// The service brings an app forward by restoring its windows, then activating it; a Hide given while the windows
// come back stands, and the activation that would show one again is left out.
TEST_F(AppActionsPanelX11Test, an_app_activation_that_restores_its_windows_then_a_hide_leaves_both_xterms_iconified) {
    Xterm first, second;
    ASSERT_NO_FATAL_FAILURE(iconifyTwoXtermsThrough(QStringLiteral("Minimize All"), first, second));
    // Another app's window, which the test activates to know openbox has handled every request before it.
    const auto other =
        session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("OtherTerm")});
    m_started.append(other.process);
    ASSERT_TRUE(other.window) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return m_facade->storedWindow(first.window)->isMinimized && m_facade->storedWindow(second.window)->isMinimized;
    }));
    const auto app = m_facade->runningApplication(*m_facade->storedWindow(first.window));
    ASSERT_TRUE(app);
    paneforge::AppWindowState* state = m_facade->appStateForApplication(*app);
    ASSERT_TRUE(state);

    paneforge::test::LogLines log;
    const auto restoreEnded = [&] { return log.lines().filter(QStringLiteral("Restore All ended")).size() == 1; };
    m_service->activateApplicationWindows(*state, *app);
    m_platform->workspace().hide(app->pid);
    ASSERT_TRUE(waitUntil(restoreEnded));
    ASSERT_TRUE(session()
                    .run(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(other.window)})
                    .has_value());
    EXPECT_TRUE(isIconic(first.window) && isIconic(second.window))
        << "first iconic " << isIconic(first.window) << ", second iconic " << isIconic(second.window);
}

// From windows of their own: a restore shows its windows before it has finished focusing them, and a Hide given
// in that moment would be checked against the restore's last steps rather than against itself.
TEST_F(AppActionsPanelX11Test, hide_iconifies_every_xterm_of_the_app) {
    Xterm first, second;
    ASSERT_NO_FATAL_FAILURE(iconifyTwoXtermsThrough(QStringLiteral("Hide"), first, second));
}

TEST_F(AppActionsPanelX11Test, close_all_windows_closes_every_xterm) {
    const Xterm first = startXterm(QStringLiteral("first")), second = startXterm(QStringLiteral("second"));
    ASSERT_TRUE(first.window && second.window) << session().errorMessage().toStdString();
    auto panel = panelFor(first.window, 2);
    ASSERT_TRUE(panel);
    panel->actionRow(QStringLiteral("Close All Windows"))->trigger();
    EXPECT_EQ(m_dismissals, 1);
    EXPECT_TRUE(waitUntil([&] { return !exists(first.window) && !exists(second.window); }));
    EXPECT_TRUE(waitUntil([&] { return ended(first.process) && ended(second.process); }));
}

TEST_F(AppActionsPanelX11Test, quit_and_force_end_the_xterm_process) {
    const Xterm quitting = startXterm(QStringLiteral("quitting"));
    ASSERT_TRUE(quitting.window) << session().errorMessage().toStdString();
    auto panel = panelFor(quitting.window, 1);
    ASSERT_TRUE(panel);
    panel->actionRow(QStringLiteral("Quit"))->trigger();
    EXPECT_EQ(m_dismissals, 1);
    EXPECT_TRUE(waitUntil([&] { return ended(quitting.process); }));
    EXPECT_TRUE(waitUntil([&] { return !exists(quitting.window); }));

    const Xterm forced = startXterm(QStringLiteral("forced"));
    ASSERT_TRUE(forced.window);
    panel = panelFor(forced.window, 1);
    ASSERT_TRUE(panel);
    panel->forceButton()->click();
    EXPECT_EQ(m_dismissals, 2) << "the panel closes before the force";
    EXPECT_TRUE(waitUntil([&] { return ended(forced.process); }));
}

} // namespace
} // namespace quayline
