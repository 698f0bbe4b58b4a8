/*
 * Drives the Paneforge facade from outside and checks what it announces, stores and logs, with a
 * simulated desktop standing in for the real system. The shared fixture builds the desktop and its
 * two applications first and the facade on top of them, but leaves tracking off, so a test can set
 * switches or add windows before it starts. A test then changes the desktop or calls the facade,
 * moves the simulated time on with settle or advance, and reads the result from signals, state
 * objects, the window server or the captured log. Nothing queued can be relied on until that time
 * step has run, which is why nearly every action is followed by one. Parameterized suites at the
 * end repeat one scenario over a table of named cases, and the last tests check the title matching
 * without a desktop.
 */
#include "paneforge/Paneforge.h"

#include "../tracking/TrackingWorld.h"
#include "paneforge/HeadlessMode.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimBadgeSource.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace paneforge {
namespace {

using namespace std::chrono_literals;
using test::LogCapture;
using Kind = ProcessEvent::Kind;

// The facade on a simulated desktop with a running Dock and two applications with Dock tiles.
class PaneforgeTest : public ::testing::Test {
protected:
    // The order matters: the Dock runs before it gets a tile, and Mail is added before its tile
    // because the tile's URL comes from mail.bundlePath. The desktop settles before the facade is
    // built, so the facade meets a finished desktop. Notes gets no tile and therefore no badge.
    PaneforgeTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        desktop.systemDock().launch();
        notes = addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        mail = addApp(200, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
        mailTile = desktop.systemDock().addApplicationTile(
            {.title = QStringLiteral("Mail"), .url = QUrl::fromLocalFile(mail.bundlePath), .statusLabel = "3"});
        desktop.settle();
        facade = std::make_unique<Paneforge>(desktop.platform());
    }
    // Tracking stops and the desktop settles while the facade still exists, so work the stop has
    // queued can finish against a live object. The second settle runs what the facade's
    // destruction leaves behind, while the desktop is still there.
    ~PaneforgeTest() override {
        facade->stopTracking();
        desktop.settle();
        facade.reset();
        desktop.settle();
    }

    // Writes a small desktop entry under the simulated data folder and uses its path as the bundle
    // path, so pid 100 gets .../applications/com.example.notes.desktop. The application is already
    // running when this returns; callers keep the returned record for its identifier and path.
    platform::RunningApp addApp(pid_t pid, const QString& identifier, const QString& name) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        // QFile creates a file but not its folders, so the folder has to exist before the open
        // below.
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        // Closing writes out the buffered text, so the entry is complete on disk before the
        // application is launched.
        file.close();
        platform::RunningApp app{.pid = pid, .bundleIdentifier = identifier, .name = name, .bundlePath = path};
        launch(app);
        return app;
    }
    // An application and its process.
    void launch(const platform::RunningApp& app) {
        desktop.processTable().addProcess({.pid = app.pid});
        desktop.addApp(app);
    }
    // Undoes launch: the workspace drops the application and the process table its pid, so neither
    // source still reports it.
    void terminate(pid_t pid) {
        desktop.workspace().terminateApp(pid);
        desktop.processTable().removeProcess(pid);
    }
    // The window is on screen at once. Tests with several windows pass other frames for the later
    // ones, so that no two of them share the default rectangle.
    platform::WindowId addWindow(pid_t pid, const QString& title, QRectF frame = {50, 50, 600, 400}) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = frame, .isOnScreen = true});
    }
    // Windows added before this call are stored when it returns. ASSERT_TRUE needs a function
    // without a return value, and on failure it leaves this helper, not the test that called it.
    void startAndSettle() {
        facade->startTracking();
        ASSERT_TRUE(desktop.advance(1s));
    }
    // Reads the record anew on each call, so tests call it again after an operation to see the
    // current isMinimized. The window must be stored already, which means after startAndSettle or
    // a later advance.
    CapturedWindow stored(platform::WindowId id) { return facade->storedWindow(id).value(); }
    // Runs an action and waits for its completion.
    std::optional<WindowOperationError> run(const std::function<void(Paneforge::Done)>& action) {
        // The outer optional tells whether the completion ran, the inner one whether it carried an
        // error. A completion with no error leaves the outer one filled and the inner one empty,
        // so run returns nullopt and EXPECT_FALSE(run(...)) reads as success. A completion that
        // never comes also returns nullopt, but fails the test at the has_value check.
        std::optional<std::optional<WindowOperationError>> result;
        action([&](std::optional<WindowOperationError> error) { result = error; });
        // The completion gets one simulated second to arrive. That covers the 0.12 second cover
        // lead time some tests set.
        EXPECT_TRUE(desktop.advance(1s));
        EXPECT_TRUE(result.has_value());
        return result.value_or(std::nullopt);
    }

    // Declared first, so it is built before the desktop and the facade and destroyed after them;
    // lines logged during their whole life are captured. The facade is declared last because it is
    // built on desktop.platform().
    LogCapture log;
    platform::sim::SimDesktop desktop;
    platform::RunningApp notes;
    platform::RunningApp mail;
    // Kept so that badge tests can change the label of Mail's tile later on.
    platform::sim::SimSystemDock::TileId mailTile = 0;
    std::unique_ptr<Paneforge> facade;
};

TEST_F(PaneforgeTest, starts_and_stops_the_tracker_and_the_dock_observers_by_their_switches) {
    EXPECT_FALSE(facade->isTrackingActive());
    EXPECT_TRUE(facade->orphanedMinimizedWindows().isEmpty());
    EXPECT_FALSE(facade->processSwitcherSelection());
    // Turned off before the start, so the handoff count below stays at 0 while the other Dock
    // observers begin. Minimize transitions are not touched here, and their count of 0 shows that
    // they are off unless asked for.
    facade->setTracksHandoff(false);
    QSignalSpy active(facade.get(), &Paneforge::isTrackingActiveChanged);
    facade->startTracking();
    // The repeated start must change nothing: the signal count and the log counts below stay at 1
    // instead of going to 2.
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(facade->isTrackingActive());
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(log.count("Starting window tracking"), 1);
    EXPECT_EQ(log.count("Starting native-dock minimized window tracking"), 1);
    EXPECT_EQ(log.count("Starting Cmd+Tab process switcher observation"), 1);
    EXPECT_EQ(log.count("Starting native-dock handoff tracking"), 0);
    EXPECT_EQ(log.count("Starting minimize transition tracking"), 0);

    // A switch changed while tracking takes effect at once; its current value changes nothing.
    facade->setTracksHandoff(true);
    facade->setTracksMinimizeTransitions(true);
    // A repeat of the value already set; the count of 1 below shows that it does not start a
    // second observer.
    facade->setTracksMinimizeTransitions(true);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(log.count("Starting native-dock handoff tracking"), 1);
    EXPECT_EQ(log.count("Starting minimize transition tracking"), 1);

    // Polling is started on its own, but stopTracking ends it as well, which the isBadgePolling
    // check after the stop relies on.
    facade->startBadgePolling();
    EXPECT_TRUE(facade->isBadgePolling());
    facade->stopTracking();
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(facade->isTrackingActive());
    EXPECT_FALSE(facade->isBadgePolling());
    // One change for the start and one for the stop; the repeated start added none.
    EXPECT_EQ(active.count(), 2);
    // Each observer stops exactly once, including the two that were switched on in the middle of
    // tracking.
    for (const char* line : {"Stopping window tracking", "Stopping native-dock minimized window tracking",
                             "Stopping native-dock handoff tracking", "Stopping Cmd+Tab process switcher observation",
                             "Stopping minimize transition tracking"})
        EXPECT_EQ(log.count(line), 1) << line;
}

TEST_F(PaneforgeTest, settings_reach_the_tracker_and_notify_only_on_a_change) {
    QSignalSpy quality(facade.get(), &Paneforge::previewCaptureQualityChanged);
    QSignalSpy headless(facade.get(), &Paneforge::headlessChanged);
    facade->setPreviewCaptureQuality(WindowCaptureQuality::best);
    // The same quality again: the spy must still count 1, because a setter that changes nothing
    // stays silent.
    facade->setPreviewCaptureQuality(WindowCaptureQuality::best);
    facade->setPreviewResolutionScale(2);
    facade->setHeadless(true);
    EXPECT_EQ(quality.count(), 1);
    EXPECT_EQ(headless.count(), 1);
    // The tracker was not started, so the settings reach its screenshot service directly from the
    // setters and do not wait for startTracking.
    EXPECT_EQ(facade->tracker().discovery().screenshotService().captureQuality, WindowCaptureQuality::best);
    EXPECT_EQ(facade->tracker().discovery().screenshotService().downsampleFactor, 2);
    EXPECT_TRUE(facade->tracker().discovery().screenshotService().headless);
    EXPECT_TRUE(HeadlessMode::isActive());
    // HeadlessMode is asked without going through the facade, so the mode is switched off again
    // here and does not carry over into tests that run later in the same process.
    facade->setHeadless(false);
    EXPECT_FALSE(HeadlessMode::isActive());

    facade->setPreviewCacheDuration(12);
    facade->setIgnoredPIDs({4242});
    EXPECT_EQ(facade->tracker().repository().previewCacheDuration(), 12);
    // Pid 4242 belongs to no application of the fixture: a pid can be ignored without anything
    // running under it.
    EXPECT_TRUE(facade->tracker().repository().isIgnoredOrExcluded(4242));
}

TEST_F(PaneforgeTest, process_events_pass_through_in_order_and_keep_the_application_state) {
    startAndSettle();
    EXPECT_EQ(facade->trackedApplications().size(), 2);
    EXPECT_EQ(facade->trackedApplications().first().pid, 100);
    QList<ProcessEvent> events;
    // Connected after startAndSettle, so the list holds no events from the two fixture
    // applications being found at the start.
    QObject::connect(facade.get(), &Paneforge::processEvents, [&](const ProcessEvent& e) { events.append(e); });
    QSignalSpy launching(facade.get(), &Paneforge::launchingApplicationsChanged);

    platform::RunningApp app{.pid = 300, .bundleIdentifier = "com.example.maps", .name = "Maps"};
    // An unfinished launch is what puts the application in the launching list; the event for it is
    // applicationWillLaunch, not applicationLaunched.
    app.isFinishedLaunching = false;
    launch(app);
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(facade->launchingApplications().size(), 1);
    EXPECT_TRUE(facade->isLaunching(app));
    // Takes the workspace's own record, marks it finished and adds it again under the same pid,
    // which is how the simulated desktop reports that the launch has ended.
    platform::RunningApp launched = *desktop.workspace().runningApplication(300);
    launched.isFinishedLaunching = true;
    desktop.addApp(launched);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(facade->isLaunching(app)) << "3 seconds after the launch";
    // The application stays listed for a while after its launched event: it is still there 1
    // second later and gone after 1 + 3 = 4 seconds.
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_FALSE(facade->isLaunching(app));
    // One change when the application joined the list and one when it left; the launched event in
    // between changes nothing.
    EXPECT_EQ(launching.count(), 2);
    ASSERT_EQ(facade->trackedApplications().size(), 3);
    EXPECT_EQ(facade->trackedApplications().last().pid, 300);
    EXPECT_EQ(facade->trackedPID(facade->trackedApplications().last()), 300);

    desktop.workspace().setFrontmost(300);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(facade->frontmostApplication());
    EXPECT_EQ(facade->frontmostApplication()->pid, 300);
    // Notes comes to the front before Maps is terminated, so that the deactivation of Maps is an
    // event of its own and stands ahead of its termination in the expected order.
    desktop.workspace().setFrontmost(100);
    ASSERT_TRUE(desktop.settle());
    terminate(300);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(facade->trackedApplications().size(), 2);

    QList<Kind> kinds;
    // An event may name its process by pid or through its application, so both are checked. The
    // optional application is tested before it is read.
    for (const ProcessEvent& e : events)
        if (e.pid == 300 || (e.application && e.application->pid == 300)) kinds.append(e.kind);
    EXPECT_EQ(kinds, (QList<Kind>{Kind::applicationWillLaunch, Kind::applicationLaunched, Kind::applicationActivated,
                                  Kind::applicationDeactivated, Kind::applicationTerminated}));
}

TEST_F(PaneforgeTest, a_launching_app_without_a_launched_event_leaves_the_list_after_thirty_seconds) {
    startAndSettle();
    platform::RunningApp app{.pid = 300, .bundleIdentifier = "com.example.maps", .name = "Maps"};
    app.isFinishedLaunching = false;
    launch(app);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(facade->isLaunching(app));
    // No launched event ever comes here, so only the time limit can remove the entry. 29 seconds
    // is just inside the thirty and 29 + 2 = 31 just past it.
    ASSERT_TRUE(desktop.advance(29s));
    EXPECT_TRUE(facade->isLaunching(app));
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_FALSE(facade->isLaunching(app));
}

TEST_F(PaneforgeTest, the_app_state_follows_its_windows_opening_minimizing_and_closing) {
    const auto first = addWindow(100, "Shopping list");
    startAndSettle();
    AppWindowState* state = facade->appState(100);
    // Asking twice gives the same object. The test depends on that, since it watches this one
    // pointer through all the changes below.
    EXPECT_EQ(facade->appState(100), state);
    EXPECT_EQ(state->windowCount(), 1);
    // Mail runs too but has no window, so its pid is not in the set.
    EXPECT_EQ(facade->windowedApplicationPIDs(), (QSet<std::int32_t>{100}));
    QSignalSpy versions(state, &AppWindowState::windowVersionChanged);

    const auto second = addWindow(100, "Ideas", {600, 100, 400, 400});
    ASSERT_TRUE(desktop.advance(1s));
    // At least one bump, not an exact number: a new window may reach the tracker through several
    // events in different turns of the main loop. The exact count per turn is checked in the burst
    // test.
    EXPECT_GE(versions.count(), 1);
    EXPECT_EQ(state->windowCount(), 2);
    EXPECT_EQ(state->openWindowCount(), 2);

    versions.clear();
    EXPECT_FALSE(run([&](auto done) { facade->minimize(stored(first), done); }));
    EXPECT_TRUE(desktop.windowServer().window(first)->isMinimized);
    EXPECT_GE(versions.count(), 1);
    // Minimized windows still count in windowCount but not in openWindowCount: two windows with
    // one minimized give 2 and 1. allWindowsMinimized turns true only once the second has gone as
    // well.
    EXPECT_EQ(state->openWindowCount(), 1);
    EXPECT_FALSE(state->allWindowsMinimized());
    EXPECT_FALSE(run([&](auto done) { facade->minimize(stored(second), done); }));
    EXPECT_TRUE(state->allWindowsMinimized());

    EXPECT_FALSE(run([&](auto done) { facade->restore(stored(first), done); }));
    EXPECT_FALSE(desktop.windowServer().window(first)->isMinimized);
    // The window server and the stored record are checked separately, because the facade has to
    // bring its own record up to date after the restore.
    EXPECT_FALSE(stored(first).isMinimized);

    versions.clear();
    EXPECT_FALSE(run([&](auto done) { facade->close(stored(second), done); }));
    EXPECT_GE(versions.count(), 1);
    EXPECT_EQ(state->windowCount(), 1);
    // The closed window leaves the state altogether, so the restored first window is the one that
    // remains.
    EXPECT_EQ(state->windows().first().id, first);
}

TEST_F(PaneforgeTest, window_queries_come_most_recent_first) {
    const auto a = addWindow(100, "A");
    const auto b = addWindow(100, "B", {600, 100, 400, 400});
    const auto c = addWindow(200, "C", {300, 300, 400, 400});
    startAndSettle();
    // The interaction times are written straight into the repository with a known order: A at
    // base, C one minute later and B five minutes later. Windows found together at the start would
    // have no order to rely on.
    const QDateTime base = desktop.platform().clock().wallNow();
    const QHash<platform::WindowId, int> minutes{{a, 0}, {b, 5}, {c, 1}};
    // The repository keeps its windows by pid, so the pid must match the owner: 200 for C and 100
    // for A and B. With the wrong pid the inner loop would not find the window and its time would
    // stay as it was.
    for (auto it = minutes.cbegin(); it != minutes.cend(); ++it)
        facade->tracker().repository().modify(it.key() == c ? 200 : 100, [&](WindowSet& set) {
            for (CapturedWindow& w : set)
                if (w.id == it.key()) w.lastInteractionTime = base.addSecs(60 * it.value());
        });
    QList<platform::WindowId> order;
    for (const CapturedWindow& w : facade->windowsForPID(100))
        order.append(w.id);
    EXPECT_EQ(order, (QList<platform::WindowId>{b, a}));
    order.clear();
    for (const CapturedWindow& w : facade->allWindows())
        order.append(w.id);
    // The order runs across applications and not application by application: B (5), C (1), A (0),
    // with Mail's window between the two of Notes.
    EXPECT_EQ(order, (QList<platform::WindowId>{b, c, a}));
    EXPECT_EQ(facade->appState(100)->windows().first().id, b);
}

TEST_F(PaneforgeTest, focus_announces_the_request_raises_the_window_and_makes_it_most_recent) {
    const auto first = addWindow(100, "Shopping list");
    const auto other = addWindow(200, "Inbox", {700, 60, 500, 500});
    startAndSettle();
    QList<std::uint32_t> requests;
    QObject::connect(facade.get(), &Paneforge::focusRequests, [&](std::uint32_t id) { requests.append(id); });

    EXPECT_FALSE(run([&](auto done) { facade->focus(stored(first), done); }));
    EXPECT_EQ(requests, (QList<std::uint32_t>{first}));
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, 100);
    // Focusing updates the interaction time, so the window moves to the head of the list without a
    // further event from the test.
    EXPECT_EQ(facade->allWindows().first().id, first);

    // An ignored application's window is left alone, yet the request is announced.
    facade->setIgnoredPIDs({200});
    // The focus ends without an error although nothing was raised: an ignored application counts
    // as nothing to do, not as a failure. The frontmost application is therefore still 100 below.
    EXPECT_FALSE(run([&](auto done) { facade->focus(stored(other), done); }));
    EXPECT_EQ(requests, (QList<std::uint32_t>{first, other}));
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, 100);
}

TEST_F(PaneforgeTest, a_burst_of_window_events_costs_one_flush_per_main_loop_turn) {
    const auto id = addWindow(100, "Shopping list");
    const auto other = addWindow(200, "Inbox", {700, 60, 500, 500});
    startAndSettle();
    AppWindowState* notesState = facade->appState(100);
    AppWindowState* mailState = facade->appState(200);
    // Both states are asked for first and the desktop settles afterwards, so that nothing queued
    // by creating them is counted in the first row.
    ASSERT_TRUE(desktop.settle());

    struct Row {
        const char* name;
        QList<WindowEvent> events;
        int notesBumps;
        int mailBumps;
    };
    const CapturedWindow window = stored(id);
    QList<WindowEvent> tenChanges;
    for (int i = 0; i < 10; ++i)
        tenChanges.append(WindowEvent::changed(window));
    // A client's 500 windows going at once: each is no longer stored when its event comes.
    QList<WindowEvent> manyGone;
    // 500 ids, 900000 to 900499, none of which the simulated desktop has given a window.
    for (std::uint32_t gone = 900000; gone < 900500; ++gone)
        manyGone.append(WindowEvent::disappeared(gone));
    manyGone.append(WindowEvent::changed(window));
    // A change names its window and so its owner, and bumps that application alone. A disappeared
    // event carries an id only; when the id is no longer stored, the owner cannot be looked up and
    // both states are bumped. Ten changes still cost 1 bump and 501 events cost 1 for each state,
    // because the bumps are gathered until the flush.
    const QList<Row> rows = {
        {"ten_changes_of_one_app", tenChanges, 1, 0},
        {"a_preview_of_a_stored_window", {WindowEvent::preview(other, QImage())}, 0, 1},
        {"a_window_no_longer_stored", {WindowEvent::disappeared(987654)}, 1, 1},
        {"500_windows_no_longer_stored_and_a_change", manyGone, 1, 1},
        {"activity_only", {WindowEvent::activity(100)}, 0, 0},
    };
    for (const Row& row : rows) {
        // New spies for each row, so each count starts at 0 and a row can be read by itself.
        QSignalSpy notesSpy(notesState, &AppWindowState::windowVersionChanged);
        QSignalSpy mailSpy(mailState, &AppWindowState::windowVersionChanged);
        // The events are emitted one after another with no settle between them, which keeps them
        // in one turn of the main loop. A settle inside this loop would allow a flush per event.
        for (const WindowEvent& e : row.events)
            Q_EMIT facade->tracker().events(e);
        ASSERT_TRUE(desktop.settle());
        EXPECT_EQ(notesSpy.count(), row.notesBumps) << row.name;
        EXPECT_EQ(mailSpy.count(), row.mailBumps) << row.name;
    }
}

TEST_F(PaneforgeTest, badge_states_read_the_dock_and_bump_once_per_change) {
    startAndSettle();
    AppWindowState* state = facade->appState(200);
    AppBadgeState* bundle = facade->badgeState(mail.bundleIdentifier);
    EXPECT_EQ(facade->badgeState(mail.bundleIdentifier), bundle);
    // The path goes up from the applications folder and down into it again, so it names the same
    // file in another spelling. Both spellings must lead to one state object, or two holders would
    // see different badges.
    EXPECT_EQ(facade->badgeState(QUrl::fromLocalFile(QFileInfo(mail.bundlePath).path() + "/../applications/" +
                                                     QFileInfo(mail.bundlePath).fileName())),
              facade->badgeState(QUrl::fromLocalFile(mail.bundlePath)));
    facade->refreshBadges();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(state->badgeText(), QStringLiteral("3"));
    EXPECT_EQ(state->badgeCount(), 3);
    EXPECT_EQ(bundle->badgeText(), QStringLiteral("3"));
    // Notes has no Dock tile, so the refresh finds nothing to give it.
    EXPECT_FALSE(facade->appState(100)->hasBadge());

    struct Row {
        const char* name;
        std::optional<QString> label;
        int bumps;
        qint64 count;
    };
    // The rows build on each other: the label starts at "3" and each row begins with what the row
    // before left. "12" over "3" is a change, "12" over "12" is not. A word is a badge with count
    // 0, so hasBadge and badgeCount have to be read separately; a removed label has neither.
    const QList<Row> rows = {{"new_number", "12", 1, 12},
                             {"same_number", "12", 0, 12},
                             {"word", "new", 1, 0},
                             {"removed", std::nullopt, 1, 0}};
    for (const Row& row : rows) {
        QSignalSpy badgeSpy(state, &AppWindowState::badgeVersionChanged);
        QSignalSpy windowSpy(state, &AppWindowState::windowVersionChanged);
        QSignalSpy bundleSpy(bundle, &AppBadgeState::badgeVersionChanged);
        desktop.systemDock().setStatusLabel(mailTile, row.label);
        ASSERT_TRUE(desktop.settle());
        facade->refreshBadges();
        ASSERT_TRUE(desktop.settle());
        EXPECT_EQ(badgeSpy.count(), row.bumps) << row.name;
        EXPECT_EQ(bundleSpy.count(), row.bumps) << row.name;
        // Badge and window versions are kept apart, so a view that shows windows is not redrawn
        // for a new badge number.
        EXPECT_EQ(windowSpy.count(), 0) << row.name;
        EXPECT_EQ(state->badgeCount(), row.count) << row.name;
        EXPECT_EQ(state->hasBadge(), row.label.has_value()) << row.name;
    }
}

TEST_F(PaneforgeTest, a_poll_in_flight_drops_the_next_and_switching_badges_off_clears_them) {
    startAndSettle();
    AppWindowState* state = facade->appState(200);
    facade->refreshBadges();
    // The second call comes while the first read is still running, so it is dropped and logged,
    // not queued.
    facade->refreshBadges();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(log.count("Badge poll skipped, refresh in flight"), 1);
    ASSERT_EQ(state->badgeText(), QStringLiteral("3"));

    QSignalSpy badgeSpy(state, &AppWindowState::badgeVersionChanged);
    facade->setBadgeTrackingEnabled(false);
    ASSERT_TRUE(desktop.settle());
    // The generation goes up with each change of the switch: 1 here, 2 when it goes back on, then
    // 3 and 4 for the quick pair below.
    EXPECT_EQ(facade->badgeTrackingGeneration(), 1);
    EXPECT_FALSE(state->hasBadge());
    EXPECT_EQ(badgeSpy.count(), 1);

    // Off and on again before the reset lands: the badges stay.
    facade->setBadgeTrackingEnabled(true);
    ASSERT_TRUE(desktop.settle());
    // No refreshBadges call here: switching badge tracking on reads the badges by itself.
    ASSERT_TRUE(state->hasBadge());
    facade->setBadgeTrackingEnabled(false);
    // There is no settle between off and on, so the reset queued by the first call finds tracking
    // on again when it runs, and must leave the badges alone.
    facade->setBadgeTrackingEnabled(true);
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(state->hasBadge());
    EXPECT_EQ(facade->badgeTrackingGeneration(), 4);
    // Badge tracking and polling are separate switches; turning tracking on does not start the
    // poll.
    EXPECT_FALSE(facade->isBadgePolling());
}

// Without the system Dock, badges come as the apps push them: a change is read again for that app alone, through
// its processes (a copy started since the last read included), its identifier and its bundle path (which its
// running copy has brought up to date, so it tells no change of its own).
TEST_F(PaneforgeTest, a_pushed_badge_is_read_again_for_the_app_that_pushed_it_alone) {
    desktop.systemDock().quit();
    // The Dock is taken away before tracking starts, so tracking begins without one and the badge
    // source is what the facade reads.
    desktop.systemDock().setAvailable(false);
    startAndSettle();
    platform::sim::SimBadgeSource& badges = desktop.badgeSource();
    // The states have to exist before the push, since they are what the read brings up to date:
    // one by identifier and one by bundle path for Mail, and one for Notes that must stay
    // untouched.
    AppBadgeState* mailBundle = facade->badgeState(mail.bundleIdentifier);
    AppBadgeState* mailPath = facade->badgeState(QUrl::fromLocalFile(mail.bundlePath));
    AppBadgeState* notesBundle = facade->badgeState(notes.bundleIdentifier);
    AppWindowState* firstMail = facade->appState(mail.pid);
    ASSERT_TRUE(desktop.settle());
    // A second process of Mail: the same identifier and bundle path under pid 201. It starts after
    // tracking has begun, so the facade has to find it by itself when the badge is pushed.
    platform::RunningApp copy = mail;
    copy.pid = 201;
    launch(copy);
    AppWindowState* secondMail = facade->appState(copy.pid);
    // Notes changes without telling: only a read of Notes finds it.
    {
        // Blocks the badge source's signals until the end of this scope. The 9 is in the source,
        // but nobody is told, so Notes would show it only if it were read without need.
        const QSignalBlocker quiet(&badges);
        badges.setPushedBadge(notes.bundleIdentifier, platform::LauncherBadge{.count = 9});
    }
    QSignalSpy mailBundleBumps(mailBundle, &AppBadgeState::badgeVersionChanged);
    QSignalSpy secondMailBumps(secondMail, &AppWindowState::badgeVersionChanged);
    QSignalSpy notesBumps(notesBundle, &AppBadgeState::badgeVersionChanged);

    badges.setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.count = 4});
    ASSERT_TRUE(desktop.settle());
    // One push reaches all four states: by identifier, by bundle path and by both processes.
    for (const std::optional<QString>& text :
         {mailBundle->badgeText(), mailPath->badgeText(), firstMail->badgeText(), secondMail->badgeText()})
        EXPECT_EQ(text, QStringLiteral("4"));
    // One bump although two processes carry the same badge; a second one would mean that the push
    // had been applied more than once.
    EXPECT_EQ(mailBundleBumps.count(), 1);
    EXPECT_EQ(secondMailBumps.count(), 1);
    EXPECT_FALSE(notesBundle->hasBadge()) << "Notes was not read";
    EXPECT_FALSE(facade->appState(notes.pid)->hasBadge());
    EXPECT_EQ(notesBumps.count(), 0);

    // Changes that come while one is read are read together after it.
    badges.setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.count = 5});
    // The source already holds this 9 from the blocked write. What is new is that its signals now
    // get through, so Notes is read and bumps for the first time.
    badges.setPushedBadge(notes.bundleIdentifier, platform::LauncherBadge{.count = 9});
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(secondMail->badgeText(), QStringLiteral("5"));
    EXPECT_EQ(notesBundle->badgeText(), QStringLiteral("9"));
    EXPECT_EQ(notesBumps.count(), 1);
}

TEST_F(PaneforgeTest, badge_polling_follows_its_interval_and_pauses_across_sleep) {
    startAndSettle();
    facade->startBadgePolling();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(log.count("Badge polling started"), 1);
    // 5.0 is the interval already in force, so the poll keeps running as scheduled.
    facade->setBadgePollInterval(5.0);
    EXPECT_EQ(log.count("Badge polling started"), 1) << "same interval: nothing rescheduled";
    // A different value stops the poll and starts it again, which adds a second started line and
    // also the first of the three stopped lines counted below.
    facade->setBadgePollInterval(0.25);
    EXPECT_EQ(log.count("Badge polling started"), 2);

    AppWindowState* state = facade->appState(200);
    QSignalSpy badgeSpy(state, &AppWindowState::badgeVersionChanged);
    desktop.systemDock().setStatusLabel(mailTile, QStringLiteral("9"));
    // 1500 ms is well short of the former 5 seconds, so a label picked up by now shows that the
    // new interval is in force.
    ASSERT_TRUE(desktop.advance(1500ms));
    EXPECT_EQ(badgeSpy.count(), 1) << "picked up by the one-second poll";

    // The wake pauses the poll until recovery is reported complete. The facade remembers that it
    // was polling and resumes by itself.
    Q_EMIT facade->tracker().events(WindowEvent::woke());
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(facade->isBadgePolling());
    facade->handleWakeRecoveryCompleted();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(facade->isBadgePolling());

    facade->stopBadgePolling();
    // A stop without a running poll logs nothing, so the count below is 3 and not 4.
    facade->stopBadgePolling();
    EXPECT_EQ(log.count("Badge polling stopped"), 3) << "the restart, the wake and the stop";
    Q_EMIT facade->tracker().events(WindowEvent::woke());
    ASSERT_TRUE(desktop.settle());
    // The poll was already stopped before this wake, so completed recovery must not start it: only
    // a poll that the wake itself paused is resumed.
    facade->handleWakeRecoveryCompleted();
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(facade->isBadgePolling());
}

TEST_F(PaneforgeTest, a_terminated_app_loses_its_state_and_a_quit_request_is_watched) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    // A copy taken while the window is stored. After the application has ended, stored(id) would
    // have nothing to return, and the last check still needs a record to pass in.
    const CapturedWindow window = stored(id);
    AppWindowState* state = facade->appState(100);
    QSignalSpy windowSpy(state, &AppWindowState::windowVersionChanged);
    QSignalSpy badgeSpy(state, &AppWindowState::badgeVersionChanged);

    desktop.workspace().setAppsQuitWhenAsked(false);
    EXPECT_EQ(facade->quitApplication(stored(id), false, 1.0)->pid, 100);
    // The application goes on running, so after this wait the ignored request is logged once. The
    // state must still be the same object, since a refused quit ends nothing.
    ASSERT_TRUE(desktop.advance(1500ms));
    EXPECT_EQ(log.count("App ignored quit request"), 1);
    EXPECT_EQ(facade->appState(100), state);

    desktop.workspace().setAppsQuitWhenAsked(true);
    EXPECT_TRUE(facade->quitApplication(stored(id), false, 5.0));
    ASSERT_TRUE(desktop.advance(1s));
    // The old state announces both versions when its process ends, so whoever still shows it
    // learns that its windows and badge are gone.
    EXPECT_GE(windowSpy.count(), 1);
    EXPECT_GE(badgeSpy.count(), 1);
    // Whoever held the earlier pointer has to ask for the pid again, as the facade now answers
    // with another object.
    EXPECT_NE(facade->appState(100), state) << "a new state after the process ended";
    EXPECT_FALSE(facade->storedWindow(id));
    // The record is valid but its application no longer runs, so there is nobody to ask and the
    // answer is empty.
    EXPECT_EQ(facade->quitApplication(window, false, 1.0), std::nullopt);
}

TEST_F(PaneforgeTest, own_minimize_announces_one_transition_and_the_docks_report_of_it_is_not_repeated) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    facade->setTracksMinimizeTransitions(true);
    facade->setCoverLeadTime(0.12);
    QList<MinimizeTransition> transitions;
    QObject::connect(facade.get(), &Paneforge::minimizeTransitions,
                     [&](const MinimizeTransition& t) { transitions.append(t); });

    // Adds 1 for a completion without an error and 100 for one with an error, so a single number
    // tells both: 2 is two successes, 101 one of each.
    int completions = 0;
    facade->minimize(stored(id), [&](auto error) { completions += error ? 100 : 1; });
    // Comes while the first minimize is still waiting out its lead time. The window is skipped,
    // yet this completion must still run, or its caller would wait for ever.
    facade->minimize(stored(id), [&](auto error) { completions += error ? 100 : 1; });
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(log.count("Skipped a window already in a transition"), 1);
    ASSERT_EQ(transitions.size(), 1);
    EXPECT_EQ(transitions[0].kind, MinimizeTransition::Kind::minimize);
    EXPECT_EQ(transitions[0].window.id, id);
    EXPECT_TRUE(transitions[0].isPerformedByPaneforge);
    EXPECT_TRUE(stored(id).isMinimized);
    // The sim desktop has no Dock report of its own here; the facade is told the title.
    facade->handleMinimizeStart(QStringLiteral("Shopping list"));
    // The report has the title of a window the facade has just minimized itself, so it is taken as
    // the echo of that minimize and announces nothing.
    EXPECT_EQ(transitions.size(), 1);

    // Toggle restores: one restore transition.
    std::optional<bool> minimized;
    // The result tells the state the window ends in, so false means that it was restored.
    facade->toggleMinimized(stored(id), [&](auto result) { minimized = result.value(); });
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(minimized, false);
    ASSERT_EQ(transitions.size(), 2);
    EXPECT_EQ(transitions[1].kind, MinimizeTransition::Kind::restore);
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);
}

TEST_F(PaneforgeTest, after_its_lead_time_an_own_restore_waits_for_the_cover_but_no_longer_than_its_limit) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    facade->setTracksMinimizeTransitions(true);
    facade->setCoverLeadTime(0.12);
    facade->minimize(stored(id), {});
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(desktop.windowServer().window(id)->isMinimized);

    // The facade gives the cover a function to call once it is ready. Holding these functions here
    // lets the test decide when the cover answers, or whether it does.
    std::vector<std::function<void()>> held;
    facade->setCoverReadiness([&](std::function<void()> ready) { held.push_back(std::move(ready)); });
    const auto restoreAndWait = [&](std::chrono::milliseconds wait) {
        facade->restore(stored(id), {});
        EXPECT_TRUE(desktop.advance(wait));
    };
    // Held past the lead time until the cover says it is ready.
    restoreAndWait(300ms);
    ASSERT_EQ(held.size(), 1u);
    // The 300 ms wait is longer than the 120 ms lead time, so the cover is all that still holds
    // the window back.
    EXPECT_TRUE(desktop.windowServer().window(id)->isMinimized) << "moved before the cover was ready";
    held.back()();
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);

    // A cover that never answers holds the window no longer than the limit; its late word then does nothing.
    facade->minimize(stored(id), {});
    ASSERT_TRUE(desktop.advance(2s));
    ASSERT_TRUE(desktop.windowServer().window(id)->isMinimized);
    // The lead time and the cover's limit run one after the other, so the longest hold is their
    // sum, here in milliseconds. The checks stand 40 ms before it and, after 80 ms more, 40 ms
    // past it.
    const auto limit = std::chrono::milliseconds(qint64((0.12 + Paneforge::coverReadyLimit) * 1000));
    restoreAndWait(limit - 40ms);
    EXPECT_TRUE(desktop.windowServer().window(id)->isMinimized);
    ASSERT_TRUE(desktop.advance(80ms));
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);
    ASSERT_GE(held.size(), 2u);
    // Calls the function that was already answered as well as the late one. Neither may move the
    // window again.
    for (const auto& ready : held)
        ready();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(desktop.windowServer().window(id)->isMinimized);
    // The readiness function refers to the local list above, which ends with the test body, while
    // the facade lives on until the fixture is torn down. It is taken out before that.
    facade->setCoverReadiness(nullptr);
}

TEST_F(PaneforgeTest, a_dock_reported_minimize_is_matched_to_a_window_once) {
    const auto back = addWindow(100, "Budget 2027");
    const auto front = addWindow(200, "Budget 2027", {700, 60, 500, 500});
    startAndSettle();
    // Both windows have the same title, so the frontmost application decides which one the first
    // report means.
    desktop.workspace().setFrontmost(200);
    ASSERT_TRUE(desktop.settle());
    QList<MinimizeTransition> transitions;
    QObject::connect(facade.get(), &Paneforge::minimizeTransitions,
                     [&](const MinimizeTransition& t) { transitions.append(t); });

    // The transitions switch was not turned on in this test; a report handed to the facade
    // directly is announced all the same.
    facade->handleMinimizeStart(QStringLiteral("Budget 2027"));
    ASSERT_EQ(transitions.size(), 1);
    EXPECT_EQ(transitions[0].window.id, front) << "the frontmost app's window wins";
    EXPECT_FALSE(transitions[0].isPerformedByPaneforge);
    EXPECT_FALSE(transitions[0].image);
    // A second report of the title is another window minimizing; a third finds none left.
    facade->handleMinimizeStart(QStringLiteral("Budget 2027"));
    ASSERT_EQ(transitions.size(), 2);
    // The front window is already matched, so the same title now goes to the one that is left,
    // although its application is not frontmost.
    EXPECT_EQ(transitions[1].window.id, back);
    facade->handleMinimizeStart(QStringLiteral("Budget 2027"));
    EXPECT_EQ(transitions.size(), 2);
    EXPECT_TRUE(log.has("Minimize start matched no window still to minimize", "title=Budget 2027"));
    // An unknown title falls back on the frontmost app's only window (already matched here).
    facade->handleMinimizeStart(QStringLiteral("Nothing like it"));
    EXPECT_TRUE(log.has("Minimize start matched the frontmost app's only window", "title=Nothing like it"));
    // The fallback does find the window, as the log shows, but that window was matched by the
    // first report and is not announced twice.
    EXPECT_EQ(transitions.size(), 2);
}

TEST_F(PaneforgeTest, a_minimize_reported_with_its_window_is_that_window_and_never_a_namesake) {
    const auto back = addWindow(100, "xterm");
    const auto middle = addWindow(100, "xterm", {300, 60, 500, 500});
    addWindow(200, "xterm", {700, 60, 500, 500});
    startAndSettle();
    desktop.workspace().setFrontmost(200);
    ASSERT_TRUE(desktop.settle());
    QList<std::uint32_t> animated;
    QObject::connect(facade.get(), &Paneforge::minimizeTransitions,
                     [&](const MinimizeTransition& t) { animated.append(t.window.id); });

    // The window server changes first and the desktop settles, so the stored record already says
    // minimized when the report with its id arrives.
    desktop.windowServer().setMinimized(back, true);
    ASSERT_TRUE(desktop.settle());
    facade->handleMinimizeStart(QStringLiteral("xterm"), back);
    EXPECT_EQ(animated, QList<std::uint32_t>{back}) << "not the frontmost window of the same title";

    // A window the facade has not stored yet is no reason to pick one of the same title.
    facade->handleMinimizeStart(QStringLiteral("xterm"), 987654);
    // The id wins over the title: three windows are called xterm, but none has this id, so the
    // report is logged and dropped.
    EXPECT_EQ(animated, QList<std::uint32_t>{back});
    EXPECT_TRUE(log.has("Minimize start named a window that is not stored", "wid=987654 title=xterm"));

    // Within moments of each other: another window, and the first one again after it was restored.
    desktop.windowServer().setMinimized(middle, true);
    ASSERT_TRUE(desktop.settle());
    facade->handleMinimizeStart(QStringLiteral("xterm"), middle);
    // The restore in between makes the next minimize a new event. Without it, a second report for
    // the same window would look like a repeat of the first.
    desktop.windowServer().setMinimized(back, false);
    desktop.windowServer().setMinimized(back, true);
    ASSERT_TRUE(desktop.settle());
    facade->handleMinimizeStart(QStringLiteral("xterm"), back);
    EXPECT_EQ(animated, (QList<std::uint32_t>{back, middle, back}));
}

TEST_F(PaneforgeTest, the_window_servers_report_of_an_own_minimize_is_never_announced_again_even_when_declined) {
    const auto announced = addWindow(100, "Shopping list");
    const auto declined = addWindow(100, "Budget 2027", {700, 60, 500, 500});
    startAndSettle();
    // No Dock: the window server reports each minimize with its window, as on X11.
    desktop.systemDock().setAvailable(false);
    facade->setTracksMinimizeTransitions(true);
    // Decides for each own transition whether it is announced. Declining affects the announcement
    // alone; the window is minimized just the same, as the check on its stored record shows.
    facade->setShouldAnnounceOwnTransition(
        [&](const CapturedWindow& window, MinimizeTransition::Kind) { return window.id == announced; });
    QList<MinimizeTransition> transitions;
    QObject::connect(facade.get(), &Paneforge::minimizeTransitions,
                     [&](const MinimizeTransition& t) { transitions.append(t); });

    EXPECT_FALSE(run([&](auto done) {
        // The completion of minimizeAll takes no argument, so it is wrapped to call done with an
        // empty error, as run expects.
        facade->minimizeAll({stored(announced), stored(declined)}, [done] { done({}); });
    }));
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(stored(declined).isMinimized);
    // One transition for two minimized windows. The window server reports both, and neither report
    // may be announced: not a second time for the first window, nor at all for the declined one.
    ASSERT_EQ(transitions.size(), 1);
    EXPECT_EQ(transitions[0].window.id, announced);
}

// One way in which the facade's own minimize comes to nothing, with the step that brings it about
// and the step that takes it back, so that the later minimize meets a normal desktop.
struct UnmadeMinimizeCase {
    const char* name;
    // Makes the package's own minimize fail or be declined, and undoes that.
    std::function<void(platform::sim::SimDesktop&, Paneforge&, pid_t)> arrange;
    std::function<void(platform::sim::SimDesktop&, Paneforge&, pid_t)> undo;
};

// GoogleTest finds this overload through the type's namespace and shows the case name in messages;
// otherwise it would print the bytes of the struct.
void PrintTo(const UnmadeMinimizeCase& row, std::ostream* out) {
    *out << row.name;
}

// Joins the desktop fixture with a parameter, which TestWithParam alone would not allow, as it
// brings its own Test base.
class UnmadeOwnMinimize : public PaneforgeTest, public ::testing::WithParamInterface<UnmadeMinimizeCase> {};

TEST_P(UnmadeOwnMinimize, hides_no_real_minimize_of_the_window_that_follows) {
    const auto id = addWindow(100, "Shopping list");
    startAndSettle();
    desktop.systemDock().setAvailable(false);
    facade->setTracksMinimizeTransitions(true);
    QList<MinimizeTransition> transitions;
    QObject::connect(facade.get(), &Paneforge::minimizeTransitions,
                     [&](const MinimizeTransition& t) { transitions.append(t); });

    GetParam().arrange(desktop, *facade, 100);
    // The result is ignored because the cases differ in how they end. What counts is checked
    // below: the window is not minimized.
    run([&](auto done) { facade->minimize(stored(id), done); });
    GetParam().undo(desktop, *facade, 100);
    ASSERT_TRUE(desktop.settle());
    ASSERT_FALSE(desktop.windowServer().window(id)->isMinimized);
    // The attempt may already have announced a transition; it is cleared so that only the later
    // minimize is counted.
    transitions.clear();

    // Moments later the window is minimized through the window manager, which reports it: someone else's.
    desktop.windowServer().setMinimized(id, true);
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(transitions.size(), 1);
    EXPECT_EQ(transitions[0].window.id, id);
    // The facade expects the window server to echo its own minimize. If that expectation outlived
    // an attempt that came to nothing, this minimize by someone else would be swallowed or taken
    // for its own.
    EXPECT_FALSE(transitions[0].isPerformedByPaneforge);
}

// In the first case the application stops answering accessibility calls, in the second its pid is
// ignored; both are set back by undo. The case names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnmadeOwnMinimize,
    ::testing::Values(
        UnmadeMinimizeCase{"failed",
                           [](auto& desktop, auto&, pid_t pid) { desktop.accessibility().setResponding(pid, false); },
                           [](auto& desktop, auto&, pid_t pid) { desktop.accessibility().setResponding(pid, true); }},
        UnmadeMinimizeCase{"declined", [](auto&, Paneforge& facade, pid_t pid) { facade.setIgnoredPIDs({pid}); },
                           [](auto&, Paneforge& facade, pid_t) { facade.setIgnoredPIDs({}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A hide or minimize given while Restore All still runs: the restore stops and leaves the windows withdrawn.
struct WithdrawnCase {
    const char* name;
    bool tracksTransitions;
    bool hides; // else minimizes all
};

void PrintTo(const WithdrawnCase& row, std::ostream* out) {
    *out << row.name;
}

class RestoreAllThenWithdrawn : public PaneforgeTest, public ::testing::WithParamInterface<WithdrawnCase> {};

TEST_P(RestoreAllThenWithdrawn, the_restore_never_brings_the_windows_back) {
    const WithdrawnCase& row = GetParam();
    const auto first = addWindow(100, "Shopping list");
    const auto second = addWindow(100, "Budget 2027", {700, 60, 500, 500});
    startAndSettle();
    facade->setTracksMinimizeTransitions(row.tracksTransitions);
    run([&](auto done) { facade->minimizeAll({stored(first), stored(second)}, [done] { done({}); }); });
    // Both windows must really be minimized first, or the restore would have nothing to do and the
    // checks below would prove little.
    ASSERT_TRUE(desktop.windowServer().window(first)->isMinimized &&
                desktop.windowServer().window(second)->isMinimized);
    // The workspace keeps its requests in a growing list; the size now marks where the requests of
    // the restore begin.
    const qsizetype requestsBefore = desktop.workspace().requests().size();

    bool restoreEnded = false;
    bool withdrawn = false;
    facade->restoreAll({stored(first), stored(second)}, [&](bool wasWithdrawn) {
        restoreEnded = true;
        withdrawn = wasWithdrawn;
    });
    // The withdrawal is given with no time step after restoreAll, so the restore is still under
    // way when it arrives.
    if (row.hides)
        desktop.workspace().hide(100);
    else
        facade->minimizeAll({stored(first), stored(second)});
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(restoreEnded);
    EXPECT_TRUE(withdrawn);

    using Request = platform::sim::SimWorkspace::Request;
    // An unhide or activate from here on would bring the application back against the later wish
    // of the user, so neither may appear.
    for (qsizetype i = requestsBefore; i < desktop.workspace().requests().size(); ++i) {
        const Request request = desktop.workspace().requests()[i].request;
        EXPECT_NE(request, Request::unhide) << "request " << i;
        EXPECT_NE(request, Request::activate) << "request " << i;
    }
    if (row.hides) {
        EXPECT_TRUE(desktop.workspace().runningApplication(100)->isHidden);
        // Only the second window is checked in the hidden cases, since the restore may already
        // have reached the first before the hide took effect.
        EXPECT_TRUE(desktop.windowServer().window(second)->isMinimized) << "the restore went on to the next window";
    } else {
        EXPECT_TRUE(desktop.windowServer().window(first)->isMinimized);
        EXPECT_TRUE(desktop.windowServer().window(second)->isMinimized);
        EXPECT_TRUE(stored(first).isMinimized && stored(second).isMinimized);
    }
}

// Both ways of withdrawing, each with transitions off and on, because the lead time changes when
// the restore reaches its windows.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreAllThenWithdrawn,
                         ::testing::Values(WithdrawnCase{"hidden", false, true},
                                           WithdrawnCase{"hidden_with_transitions", true, true},
                                           WithdrawnCase{"minimized", false, false},
                                           WithdrawnCase{"minimized_with_transitions", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A minimize of one window of an app while a restore of another of its windows runs: each keeps its own way.
struct OtherWindowCase {
    const char* name;
    bool tracksTransitions;
    bool restoresBoth; // else restores the first alone while the second is minimized
};

void PrintTo(const OtherWindowCase& row, std::ostream* out) {
    *out << row.name;
}

class RestoreThenOtherWindowMinimized : public PaneforgeTest, public ::testing::WithParamInterface<OtherWindowCase> {};

TEST_P(RestoreThenOtherWindowMinimized, the_restore_goes_on_for_the_windows_not_minimized_since) {
    const OtherWindowCase& row = GetParam();
    const auto first = addWindow(100, "Shopping list");
    const auto second = addWindow(100, "Budget 2027", {700, 60, 500, 500});
    startAndSettle();
    facade->setTracksMinimizeTransitions(row.tracksTransitions);
    // Only the windows to be restored are minimized beforehand. When the first is restored alone,
    // the second is still open, so that minimizing it during the restore is a real change.
    const QList<platform::WindowId> restored = row.restoresBoth ? QList{first, second} : QList{first};
    QList<CapturedWindow> windows;
    for (platform::WindowId id : restored)
        windows.append(stored(id));
    run([&](auto done) { facade->minimizeAll(windows, [done] { done({}); }); });
    ASSERT_TRUE(desktop.windowServer().window(first)->isMinimized);
    windows.clear();
    // The records are read again because those collected before the minimize still say that the
    // windows are open.
    for (platform::WindowId id : restored)
        windows.append(stored(id));
    // The window that must end up minimized: the first when both are restored, as it is minimized
    // again on its return, otherwise the second.
    const platform::WindowId minimized = row.restoresBoth ? first : second;

    bool ended = false;
    std::optional<WindowOperationError> error;
    std::optional<bool> withdrawn;
    bool minimizedAgain = false;
    if (row.restoresBoth) {
        // The first window is minimized again as soon as it is back, before the restore reaches the second.
        QObject::connect(
            facade.get(), &Paneforge::windowEvents, facade.get(),
            [&](const WindowEvent& event) {
                // The flag comes first, since the minimize below causes further change events for
                // the same window. The event's window is read only once the kind and the id fit.
                if (minimizedAgain || event.kind != WindowEvent::Kind::windowChanged || event.windowID != first ||
                    event.window->isMinimized)
                    return;
                // Set before the call, so an event emitted from within minimize finds it already
                // true and does not start another.
                minimizedAgain = true;
                facade->minimize(*event.window);
            },
            Qt::DirectConnection);
        // The direct connection above runs its handler inside the emission, so the first window is
        // minimized again before the restore can go on to the second.
        facade->restoreAll(windows, [&](bool wasWithdrawn) {
            ended = true;
            withdrawn = wasWithdrawn;
        });
    } else {
        facade->restore(windows.first(), [&](auto result) {
            ended = true;
            error = result;
        });
        facade->minimize(stored(second));
    }
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(ended);
    // Minimizing one window does not withdraw the restore of another, so the single restore ends
    // without an error even though both belong to the same application.
    EXPECT_FALSE(error.has_value()) << (error ? describe(*error).toStdString() : "");
    if (row.restoresBoth) {
        EXPECT_EQ(withdrawn, true) << "the caller hears of the first window's minimize";
    }
    EXPECT_TRUE(desktop.windowServer().window(minimized)->isMinimized);
    EXPECT_FALSE(desktop.windowServer().window(row.restoresBoth ? second : first)->isMinimized);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreThenOtherWindowMinimized,
                         ::testing::Values(OtherWindowCase{"restore", false, false},
                                           OtherWindowCase{"restore_with_transitions", true, false},
                                           OtherWindowCase{"restore_all", false, true},
                                           OtherWindowCase{"restore_all_with_transitions", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hide that comes once the restore has brought its window forward, before the caller hears the restore ended:
// the caller, which would activate the app next, hears of it.
TEST_F(PaneforgeTest, a_hide_just_after_a_restore_brought_the_window_back_is_reported_as_a_withdrawal) {
    const auto first = addWindow(100, "Shopping list");
    startAndSettle();
    facade->setTracksMinimizeTransitions(false);
    run([&](auto done) { facade->minimize(stored(first), done); });
    ASSERT_TRUE(desktop.windowServer().window(first)->isMinimized);
    // With Mail in front, the restore has to activate Notes anew, and that activation is the
    // signal on which the hide below waits.
    desktop.workspace().setFrontmost(200);
    bool hid = false;
    QObject::connect(
        &desktop.workspace(), &platform::Workspace::applicationActivated, facade.get(),
        [&](const platform::RunningApp& app) {
            // Hides once and only for Notes; activations of other applications pass by.
            if (hid || app.pid != 100) return;
            hid = true;
            desktop.workspace().hide(100);
        },
        Qt::DirectConnection);
    bool ended = false;
    std::optional<WindowOperationError> error;
    facade->restore(stored(first), [&](auto result) {
        ended = true;
        error = result;
    });
    ASSERT_TRUE(desktop.advance(2s));
    ASSERT_TRUE(ended);
    // Without this check the test could report a wrong error although the hide it is about never
    // happened.
    ASSERT_TRUE(hid) << "the restore never activated the app";
    EXPECT_TRUE(isWithdrawal(error)) << (error ? describe(*error).toStdString() : "no error");
}

struct TitleCase {
    const char* name;
    QString windowTitle;
    QString reported;
    bool matches;
};

void PrintTo(const TitleCase& row, std::ostream* out) {
    *out << row.name;
}

// Needs no desktop: windowsMatchingTitle is called on the class with a list made by hand.
class TitleMatching : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleMatching, reported_titles_find_their_window) {
    const TitleCase& row = GetParam();
    CapturedWindow window;
    window.id = 7;
    window.title = row.windowTitle;
    EXPECT_EQ(Paneforge::windowsMatchingTitle({window}, row.reported).size(), row.matches ? 1 : 0);
}

// Case, outer spaces and a lone dash do not count, so "  Quarterly - REPORT " matches "quarterly
// report". The same words in another order match, and so does a title contained in the window's,
// as "Inbox" is in "Inbox — Mail".
INSTANTIATE_TEST_SUITE_P(Titles, TitleMatching,
                         ::testing::Values(TitleCase{"exact", "Inbox", "Inbox", true},
                                           TitleCase{"normalized", "quarterly report", "  Quarterly - REPORT ", true},
                                           TitleCase{"words_in_another_order", "one two three four",
                                                     "four three two one", true},
                                           TitleCase{"contained", "Inbox — Mail", "Inbox", true},
                                           TitleCase{"unrelated", "Inbox", "Calendar", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The title is split at spaces, lowered and joined again with single spaces: the dash in "  Draft
// — Notes 2 " is a piece without letters or digits and falls out, while "2" stays. A title made
// only of such pieces becomes empty.
TEST(NormalizedTitle, drops_pieces_without_letters_or_digits) {
    EXPECT_EQ(Paneforge::normalizedTitle(QStringLiteral("  Draft — Notes 2 ")), QStringLiteral("draft notes 2"));
    EXPECT_EQ(Paneforge::normalizedTitle(QStringLiteral(" - ")), QString());
}

} // namespace
} // namespace paneforge

