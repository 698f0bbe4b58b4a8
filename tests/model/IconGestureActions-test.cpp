/*
 * Runs icon gestures against a simulated desktop and checks what they ask for. Calls to the
 * injected window services are written as short strings to one log, while quit, hide, activate and
 * launch requests are recorded by the simulated workspace, so tests compare the two records. Some
 * gestures act at once and others queue work, which runs only when a test settles the desktop or
 * advances its clock. The service closures read the fixture's fields when called, so a test can
 * change the windows or the current space between gestures.
 */
#include "model/IconGestureActions.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::RunningApp;
using Request = platform::sim::SimWorkspace::Request;
using Recorded = platform::sim::SimWorkspace::RecordedRequest;

// A sim desktop with one app and window services that record what was asked of them.
class IconGestureActionsTest : public testing::Test {
protected:
    IconGestureActionsTest() {
        RunningApp editor;
        editor.pid = 4242;
        editor.bundleIdentifier = QStringLiteral("org.example.Editor");
        editor.name = QStringLiteral("Editor");
        editor.bundlePath = QStringLiteral("/usr/share/applications/org.example.Editor.desktop");
        desktop.addApp(editor);
        // A copy of the app as it is now; later changes in the workspace do not reach it, which
        // the hide test relies on.
        app = *desktop.workspace().runningApplication(4242);
    }

    IconGestureActions::Services services() {
        IconGestureActions::Services s;
        s.windows = [this](const RunningApp&) { return windows; };
        // The empty check is needed because std::all_of is true for an empty range, and an app
        // without windows would then count as fully minimized.
        s.allWindowsMinimized = [this](const RunningApp&) {
            return !windows.empty() &&
                   std::all_of(windows.begin(), windows.end(), [](const GestureWindow& w) { return w.isMinimized; });
        };
        s.minimizeAll = [this](const std::vector<GestureWindow>& w) {
            log << QStringLiteral("minimize:%1").arg(w.size());
        };
        s.restoreAll = [this](const std::vector<GestureWindow>& w) {
            log << QStringLiteral("restore:%1").arg(w.size());
        };
        // Logs before it answers, so a window that refuses still shows up as having been asked.
        s.close = [this](const GestureWindow& w) {
            log << QStringLiteral("close:%1").arg(w.windowID);
            return w.windowID != refusesToClose;
        };
        s.currentSpaceID = [this] { return currentSpace; };
        s.screenUnderMouse = [] { return std::optional<QString>(QStringLiteral("screen-1")); };
        // The move of window 2 fails by design, to show what the caller does next. Entries read
        // window, space, screen, as in move:1>7@screen-1.
        s.moveWindowAndReposition = [this](const GestureWindow& w, qint64 space, const QString& screen) {
            log << QStringLiteral("move:%1>%2@%3").arg(w.windowID).arg(space).arg(screen);
            return w.windowID != 2;
        };
        s.restoreStashedWindows = [this](pid_t pid) { log << QStringLiteral("unstash:%1").arg(pid); };
        // The flags are logged in base 16 and the pid and key in decimal.
        s.postKeyToProcess = [this](pid_t pid, quint16 key, quint64 flags) {
            log << QStringLiteral("key:%1:%2:%3").arg(pid).arg(key).arg(flags, 0, 16);
            return true;
        };
        s.revealInFileManager = [this](const QUrl& url) { log << QStringLiteral("reveal:%1").arg(url.toLocalFile()); };
        s.showExposeOnDockTile = [this](const QString& id) {
            log << QStringLiteral("expose:%1").arg(id);
            return std::optional<bool>(true);
        };
        return s;
    }

    QList<Recorded> requests() const { return desktop.workspace().requests(); }

    platform::sim::SimDesktop desktop;
    RunningApp app;
    std::vector<GestureWindow> windows{{1}, {2}, {3}};
    // None of the windows used here has the id 0, so by default no close is refused.
    quint32 refusesToClose = 0;
    std::optional<qint64> currentSpace = 7;
    QStringList log;
    // Declared last, so it is built after the fields its closures use and destroyed before them.
    IconGestureActions actions{desktop.platform(), services()};
};

TEST_F(IconGestureActionsTest, quit_puts_stashed_windows_back_before_asking_the_app_to_quit) {
    actions.perform(IconGestureAction::quit, app);
    EXPECT_EQ(log, QStringList{QStringLiteral("unstash:4242")});
    EXPECT_EQ(requests(), (QList<Recorded>{{Request::terminate, 4242}}));
}

TEST_F(IconGestureActionsTest, force_quit_hide_and_none_go_to_the_workspace_alone) {
    actions.perform(IconGestureAction::none, app);
    // Unlike quit, a forced quit does not put stashed windows back, so the log stays empty. The
    // single request also shows that none asked for nothing.
    actions.perform(IconGestureAction::forceQuit, app);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(requests(), (QList<Recorded>{{Request::forceTerminate, 4242}}));
}

TEST_F(IconGestureActionsTest, hide_toggles_on_the_current_state_of_the_app) {
    actions.perform(IconGestureAction::hide, app);
    // Lets the hide take effect, so that the second gesture meets a hidden app and has to ask for
    // unhide.
    desktop.settle();
    actions.perform(IconGestureAction::hide, app); // the value we hold still says visible
    EXPECT_EQ(requests(), (QList<Recorded>{{Request::hide, 4242}, {Request::unhide, 4242}}));
}

TEST_F(IconGestureActionsTest, minimize_all_minimizes_unless_every_window_is_minimized) {
    actions.perform(IconGestureAction::minimizeAll, app);
    EXPECT_TRUE(log.isEmpty()); // runs later on the main thread
    // The queued minimize has to run while the three open windows are still in place, before the
    // list is replaced.
    desktop.settle();
    // With both windows minimized the same gesture turns into a restore; one open window would be
    // enough to make it minimize again.
    windows = {{1, true}, {2, true}};
    actions.perform(IconGestureAction::minimizeAll, app);
    desktop.settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("minimize:3"), QStringLiteral("restore:2")}));
}

TEST_F(IconGestureActionsTest, close_all_goes_on_past_a_window_that_refuses) {
    refusesToClose = 2;
    actions.perform(IconGestureAction::closeAll, app);
    desktop.settle();
    // Window 3 comes after the refusal at 2, so the loop must not stop at the first false.
    EXPECT_EQ(log, (QStringList{QStringLiteral("close:1"), QStringLiteral("close:2"), QStringLiteral("close:3")}));
}

TEST_F(IconGestureActionsTest, new_window_posts_command_n_to_the_apps_own_process) {
    actions.perform(IconGestureAction::newWindow, app);
    // The app is activated as well as sent the key, and both happen inside perform, without
    // settling the desktop.
    EXPECT_EQ(requests(), (QList<Recorded>{{Request::activate, 4242}}));
    EXPECT_EQ(log, QStringList{QStringLiteral("key:4242:45:100000")});
}

TEST_F(IconGestureActionsTest, show_window_previews_calls_the_closure_when_given) {
    int shown = 0;
    actions.perform(IconGestureAction::showWindowPreviews, app, [&] { ++shown; });
    // Without a closure the gesture must do nothing; calling an empty std::function would throw.
    actions.perform(IconGestureAction::showWindowPreviews, app);
    EXPECT_EQ(shown, 1);
}

TEST_F(IconGestureActionsTest, reveal_shows_the_installed_application_entry) {
    actions.perform(IconGestureAction::showInFinder, app);
    EXPECT_TRUE(log.isEmpty()); // not installed: nothing to reveal
    // The platform hands out the general interface, and installing an application is specific to
    // the simulated viewer, hence the downcast.
    auto& viewer = static_cast<platform::sim::SimFileViewer&>(desktop.platform().fileViewer());
    viewer.installApplication({app.bundleIdentifier, app.bundlePath, app.name});
    actions.perform(IconGestureAction::showInFinder, app);
    EXPECT_EQ(log, QStringList{QStringLiteral("reveal:") + app.bundlePath});
}

TEST_F(IconGestureActionsTest, gather_moves_usable_windows_and_activates_even_when_one_fails) {
    // Window 3 is minimized and 4 has its other flag set, so both are skipped. Window 2 is tried
    // and fails, yet 5 is still moved and the app activated.
    windows = {{1}, {2}, {3, true}, {4, false, true}, {5}};
    actions.gatherWindowsToCurrentSpace(app);
    desktop.settle();
    EXPECT_EQ(log, (QStringList{QStringLiteral("move:1>7@screen-1"), QStringLiteral("move:2>7@screen-1"),
                                QStringLiteral("move:5>7@screen-1")}));
    EXPECT_EQ(requests(), (QList<Recorded>{{Request::activate, 4242}}));
}

TEST_F(IconGestureActionsTest, gather_does_nothing_without_a_current_space_or_windows) {
    // Two separate reasons to stop: first no current space with three usable windows, then a space
    // but only a minimized window. In neither case is the app activated.
    currentSpace.reset();
    actions.gatherWindowsToCurrentSpace(app);
    currentSpace = 3;
    windows = {{1, true}};
    actions.gatherWindowsToCurrentSpace(app);
    desktop.settle();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(IconGestureActionsTest, relaunch_reopens_as_soon_as_the_app_has_quit) {
    actions.perform(IconGestureAction::relaunch, app);
    desktop.settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("unstash:4242")});
    // Stops here if nothing was launched, since first() needs a non-empty list.
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests().first().bundlePath, app.bundlePath);
}

TEST_F(IconGestureActionsTest, relaunch_of_an_app_that_keeps_running_reopens_after_fifty_waits) {
    // The app now ignores the request to quit, so only the limit on waiting can end the relaunch.
    desktop.workspace().setAppsQuitWhenAsked(false);
    actions.perform(IconGestureAction::relaunch, app);
    // The launch must come after 4950 ms and by 5050 ms, which fits fifty waits of 100 ms ending
    // at 5000 ms.
    desktop.advance(4950ms);
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());
    desktop.advance(100ms);
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1);
    // Ten more seconds bring no second launch, so the waiting has really ended.
    desktop.advance(10s);
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1);
}

TEST_F(IconGestureActionsTest, relaunch_without_an_application_entry_leaves_the_app_alone) {
    // With no path there is nothing to open again, so the app must not be asked to quit either; it
    // would be closed and not come back.
    app.bundlePath.clear();
    actions.perform(IconGestureAction::relaunch, app);
    desktop.settle();
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());
}

TEST_F(IconGestureActionsTest, expose_needs_a_bundle_identifier) {
    // An empty identifier gives no value at all, which differs from a service that answers false.
    EXPECT_EQ(actions.showExpose(QString()), std::nullopt);
    EXPECT_EQ(actions.showExpose(QStringLiteral("org.example.Editor")), true);
    // Drops the entry of the direct call above, so the one left at the end comes from perform with
    // the identifier still set.
    log.clear();
    actions.perform(IconGestureAction::showExpose, app);
    app.bundleIdentifier.clear();
    actions.perform(IconGestureAction::showExpose, app);
    desktop.settle();
    EXPECT_EQ(log, QStringList{QStringLiteral("expose:org.example.Editor")});
}

TEST_F(IconGestureActionsTest, work_queued_for_a_destroyed_performer_is_dropped) {
    {
        // The inner scope destroys the performer while its close request is still queued. Settling
        // afterwards must not run that work, which would use a dead object.
        IconGestureActions shortLived(desktop.platform(), services());
        shortLived.perform(IconGestureAction::closeAll, app);
    }
    desktop.settle();
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
} // namespace quayline
