/*
 * Drives a simulated workspace through launches and app requests, checking the resulting state,
 * the signals and the log it keeps of what was asked. Launch results reach their callback only
 * once the desktop settles, while requests such as hide or activate show their effect at once.
 */
#include "platform/sim/SimWorkspace.h"

#include "platform/sim/SimDesktop.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace platform::sim {
namespace {

// The path is derived from the id, so a test can launch the same app by either.
RunningApp installed(const QString& id) {
    RunningApp app;
    app.bundleIdentifier = id;
    app.name = id;
    app.bundlePath = QStringLiteral("/apps/") + id;
    return app;
}

TEST(SimWorkspace, launch_starts_an_installed_app_or_brings_the_running_one_forward) {
    SimDesktop desktop;
    SimWorkspace& workspace = desktop.workspace();
    workspace.addInstalledApp(installed("org.example.editor"));
    QList<LaunchResult> results;
    auto collect = [&](const LaunchResult& result) { results.append(result); };
    LaunchRequest byId;
    byId.bundleIdentifier = "org.example.editor";
    workspace.launchApplication(byId, collect);
    LaunchRequest byPath;
    // No identifier is given, so the app has to be found by its path alone.
    byPath.bundlePath = "/apps/org.example.editor";
    workspace.launchApplication(byPath, collect);
    LaunchRequest missing;
    missing.bundleIdentifier = "org.example.missing";
    workspace.launchApplication(missing, collect);
    EXPECT_TRUE(results.isEmpty()) << "answers come later, as from a real launch";
    desktop.settle();

    ASSERT_EQ(results.size(), 3);
    ASSERT_TRUE(results[0].succeeded());
    EXPECT_EQ(results[1].pid, results[0].pid) << "the running copy is reused";
    EXPECT_FALSE(results[2].succeeded());
    EXPECT_TRUE(results[2].errorMessage.contains("org.example.missing"));
    ASSERT_EQ(workspace.runningApplications().size(), 1);
    EXPECT_EQ(workspace.frontmostApplication()->pid, results[0].pid);
    // The failed launch is recorded too.
    EXPECT_EQ(workspace.launchRequests().size(), 3);
}

TEST(SimWorkspace, requests_change_the_app_and_are_recorded) {
    SimDesktop desktop;
    SimWorkspace& workspace = desktop.workspace();
    desktop.addApp(installed("a")).addApp(installed("b"));
    const pid_t a = workspace.runningApplications()[0].pid;
    const pid_t b = workspace.runningApplications()[1].pid;
    QSignalSpy changed(&workspace, &Workspace::applicationChanged);
    QSignalSpy deactivated(&workspace, &Workspace::applicationDeactivated);

    EXPECT_TRUE(workspace.hide(a));
    EXPECT_TRUE(workspace.runningApplication(a)->isHidden);
    EXPECT_TRUE(workspace.activate(a));
    EXPECT_FALSE(workspace.runningApplication(a)->isHidden) << "activation unhides";
    // One change for hiding, one for the unhiding that came with activation.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(workspace.activate(b));
    // Activating a put no other app out of front; activating b then displaced a.
    EXPECT_EQ(deactivated.count(), 1);

    workspace.setAppsQuitWhenAsked(false);
    // True means the request was delivered, not that the app has gone.
    EXPECT_TRUE(workspace.terminate(a));
    EXPECT_TRUE(workspace.runningApplication(a).has_value()) << "it refused to quit";
    EXPECT_TRUE(workspace.forceTerminate(a));
    EXPECT_FALSE(workspace.runningApplication(a).has_value());
    EXPECT_FALSE(workspace.hide(a));
    using R = SimWorkspace::Request;
    // The last hide returned false because a was no longer running, and it left no entry: five
    // requests are recorded, not six.
    EXPECT_EQ(workspace.requests(),
              (QList<SimWorkspace::RecordedRequest>{
                  {R::hide, a}, {R::activate, a}, {R::activate, b}, {R::terminate, a}, {R::forceTerminate, a}}));
}

} // namespace
} // namespace platform::sim
