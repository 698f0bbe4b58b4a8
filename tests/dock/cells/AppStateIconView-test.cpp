// The app cell on the simulated desktop: the launch gate on virtual time, the state readers, and what the
// cell shows and does for a click.

#include "dock/cells/AppStateIconView.h"

#include "PinnedAppState.h"
#include "core/DebugLogger.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppGroupBadgeReader.h"
#include "dock/cells/ClickActionFlight.h"
#include "dock/cells/OptimisticLaunchGate.h"
#include "dock/cells/PreviewsMatchingBoundWindow.h"
#include "dock/cells/WindowStateReader.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimBadgeSource.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/ActiveWindowHider.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;
using platform::sim::SimWorkspace;

namespace quayline {
namespace {

// ---- the launch gate ----

struct GateStep {
    // Begin and end are carried out by calling the gate, while wait moves the virtual clock by
    // `seconds`, which the other two ops ignore.
    enum Op { begin, end, wait } op;
    double seconds = 0; // wait
    // What isLaunching() must return right after this step, so a state that goes wrong halfway
    // through a case is caught at the step that caused it.
    bool launching = false;
};

// One scripted life of a gate. `name` doubles as the gtest case name, so it may hold only letters,
// digits and underscores and must be unique within the suite.
struct GateCase {
    const char* name;
    std::vector<GateStep> steps;
    // Total isLaunchingChanged signals over the whole case. It counts changes of state, not calls:
    // a begin while already launching, or an end while idle, adds nothing.
    int notifications;
};

class OptimisticLaunchGateTest : public ::testing::TestWithParam<GateCase> {};

// Plays the steps of one case against a fresh gate whose timer runs on the simulated scheduler, so
// ten seconds cost no real time. The state is checked after each step and the number of signals
// once at the end.
TEST_P(OptimisticLaunchGateTest, shows_launching_from_begin_until_end_or_ten_seconds) {
    SimDesktop desktop;
    OptimisticLaunchGate gate(desktop.platform().scheduler());
    QSignalSpy changed(&gate, &OptimisticLaunchGate::isLaunchingChanged);
    int index = 0;
    for (const GateStep& step : GetParam().steps) {
        if (step.op == GateStep::begin) gate.begin();
        if (step.op == GateStep::end) gate.end();
        if (step.op == GateStep::wait)
            desktop.advance(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(step.seconds)));
        EXPECT_EQ(gate.isLaunching(), step.launching) << "after step " << index;
        ++index;
    }
    // The per-step checks would miss a signal sent without a change of state, or one sent twice;
    // the total catches both.
    EXPECT_EQ(changed.count(), GetParam().notifications);
}

using S = GateStep;
// Waits add up within a case. In the restart case the second begin comes at 6 s and moves the
// deadline from 10 s to 16 s: at 12 s the gate is still launching, at 16.1 s it is not. That makes
// one change up and one down, hence 2. The last case goes through two full rounds, hence 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptimisticLaunchGateTest,
    ::testing::Values(
        GateCase{"a_launch_never_reported_ends_ten_seconds_after_the_click",
                 {{S::begin, 0, true}, {S::wait, 9.9, true}, {S::wait, 0.2, false}, {S::wait, 20, false}},
                 2},
        GateCase{"end_before_the_time_out_leaves_no_late_change",
                 {{S::begin, 0, true}, {S::wait, 5, true}, {S::end, 0, false}, {S::wait, 10, false}},
                 2},
        GateCase{
            "a_second_begin_restarts_the_ten_seconds",
            {{S::begin, 0, true}, {S::wait, 6, true}, {S::begin, 0, true}, {S::wait, 6, true}, {S::wait, 4.1, false}},
            2},
        GateCase{"end_while_not_launching_tells_nobody", {{S::end, 0, false}, {S::wait, 11, false}}, 0},
        GateCase{"begin_after_the_time_out_shows_launching_again",
                 {{S::begin, 0, true}, {S::wait, 10.1, false}, {S::begin, 0, true}, {S::wait, 10.1, false}},
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The gate is destroyed with its timer still pending. Advancing 11 s passes the ten-second
// deadline, so a callback left in the scheduler would run here against freed memory.
TEST(OptimisticLaunchGate, a_gate_released_while_launching_cancels_its_time_out) {
    SimDesktop desktop;
    auto gate = std::make_unique<OptimisticLaunchGate>(desktop.platform().scheduler());
    gate->begin();
    gate.reset();
    EXPECT_TRUE(desktop.advance(11s)); // nothing touches the gone gate
}

// ---- the window click action in flight ----

struct FlightStep {
    // Begin asks for a new flight, finish ends the one named by `flight`, and wait moves the
    // virtual clock by `seconds`.
    enum Op { begin, finish, wait } op;
    int flight = 0;     // begin: which flight it starts (0: expected to be dropped); finish: which one ends
    double seconds = 0; // wait
    // What isInFlight() must return after the step. For a begin that is dropped it stays true,
    // because the earlier flight is still running.
    bool inFlight = false;
};

// Flight numbers are local to a case: a begin step stores its flight under the number and a later
// finish step looks it up again.
struct FlightCase {
    const char* name;
    std::vector<FlightStep> steps;
};

class ClickActionFlightTest : public ::testing::TestWithParam<FlightCase> {};

// Same scheme as the launch gate test, but each accepted begin hands back a flight value that
// finish needs. Keeping these values by number lets a case finish an old flight after a newer one
// has started.
TEST_P(ClickActionFlightTest, one_action_at_a_time_and_none_blocks_the_clicks_past_its_time_out) {
    SimDesktop desktop;
    const auto flights = std::make_shared<ClickActionFlight>(desktop.platform().scheduler());
    std::map<int, ClickActionFlight::Flight> started;
    int index = 0;
    for (const FlightStep& step : GetParam().steps) {
        if (step.op == FlightStep::begin) {
            // An empty optional means that the click is dropped because another action is running.
            // A step with flight 0 expects just that, and nothing is stored for it.
            const std::optional<ClickActionFlight::Flight> flight = flights->begin();
            EXPECT_EQ(flight.has_value(), step.flight != 0) << "step " << index;
            if (flight) started[step.flight] = *flight;
        }
        // at() throws if the case names a flight that was never accepted, so a badly written case
        // fails instead of finishing a default flight.
        if (step.op == FlightStep::finish) flights->finish(started.at(step.flight));
        if (step.op == FlightStep::wait)
            desktop.advance(
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(step.seconds)));
        EXPECT_EQ(flights->isInFlight(), step.inFlight) << "after step " << index;
        ++index;
    }
}

using F = FlightStep;
// The last two cases guard against mixing up flights. In the late completion case flight 1 times
// out by 3.1 s, and its finish must not end flight 2. In the last one flight 1 finishes at 2 s and
// flight 2 begins then: at 4 s it is still running, although flight 1 would have timed out at 3 s,
// and it ends by 5.1 s, past its own limit at 5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickActionFlightTest,
    ::testing::Values(
        FlightCase{"a_click_while_one_runs_is_dropped_and_its_completion_frees_the_next",
                   {{F::begin, 1, 0, true}, {F::begin, 0, 0, true}, {F::finish, 1, 0, false}, {F::begin, 2, 0, true}}},
        FlightCase{"a_completion_that_never_comes_frees_the_clicks_after_three_seconds",
                   {{F::begin, 1, 0, true},
                    {F::wait, 0, 2.9, true},
                    {F::begin, 0, 0, true},
                    {F::wait, 0, 0.2, false},
                    {F::begin, 2, 0, true}}},
        FlightCase{"a_late_completion_after_the_time_out_leaves_the_next_flight_alone",
                   {{F::begin, 1, 0, true},
                    {F::wait, 0, 3.1, false},
                    {F::begin, 2, 0, true},
                    {F::finish, 1, 0, true},
                    {F::finish, 2, 0, false}}},
        FlightCase{"a_completion_in_time_takes_its_time_out_along",
                   {{F::begin, 1, 0, true},
                    {F::wait, 0, 2, true},
                    {F::finish, 1, 0, false},
                    {F::begin, 2, 0, true},
                    {F::wait, 0, 2, true},
                    {F::wait, 0, 1.1, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a bound window all three previews pass. Window 7 keeps both of its entries, as
// duplicates are not merged, and the unknown window 8 gives an empty list instead of falling back
// to all.
TEST(PreviewsMatchingBoundWindow, a_bound_window_narrows_the_previews_to_its_own) {
    const QList<WindowPreview> previews{{.windowId = 7}, {.windowId = 9}, {.windowId = 7}};
    EXPECT_EQ(previewsMatchingBoundWindow(std::nullopt, previews).size(), 3);
    EXPECT_EQ(previewsMatchingBoundWindow(7, previews).size(), 2);
    EXPECT_TRUE(previewsMatchingBoundWindow(8, previews).isEmpty());
}

// ---- a tracked desktop with app cells ----

class AppCellTest : public ::testing::Test {
protected:
    // The display and the space exist before tracking starts, and debug mode is switched on before
    // the logger is installed, since taps() reads what the cells log. The facade is made the
    // shared one before it starts tracking, and the second of virtual time lets its first work run
    // before any test adds an app.
    AppCellTest() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}});
        desktop.addSpace(QStringLiteral("1"), {.id = 10});
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
        router = std::make_unique<KeyboardInputRouter>(desktop.platform());
        navigation = std::make_unique<DockNavController>(desktop.platform(), *router);
    }
    // The cells go first because they hold raw pointers to the facade and the navigation
    // controller. Tracking then stops, settle() runs what is still queued, and the shared pointer
    // is cleared before the facade member is destroyed, which happens only after this body.
    ~AppCellTest() override {
        root.clearChildren();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        DebugLogger::uninstall();
    }

    // Adds the process, then the app, then its windows, each 10 pixels to the right of the one
    // before and all on space 10 from the constructor. Window titles are the bundle id plus an
    // index, such as "org.example.Mail0". With `windows` at 0 the app runs without any.
    platform::RunningApp launch(const QString& bundle, pid_t pid, int windows) {
        platform::sim::SimProcessTable::Process process;
        process.pid = pid;
        desktop.processTable().addProcess(process);
        desktop.addApp({.pid = pid, .bundleIdentifier = bundle, .name = bundle});
        for (int i = 0; i < windows; ++i)
            desktop.addWindow({.ownerPid = pid,
                               .title = bundle + QString::number(i),
                               .frame = {80.0 + 10 * i, 80, 600, 400},
                               .isOnScreen = true,
                               .space = platform::SpaceId(10)});
        // Lets the tracking facade take in the new app and windows, so that a cell placed next
        // finds them.
        desktop.advance(1s);
        return *desktop.workspace().runningApplication(pid);
    }
    // Without `running` the state describes a pinned app that is not started; with it the cell is
    // bound to that instance.
    static DockAppState pinned(const QString& bundle, std::optional<platform::RunningApp> running = {}) {
        return test::pinnedAppState(bundle, std::move(running));
    }
    // Builds a cell and makes it the only child of the root. Any cell placed before is destroyed,
    // so a reference from an earlier call must not be used again. The settings are copied at this
    // moment: a test that wants other settings has to change the `settings` member before it calls
    // this.
    AppStateIconView& place(DockAppState state, std::optional<int> pinnedIndex = 0) {
        AppStateIconView::Inputs inputs;
        inputs.state = std::move(state);
        inputs.pinnedIndex = pinnedIndex;
        inputs.settings = std::make_shared<const DockSettings>(settings);
        inputs.paneforge = facade.get();
        inputs.navController = navigation.get();
        inputs.dockSelectionState = &selection;
        root.clearChildren();
        root.setFrame({0, 0, 200, 80});
        auto cell = std::make_unique<AppStateIconView>(desktop.platform(), std::move(inputs));
        // Taken before the move, since `cell` is empty afterwards. The object itself stays where
        // it is and the root owns it from then on.
        AppStateIconView& placed = *cell;
        root.addChild(std::move(cell));
        return placed;
    }
    // The log lines of handled clicks, which tell which branch a click took where the requests
    // alone would not.
    QStringList taps() { return test::debugLogLines(desktop, QStringLiteral("[AppTap]")); }
    QList<SimWorkspace::RecordedRequest> requests() const { return desktop.workspace().requests(); }

    // Declared first so that it is constructed before the members below: DockSettings::load() runs
    // in a member initializer and should read the temporary store. It is also the last to be
    // destroyed.
    test::TemporarySettingsStore store;
    // The facade, the router and the navigation controller are built on this desktop's platform,
    // so it has to be declared before them in order to outlive them.
    SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<KeyboardInputRouter> router;
    std::unique_ptr<DockNavController> navigation;
    DockSelectionState selection;
    DockSettings settings = DockSettings::load();
    DockNode root;
};

// The scope is a plain prefix. With index 3 and no scope the id is the state's id followed by
// "-3"; without an index the state's id takes the index's place after the dash.
TEST_F(AppCellTest, icon_ids_carry_the_scope_and_the_pinned_index_or_the_id_again) {
    AppStateIconView& cell = place(pinned("org.example.Notes"), 3);
    EXPECT_EQ(cell.iconID(), cell.inputs().state.id + "-3");
    AppStateIconView::Inputs shelf = cell.inputs();
    shelf.idScope = QStringLiteral("footer-running-");
    shelf.pinnedIndex = std::nullopt;
    cell.setInputs(shelf);
    EXPECT_EQ(cell.iconID(), "footer-running-" + shelf.state.id + u'-' + shelf.state.id);
}

TEST_F(AppCellTest, the_bars_glow_tint_is_the_first_card_tint_while_the_icon_is_shown) {
    MagnificationCoordinator magnification{desktop.platform()};
    AppStateIconView& cell = place(pinned("org.example.Notes"), 3);
    // A copy, edited and handed back through setInputs() several times below, so each step changes
    // one thing and keeps the rest.
    AppStateIconView::Inputs in = cell.inputs();
    in.magnificationCoordinator = &magnification;
    in.state.cardTintColors = {QColor(Qt::red), QColor(Qt::blue)};
    cell.setInputs(in);
    const QString first = cell.iconID();
    EXPECT_EQ(magnification.iconGlowTints().tint(first), QColor(Qt::red));

    // Moving to another place writes under the new id only; losing the tints removes it.
    in.pinnedIndex = 4;
    cell.setInputs(in);
    // The tint is stored under the icon id, which holds the pinned index. Going from 3 to 4
    // changes the key, and the old entry has to be removed or it would stay behind.
    EXPECT_FALSE(magnification.iconGlowTints().tint(first));
    EXPECT_EQ(magnification.iconGlowTints().tint(cell.iconID()), QColor(Qt::red));
    in.state.cardTintColors.clear();
    cell.setInputs(in);
    EXPECT_EQ(magnification.iconGlowTints().count(), 0);

    in.state.cardTintColors = {QColor(Qt::green)};
    cell.setInputs(in);
    // The coordinator is local to this test and ends before the fixture's root does, so the cell
    // that points to it has to go here in any case.
    root.clearChildren();
    EXPECT_EQ(magnification.iconGlowTints().count(), 0) << "a cell that goes takes its tint along";
}

// Follows the launching look through its two exits: a running app that arrives through the inputs,
// and a launch that fails.
TEST_F(AppCellTest, a_click_on_a_pinned_app_that_is_not_running_shows_launching_at_once_and_launches_it) {
    const QString bundle = QStringLiteral("org.example.Notes");
    desktop.workspace().addInstalledApp({.bundleIdentifier = bundle, .name = QStringLiteral("Notes")});
    AppStateIconView& cell = place(pinned(bundle));
    EXPECT_EQ(cell.iconState(), DockIcon::Kind::idle);
    cell.handleTap(Qt::NoModifier);
    // Read with no virtual time passed since the click, so the look can only come from the click
    // itself.
    EXPECT_EQ(cell.icon()->inputs().state, DockIcon::Kind::launching) << "before the system reports anything";
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(taps(), QStringList{"[AppTap] launch (not running) - key=" + bundle});

    // The system's running app takes over from the click's look.
    AppStateIconView::Inputs next = cell.inputs();
    // The app that the launch request started, the newest entry in the simulated workspace.
    const auto launched = desktop.workspace().runningApplications().last();
    next.state.runningApp = launched;
    next.state.pid = launched.pid;
    cell.setInputs(next);
    EXPECT_FALSE(cell.optimisticLaunch().isLaunching());

    // A launch that cannot be made ends the look at once.
    AppStateIconView& missing = place(pinned(QStringLiteral("org.example.Missing")));
    // No app was installed under this id. The look still starts with the click, and the failure is
    // seen only once the queued work has run in settle().
    missing.handleTap(Qt::NoModifier);
    EXPECT_TRUE(missing.optimisticLaunch().isLaunching());
    desktop.settle();
    EXPECT_FALSE(missing.optimisticLaunch().isLaunching());
}

TEST_F(AppCellTest, a_command_click_only_toggles_the_selection) {
    const platform::RunningApp notes = launch(QStringLiteral("org.example.Notes"), 301, 1);
    AppStateIconView& cell = place(pinned(notes.bundleIdentifier, notes));
    // Later checks compare with this count, so requests made during the set-up do not matter.
    const auto before = requests().size();
    cell.handleTap(Qt::MetaModifier);
    EXPECT_EQ(selection.selectedIds(), std::set<QString>{cell.inputs().state.id});
    EXPECT_EQ(cell.icon()->inputs().state, DockIcon::Kind::selected);
    EXPECT_EQ(requests().size(), before) << "nothing activated or hidden";
    cell.handleTap(Qt::MetaModifier);
    EXPECT_TRUE(selection.selectedIds().empty());

    // A plain click clears the selection of other cells and acts.
    selection.toggleItem(QStringLiteral("other"), DockItem::folder("/tmp", "tmp"));
    cell.handleTap(Qt::NoModifier);
    EXPECT_TRUE(selection.selectedIds().empty());
    EXPECT_GT(requests().size(), before) << taps().join('\n').toStdString();
}

// Without windows there is nothing to bring forward, so the click asks the app to reopen. Once the
// app is on the excluded list the same cell sends a plain activate instead. The list is read from
// the store, so the cell needs no new inputs for the change to count.
TEST_F(AppCellTest, a_running_app_without_windows_is_reopened_unless_kept_from_accessibility) {
    const platform::RunningApp idle = launch(QStringLiteral("org.example.Idle"), 302, 0);
    AppStateIconView& cell = place(pinned(idle.bundleIdentifier, idle));
    cell.handleTap(Qt::NoModifier);
    EXPECT_TRUE(requests().contains(SimWorkspace::RecordedRequest{SimWorkspace::Request::reopen, 302}));
    EXPECT_EQ(taps().value(0), "[AppTap] reopen (no windows) - key=org.example.Idle pid=302 instances=[302]");

    SettingsStore::write(SettingsKeys::accessibilityExcludedApps(), std::set<QString>{idle.bundleIdentifier});
    const auto before = requests().size();
    cell.handleTap(Qt::NoModifier);
    // Only the requests since the second click are compared, and as a whole list: one activate and
    // no reopen next to it.
    EXPECT_EQ(requests().mid(before), (QList<SimWorkspace::RecordedRequest>{{SimWorkspace::Request::activate, 302}}));
}

TEST_F(AppCellTest, a_cell_of_an_instance_that_quit_launches_the_app_again) {
    const QString bundle = QStringLiteral("org.example.Gone");
    desktop.workspace().addInstalledApp({.bundleIdentifier = bundle, .name = bundle});
    // Kept as a value, so the cell's state still describes pid 303 after that process has ended.
    // The click has to notice this by itself, as no new inputs are set.
    const platform::RunningApp gone = launch(bundle, 303, 1);
    AppStateIconView& cell = place(pinned(bundle, gone));
    desktop.workspace().terminateApp(303);
    cell.handleTap(Qt::NoModifier);
    EXPECT_TRUE(cell.optimisticLaunch().isLaunching());
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_TRUE(taps().value(0).startsWith("[AppTap] launch (bound instance terminated) - key=" + bundle + " pid=303"));
}

TEST_F(AppCellTest, a_click_brings_the_stashed_windows_back_and_focuses_the_first_a_moment_later) {
    const platform::RunningApp mail = launch(QStringLiteral("org.example.Mail"), 304, 2);
    desktop.workspace().activate(304);
    desktop.settle();
    // The hider works on the active app, which is why Mail is activated first. It is called twice
    // with a second between, and the assertion below makes sure that both windows are stashed
    // before the click is tried.
    navigation->activeWindowHider().hideActiveWindows();
    desktop.advance(1s);
    navigation->activeWindowHider().hideActiveWindows();
    const QList<quint32> stashed = navigation->activeWindowHider().hiddenWindowIDs(304);
    ASSERT_EQ(stashed.size(), 2);
    // Another app takes the front, so Mail being frontmost at the end can only be the click's
    // doing.
    launch(QStringLiteral("org.example.Other"), 308, 1);
    desktop.workspace().activate(308);
    desktop.settle();
    AppStateIconView& cell = place(pinned(mail.bundleIdentifier, mail));
    cell.handleTap(Qt::NoModifier);
    // Checked before the clock moves: the windows return within the click itself, while the focus
    // is checked only after 200 ms more.
    EXPECT_TRUE(navigation->activeWindowHider().hiddenWindowIDs(304).isEmpty());
    for (quint32 id : stashed)
        EXPECT_EQ(desktop.windowServer().window(id)->space, platform::SpaceId(10));
    EXPECT_EQ(taps().value(0), "[AppTap] restore stashed windows - key=org.example.Mail");
    desktop.advance(200ms);
    EXPECT_EQ(desktop.workspace().frontmostApplication().value_or(platform::RunningApp{}).pid, 304);
}

// The hide has to fall in the middle of the restore, so it is triggered from the facade's own
// window event and not from a fixed moment in time.
TEST_F(AppCellTest, a_hide_given_while_a_click_restores_the_windows_keeps_the_app_from_coming_forward) {
    const platform::RunningApp mail = launch(QStringLiteral("org.example.Mail"), 309, 2);
    QList<paneforge::CapturedWindow> windows = facade->windowsForApplication(mail);
    ASSERT_EQ(windows.size(), 2);
    facade->minimizeAll(windows);
    desktop.advance(1s);
    // Set before place(), which copies the settings into the cell.
    settings.dockClickAction = DockClickAction::minimize;
    AppStateIconView& cell = place(pinned(mail.bundleIdentifier, mail));
    // The app is hidden as its first window comes back, before the click's restore has ended.
    std::optional<qsizetype> hiddenAt;
    QObject::connect(
        facade.get(), &paneforge::Paneforge::windowEvents, facade.get(),
        [&](const paneforge::WindowEvent& event) {
            // Lets through only the first change that shows a window of pid 309 no longer
            // minimized. Later events return at once because hiddenAt is set, so the app is hidden
            // a single time.
            if (hiddenAt || event.kind != paneforge::WindowEvent::Kind::windowChanged || !event.window ||
                event.window->ownerPID != 309 || event.window->isMinimized)
                return;
            desktop.workspace().hide(309);
            // Read after hide(), so the check below looks only at requests that came later than
            // it.
            hiddenAt = requests().size();
        },
        Qt::DirectConnection);
    cell.handleTap(Qt::NoModifier);
    desktop.advance(2s);
    // Without this the test could pass for the wrong reason: if no window came back, there would
    // be no hide and nothing to check.
    ASSERT_TRUE(hiddenAt) << taps().join('\n').toStdString();
    EXPECT_FALSE(
        requests().mid(*hiddenAt).contains(SimWorkspace::RecordedRequest{SimWorkspace::Request::activate, 309}))
        << "activating the hidden app would show it again";
    EXPECT_TRUE(desktop.workspace().runningApplication(309)->isHidden);
}

// The app is frontmost throughout. Only the window count changes, from 0 to 1, and that alone
// moves the icon from idle to focused, with no new inputs given to the cell.
TEST_F(AppCellTest, the_file_manager_shows_running_or_in_front_only_while_it_has_windows) {
    const platform::RunningApp files = launch(QStringLiteral("org.gnome.Nautilus"), 305, 0);
    desktop.workspace().setFrontmost(305);
    desktop.advance(1s);
    AppStateIconView& cell = place(pinned(files.bundleIdentifier, files));
    EXPECT_EQ(cell.iconState(), DockIcon::Kind::idle);
    desktop.addWindow({.ownerPid = 305, .title = "Home", .frame = {10, 10, 400, 300}, .isOnScreen = true});
    desktop.advance(1s);
    EXPECT_EQ(cell.iconState(), DockIcon::Kind::focused);
}

TEST_F(AppCellTest, a_window_bound_icon_is_focused_only_while_its_window_is_in_front_and_shows_its_title) {
    const platform::RunningApp term = launch(QStringLiteral("org.example.Term"), 306, 0);
    // The window id is kept to bind the cell to it. The spaces and line break in the title are
    // there to show that the label is trimmed to "build".
    const auto back =
        desktop.addWindow({.ownerPid = 306, .title = "  build \n", .frame = {10, 10, 400, 300}, .isOnScreen = true});
    desktop.addWindow({.ownerPid = 306, .title = "front", .frame = {20, 20, 400, 300}, .isOnScreen = true});
    desktop.workspace().setFrontmost(306);
    desktop.advance(1s);
    DockAppState state = pinned(term.bundleIdentifier, term);
    state.windowID = back;
    AppStateIconView& cell = place(state);
    // The app has two windows by now, but a bound cell counts only its own.
    EXPECT_EQ(cell.windowCount(), 1);
    EXPECT_EQ(cell.label(), "build");
    EXPECT_EQ(cell.iconState(), DockIcon::Kind::running) << "another window of the app is in front";
    // The tooltip text replaces the icon's name even though the bound window has a title.
    cell.setNoWindowsTooltip(true);
    EXPECT_EQ(cell.icon()->inputs().name, "No Windows");
}

// Covers both ways to read window state: snapshot() gives one answer for the given inputs, while a
// WindowStateReader stays alive and reports through its callback when the value changes.
TEST_F(AppCellTest, window_snapshots_follow_minimizing_hiding_and_badges) {
    const platform::RunningApp mail = launch(QStringLiteral("org.example.Mail"), 307, 2);
    const auto ids = facade->windowsForPID(307);
    ASSERT_EQ(ids.size(), 2);
    using In = WindowStateReader::Inputs;
    const In plain{.pid = 307, .bundleIdentifier = mail.bundleIdentifier};
    EXPECT_EQ(WindowStateReader::snapshot(facade.get(), In{}), WindowStateSnapshot{}) << "no process: neutral";
    WindowStateSnapshot two = WindowStateReader::snapshot(facade.get(), plain);
    EXPECT_EQ(two.count, 2);
    EXPECT_FALSE(two.allMinimized);
    EXPECT_EQ(two.frontWindowID, std::nullopt) << "not asked to track the front window";
    // The front window is the first in the order of windowsForPID().
    EXPECT_EQ(WindowStateReader::snapshot(facade.get(), {.pid = 307, .tracksFrontWindow = true}).frontWindowID,
              ids.first().id);
    // An id that matches no window yields no title, not an empty one.
    EXPECT_EQ(WindowStateReader::snapshot(facade.get(), {.pid = 307, .boundWindowID = 424242}).boundWindowTitle,
              std::nullopt);

    int writes = 0;
    WindowStateReader reader(facade.get(), plain, [&](const WindowStateSnapshot&) { ++writes; });
    EXPECT_EQ(writes, 1) << "once when it starts";
    facade->minimizeAll(ids);
    desktop.advance(1s);
    EXPECT_TRUE(reader.value()->allMinimized);
    // Minimizing two windows may take several writes, so the count so far is saved instead of a
    // fixed number being expected.
    const int afterMinimize = writes;
    // Makes the reader look again although nothing has changed. The new snapshot equals the old
    // one and must not reach the callback.
    facade->invalidateApplication(307);
    desktop.advance(1s);
    EXPECT_EQ(writes, afterMinimize) << "a bump that changes nothing writes nothing";

    // Badges, only when switched on: a word marks without a number.
    desktop.systemDock().quit();
    desktop.systemDock().setAvailable(false);
    desktop.badgeSource().setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.count = 4});
    facade->refreshBadges();
    desktop.settle();
    // The pushed count of 4 has been refreshed by now, yet the reader does not show it while its
    // inputs leave badges off.
    EXPECT_FALSE(reader.value()->hasNotificationBadge);
    reader.setInputs(facade.get(),
                     {.pid = 307, .bundleIdentifier = mail.bundleIdentifier, .enableNotificationBadges = true});
    facade->refreshBadges();
    desktop.settle();
    EXPECT_TRUE(reader.value()->hasNotificationBadge);
    EXPECT_EQ(reader.value()->notificationCount, 4);
    // Replaces the count of 4. The mark stays, but the number must go back to empty and not keep
    // the old value.
    desktop.badgeSource().setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.urgent = true});
    facade->refreshBadges();
    desktop.settle();
    EXPECT_TRUE(reader.value()->hasNotificationBadge);
    EXPECT_EQ(reader.value()->notificationCount, std::nullopt);
}

// Uses the static snapshot only, so each check reads the badge states afresh after the single
// refresh.
TEST_F(AppCellTest, a_group_badge_sums_each_member_once_and_marks_for_badges_without_a_number) {
    desktop.systemDock().quit();
    desktop.systemDock().setAvailable(false);
    desktop.badgeSource().setPushedBadge("org.example.A", platform::LauncherBadge{.count = 2});
    desktop.badgeSource().setPushedBadge("org.example.B", platform::LauncherBadge{.count = 5});
    desktop.badgeSource().setPushedBadge("org.example.C", platform::LauncherBadge{.urgent = true});
    using In = AppGroupBadgeReader::Inputs;
    const auto group = [&](QStringList ids, bool on = true) {
        return AppGroupBadgeReader::snapshot(facade.get(),
                                             In{.bundleIdentifiers = ids, .enableNotificationBadges = on});
    };
    // The badge states exist once asked for; the next refresh fills them.
    group({"org.example.A", "org.example.B", "org.example.C", "org.example.None"});
    facade->refreshBadges();
    desktop.settle();
    // A gives 2 and B gives 5, so the sum is 7. Counting the repeated A again would give 9, and
    // the empty id adds nothing.
    EXPECT_EQ(group({"org.example.A", "org.example.B", "org.example.A", ""}), (GroupBadgeSnapshot{true, 7}));
    // An urgent badge without a count marks the group but leaves the number empty, which is not
    // the same as a sum of 0.
    EXPECT_EQ(group({"org.example.C"}), (GroupBadgeSnapshot{true, std::nullopt}));
    // With badges off the result is neutral even though A has a count; the next line gets the same
    // for an app that has no badge at all.
    EXPECT_EQ(group({"org.example.A"}, false), GroupBadgeSnapshot{});
    EXPECT_EQ(group({"org.example.None"}), GroupBadgeSnapshot{});
}

} // namespace
} // namespace quayline
