// The app cell's window previews on a simulated desktop with a virtual clock: what a long press, a preview
// action and the keyboard open, the guards that keep the panel shut and their log lines, the statistics beside
// the panel, and the hover session with its pinch and swipe gestures.

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppGroupMemberDockIconCell.h"
#include "dock/cells/AppIconHoverGestures.h"
#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/PaneforgeGestureServices.h"
#include "platform/sim/SimDisplays.h"
#include "dock/magnification/MagnificationPauses.h"
#include "model/IconGestureKeys.h"
#include "model/PinchGestureMonitor.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"
#include "services/menus/MenuBarService.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/AppMenuScripts.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QPainter>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimWorkspace;

// The process id that launch() gives the app under test. Assertions on workspace requests compare
// against it, so a second app in the same test needs a different id, as with 402 further down.
constexpr pid_t termPid = 401;

// Fixture with a simulated desktop, the services and one app cell. A test calls launch(), then
// makeCell(), then registerFrame(), since each step reads what the one before it left behind.
// Members are destroyed in reverse order, so the desktop, declared near the top, outlives the
// objects built on its platform. The destructor takes the most entangled ones apart by hand before
// that.
class AppIconPreviewWorld : public ::testing::Test {
protected:
    AppIconPreviewWorld() {
        // Settings are written before the logger and the services are built, so these start with
        // the values in place. The log assertions of the tests read what the logger writes from
        // here on.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        // The hover test measures against this 0.3 s: its panel must still show 200 ms after the
        // pointer has left it and must be gone 250 ms later. A change here shifts those waits as
        // well.
        SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        HapticFeedback::install(&haptics);
        m_suppression = DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
        // The name and the visible frame reappear in the expected log text as "screen=Built-in"
        // and "screenVisible=(0.0, 0.0, 1440.0, 875.0)". As the first display added, it is also
        // the one makeCell() takes with value(0).
        desktop.addDisplay({.name = QStringLiteral("Built-in"),
                            .frame = {0, 0, 1440, 900},
                            .visibleFrame = {0, 0, 1440, 875},
                            .isMain = true,
                            .displayID = 1});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The shared pointer does not own the facade. The destructor therefore clears it before
        // the facade is freed.
        paneforge::Paneforge::setShared(facade.get());
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        DockLiveWindowPreviewPanel::registerWith(panels);
        // 796 + 104 = 900, so the window ends exactly at the lower edge of the display. The anchor
        // expected in the logs is computed from this geometry and from the icon's frame inside the
        // window.
        window.setGeometry(0, 796, 1440, 104); // a bottom dock window, top-left origin
        registry.setWindow(&window);
        // These are defaults for the cell built later. A test that wants other values changes them
        // before makeCell(), which takes a copy.
        settings.enableWindowPreviews = true;
        settings.enableIconGestures = true;
        settings.middleClickAction = IconGestureAction::quit;
    }
    ~AppIconPreviewWorld() override {
        // The order of teardown matters. The panel closes while the cell and the service still
        // exist, then the cell goes before the service and the facade it holds raw pointers to.
        // Tracking stops next, and the pending work is drained while the facade can still receive
        // it.
        panels.hide(false, true);
        cell.reset();
        service.reset();
        facade->stopTracking();
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // destructor, and because the lines below must run even when work is left over.
        EXPECT_TRUE(desktop.settle());
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        // The haptics and the logger are installed process-wide, while the objects behind them
        // belong to this fixture. They are taken out here so that the next test does not reach a
        // destroyed desktop.
        HapticFeedback::install(nullptr);
        DebugLogger::uninstall();
    }

    // Adds the process entry first, then the app, then its windows, and lets a second pass so that
    // the services can find them. windowIDs keeps the order of creation, which tests use to pick a
    // window. With windows == 0 the app runs without one. The result is read back from the
    // workspace after the wait, not taken from the local copy.
    platform::RunningApp launch(int windows, bool hidden = false) {
        platform::sim::SimProcessTable::Process process;
        process.pid = termPid;
        // The starting point for the load test: one second of processor time, in nanoseconds, and
        // 50 MB. That test later raises the values to 1.5 seconds and 64 MB and expects the
        // difference in processor time to show up as load.
        process.usage = platform::ProcessTable::TaskUsage{1'000'000'000, 50 * 1024 * 1024};
        desktop.processTable().addProcess(process);
        platform::RunningApp app{
            .pid = termPid, .bundleIdentifier = QStringLiteral("org.example.Term"), .name = QStringLiteral("Term")};
        app.isHidden = hidden;
        desktop.addApp(app);
        for (int i = 0; i < windows; ++i)
            windowIDs.append(desktop.addWindow({.ownerPid = termPid,
                                                .title = QStringLiteral("term %1").arg(i),
                                                .frame = {80.0 + 10 * i, 80, 600, 400},
                                                .isOnScreen = true}));
        // The first captures of the new windows also run in this second. A test that needs cards
        // without pictures must therefore make the captures fail before it calls launch().
        EXPECT_TRUE(desktop.advance(1s));
        return *desktop.workspace().runningApplication(termPid);
    }

    // Builds the cell from the fixture's current state and replaces the one before it. Everything
    // read here, such as settings and navigation, must be set before the call. A test that needs
    // two cells at once moves the first out of the fixture beforehand. boundWindow ties the icon
    // to one window, and withScreen = false leaves the panel screen empty for the guard test.
    AppStateIconView& makeCell(const platform::RunningApp& app, std::optional<quint32> boundWindow = {},
                               bool withScreen = true) {
        AppStateIconView::Inputs in;
        in.state.id = app.bundleIdentifier;
        in.state.key = app.bundleIdentifier;
        in.state.name = app.name;
        in.state.bundleIdentifier = app.bundleIdentifier;
        in.state.runningApp = app;
        in.state.pid = app.pid;
        in.state.windowID = boundWindow;
        // A snapshot. Changing the fixture's settings afterwards does not reach the cell until a
        // new copy is passed in through setInputs().
        in.settings = std::make_shared<const DockSettings>(settings);
        in.quaylineService = service.get();
        in.paneforge = facade.get();
        in.expansionController = &expansion;
        in.scrollRouter = &router;
        in.magnificationCoordinator = &magnification;
        in.environment.frameRegistry = &registry;
        in.environment.panels = &panels;
        in.navController = navigation;
        in.keyboardIndex = 0;
        if (withScreen) in.panelScreen = desktop.platform().displays().displays().value(0);
        cell = std::make_unique<AppStateIconView>(desktop.platform(), std::move(in));
        return *cell;
    }
    // Keyboard navigation over a dock of the app's icon alone, on the screen under the pointer.
    DockNavController& navigateOneIconDock(const platform::RunningApp& app) {
        keys = std::make_unique<KeyboardInputRouter>(desktop.platform());
        nav = std::make_unique<DockNavController>(desktop.platform(), *keys);
        navigation = nav.get();
        DockNavController::ScreenNavData data;
        data.itemCount = 1;
        data.isIndexPreviewable = [](int) { return true; };
        // The app is captured by value because the registered lambda is called after this function
        // has returned and its reference parameter may be gone.
        data.iconIndexToAppKey = [app](int) { return std::optional<QString>(app.bundleIdentifier); };
        data.appKeyToIconIndex = [](const QString&) { return std::optional<int>(0); };
        const platform::Displays& displays = desktop.platform().displays();
        // The data is filed under the screen that holds the pointer at this moment. This lets a
        // test give the cell a different panel screen and check that the request passes it by.
        nav->registerScreenNavData(
            ScreenIdentity::stableIdentifier(displays, ScreenIdentity::screenUnderMouse(displays)), QUuid::createUuid(),
            data);
        return *nav;
    }
    // Names the icon of the cell currently held by the fixture, so it needs a cell, and its result
    // changes when makeCell() is called for another app.
    QString iconID() const { return cell->icon()->inputs().id; }
    // The frame is in the window's coordinates, measured from the top. The icon spans 796 + 10 =
    // 806 to 854 on the display, which is 900 - 854 = 46 above its lower edge. That gives the
    // anchor (100, 46, 48, 48) in the log of the first guard case.
    void registerFrame() { registry.setFrame(iconID(), {100, 10, 48, 48}); }

    // Null when no panel shows and also when the container holds something else, such as the plain
    // widget used as an actions panel, because the cast checks the content's type.
    DockLiveWindowPreviewPanel* previewPanel() const {
        DismissalContainer* container = panels.currentContainer();
        return container ? qobject_cast<DockLiveWindowPreviewPanel*>(container->content()) : nullptr;
    }
    // The lines of the tag, without it.
    QStringList log(const QString& tag) {
        QStringList lines = test::debugLogLines(desktop, tag);
        // A line is cut only when it begins with the tag and a space, and one character more than
        // the tag is removed. "[DockPreview] fetched - count=3 ms=0.0" becomes "fetched - count=3
        // ms=0.0", which can be compared whole.
        for (QString& line : lines)
            if (line.startsWith(tag + u' ')) line.remove(0, tag.size() + 1);
        return lines;
    }

    // Declared first and so destroyed last: the settings written by the tests stay in the
    // temporary store until everything that reads settings is gone.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::sim::SimHapticFeedback haptics;
    // Declared after the desktop whose clock and scheduler it was given, so it is released before
    // them.
    std::unique_ptr<DockIconHoverSuppression::Installation> m_suppression;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    PanelCoordinator panels{desktop.platform()};
    QWidget window;
    DockFrameRegistry registry{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    DockScrollRouter router{desktop.platform().clock()};
    MagnificationCoordinator magnification{desktop.platform()};
    DockSettings settings;
    QList<platform::WindowId> windowIDs;
    // The navigator refers to the router, so the router is declared before it and destroyed after
    // it.
    std::unique_ptr<KeyboardInputRouter> keys;
    std::unique_ptr<DockNavController> nav;
    // Stays null unless navigateOneIconDock() was called, so most cells here are built without
    // keyboard navigation.
    DockNavController* navigation = nullptr;
    std::unique_ptr<AppStateIconView> cell;
};

// ---- the long press and its guards ----

struct GuardCase {
    // Used as the suffix of the test's name, which GoogleTest requires to be unique and made of
    // letters, digits or underscores.
    const char* name;
    int windows;
    bool bound;          // the icon stands for the first window only
    bool screen;         // the dock window has a panel screen
    bool frame;          // the icon's frame is registered
    bool actionsOpen;    // the icon's actions panel is shown
    int expectedCards;   // -1: no panel
    bool noWindowsLabel; // the label says "No Windows"
    // Compared as a whole list, so both the texts and the number of lines count. An extra or a
    // lacking line fails the case.
    QStringList dockPreviewLog;
    // The number of lines must match exactly, but each text is only the beginning of its line. A
    // case can thus stop before the details it does not care about.
    QStringList previewLog;   // prefixes of the "[Preview]" lines
    // The two switches at the end have defaults, so only the cases that turn one off need to spell
    // them out.
    bool previewPanel = true; // the preview panel's view is registered with the host
    bool panelHost = true;    // the dock has a panel host
};

// GoogleTest finds this function through the namespace of its argument and prints the case's name.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from ::testing::Test.
// Deriving from TestWithParam as well would bring in a second Test base.
class PreviewGuardTest : public AppIconPreviewWorld, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PreviewGuardTest, a_long_press_opens_the_panel_only_when_every_guard_passes) {
    const GuardCase& c = GetParam();
    const platform::RunningApp app = launch(c.windows);
    AppStateIconView& view =
        makeCell(app, c.bound ? std::optional<quint32>(windowIDs.value(0)) : std::nullopt, c.screen);
    if (c.frame) registerFrame();
    // The constructor has registered the real panel already. Registering a null pointer for the
    // same kind puts nothing in its place, so the request gets as far as the host and fails there
    // with "content=nil".
    if (!c.previewPanel) panels.registerContent(QString::fromLatin1(DockLiveWindowPreviewSource::panelKind), nullptr);
    if (!c.panelHost) {
        // The cell is updated in place with a changed copy of its inputs. Removing the host this
        // way leaves the screen and the frame valid, so the log can only blame the host.
        AppStateIconView::Inputs in = view.inputs();
        in.environment.panels = nullptr;
        view.setInputs(std::move(in));
    }
    if (c.actionsOpen) {
        PanelCoordinator::DismissalContainerRequest actions;
        // The icon's id with this suffix is how its own actions panel is named. The cell is
        // expected to keep the previews shut while a panel of that id shows.
        actions.id = iconID() + QStringLiteral("-actions");
        actions.content = new QWidget;
        panels.showInDismissalContainer(std::move(actions));
    }
    // Checked before the call so that a handler that was never installed fails the test here and
    // is not invoked while empty.
    ASSERT_TRUE(view.icon()->inputs().onLongPress);
    view.icon()->inputs().onLongPress();
    // One second covers both the fetch and the 0.2 s over which the process load is sampled. The
    // panel is expected to wait for that sample.
    ASSERT_TRUE(desktop.advance(1s));

    if (c.expectedCards < 0) {
        // Not a check for an empty id, because in the case with the actions panel another panel
        // does show, under the icon's id plus "-actions".
        EXPECT_NE(panels.currentlyDisplayedID(), iconID());
    } else {
        EXPECT_EQ(panels.currentlyDisplayedID(), iconID());
        ASSERT_TRUE(previewPanel());
        EXPECT_EQ(previewPanel()->cards().size(), c.expectedCards);
    }
    // Compares two booleans, so the label is also wrong when it says "No Windows" for a case that
    // has windows.
    EXPECT_EQ(view.icon()->inputs().name == QStringLiteral("No Windows"), c.noWindowsLabel);
    // A panel that does not open keeps no statistics.
    if (c.expectedCards < 0) {
        EXPECT_FALSE(view.previewRequest().windowPreviewProcessStats());
    }
    EXPECT_EQ(log(QStringLiteral("[DockPreview]")), c.dockPreviewLog);
    // Other lines may carry this tag, so only those about showing the panel are kept. The filter
    // matches both "showPanel - " and "showPanel guard FAILED".
    const QStringList preview = log(QStringLiteral("[Preview]")).filter(QStringLiteral("showPanel"));
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(preview.size(), c.previewLog.size()) << preview.join(u'\n').toStdString();
    for (qsizetype i = 0; i < preview.size(); ++i)
        EXPECT_TRUE(preview[i].startsWith(c.previewLog[i])) << preview[i].toStdString();
}

// An unpinned cell's icon id is its state id twice.
const QString guardIcon = QStringLiteral("iconId=org.example.Term-org.example.Term");

// The logs show how far a press got. Zero windows or an open actions panel end it after "fetched".
// The later guards run after "showPanel - count=2" has been logged. A bare "showPanel - " line
// under the other tag means that host, screen and frame were all there, which is why the case
// without a registered panel expects that line and then a failure.
INSTANTIATE_TEST_SUITE_P(
    Guards, PreviewGuardTest,
    ::testing::Values(
        GuardCase{"ThreeWindows",
                  3,
                  false,
                  true,
                  true,
                  false,
                  3,
                  false,
                  {"fetched - count=3 ms=0.0", "showPanel - count=3"},
                  {"showPanel - " + guardIcon +
                   " screen=Built-in anchor=(100.0, 46.0, 48.0, 48.0) "
                   "screenVisible=(0.0, 0.0, 1440.0, 875.0)"}},
        GuardCase{"WindowBound",
                  3,
                  true,
                  true,
                  true,
                  false,
                  1,
                  false,
                  {"fetched - count=1 ms=0.0", "showPanel - count=1"},
                  {"showPanel - " + guardIcon}},
        GuardCase{"AllWindowsClosed", 0, false, true, true, false, -1, true, {"fetched - count=0 ms=0.0"}, {}},
        GuardCase{"ActionsPanelWins", 2, false, true, true, true, -1, false, {"fetched - count=2 ms=0.0"}, {}},
        GuardCase{"NoPanelScreen",
                  2,
                  false,
                  false,
                  true,
                  false,
                  -1,
                  false,
                  {"fetched - count=2 ms=0.0", "showPanel - count=2"},
                  {"showPanel guard FAILED - " + guardIcon + " panelScreen=nil hasFrame=true"}},
        GuardCase{"FrameNotRegisteredYet",
                  2,
                  false,
                  true,
                  false,
                  false,
                  -1,
                  false,
                  {"fetched - count=2 ms=0.0", "showPanel - count=2"},
                  {"showPanel guard FAILED - " + guardIcon + " panelScreen=Built-in hasFrame=false"}},
        GuardCase{"NoPreviewPanelRegistered",
                  2,
                  false,
                  true,
                  true,
                  false,
                  -1,
                  false,
                  {"fetched - count=2 ms=0.0", "showPanel - count=2"},
                  {"showPanel - " + guardIcon, "showPanel guard FAILED - " + guardIcon + " content=nil"},
                  false},
        GuardCase{"NoPanelHost",
                  2,
                  false,
                  true,
                  true,
                  false,
                  -1,
                  false,
                  {"fetched - count=2 ms=0.0", "showPanel - count=2"},
                  {"showPanel guard FAILED - " + guardIcon + " panelHost=nil"},
                  true,
                  false}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

// Both halves use one cell. The first shows that an open panel blocks a second fetch, the second
// that new settings remove a handler that was installed before.
TEST_F(AppIconPreviewWorld, a_second_long_press_while_the_panel_shows_fetches_nothing_and_previews_off_install_none) {
    AppStateIconView& view = makeCell(launch(2));
    registerFrame();
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), iconID());
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    // Two presses, one "fetched" line: the second press ended before it asked for the windows
    // again.
    EXPECT_EQ(log(QStringLiteral("[DockPreview]")).filter(QStringLiteral("fetched")).size(), 1);

    settings.enableWindowPreviews = false;
    // Changing the fixture's settings alone would have no effect, since the cell holds its own
    // copy.
    AppStateIconView::Inputs in = view.inputs();
    in.settings = std::make_shared<const DockSettings>(settings);
    view.setInputs(std::move(in));
    // The handler itself is absent, so with previews off there is nothing a long press could call.
    EXPECT_FALSE(view.icon()->inputs().onLongPress);
}

class PreviewMagnificationTest : public AppIconPreviewWorld, public ::testing::WithParamInterface<bool> {};

// The parameter is the setting that keeps the magnification live. The two ways of holding it
// exclude each other: with false the bar is paused and no popover is frozen, with true it is not
// paused and exactly one is.
TEST_P(PreviewMagnificationTest, the_preview_panel_holds_the_bars_magnification_and_counts_as_open_while_it_shows) {
    const bool keepsLive = GetParam();
    settings.keepMagnificationWithPanels = keepsLive;
    AppStateIconView& view = makeCell(launch(2));
    registerFrame();
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), iconID());
    // Paused while the panel shows, or kept live but frozen under it; and the dock counts it as open, which
    // holds back its name pills and lets its window cover the screen.
    EXPECT_EQ(magnification.isPaused(), !keepsLive);
    EXPECT_EQ(magnification.pauses().frozenLivePopoverIDs().size(), keepsLive ? 1 : 0);
    EXPECT_TRUE(expansion.hasOpenPopover());

    panels.hide(false, false);
    EXPECT_FALSE(magnification.isPaused());
    EXPECT_TRUE(magnification.pauses().frozenLivePopoverIDs().isEmpty());
    // The dock keeps its panel-sized window for the grace after the hide.
    EXPECT_TRUE(expansion.hasOpenPopover());
    // One millisecond past 0.3 s. The two expectations around this line bracket the grace: open
    // right after the hide, no longer open now.
    desktop.advance(301ms);
    EXPECT_FALSE(expansion.hasOpenPopover());
}

INSTANTIATE_TEST_SUITE_P(KeepMagnificationWithPanels, PreviewMagnificationTest, ::testing::Bool());

TEST_F(AppIconPreviewWorld, the_panel_gets_the_load_sampled_over_the_fetch) {
    AppStateIconView& view = makeCell(launch(2));
    registerFrame();
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.settle()); // the first reading is taken; the second waits 0.2 s
    // The windows are fetched already, but the panel must wait for the second reading so that it
    // opens with its statistics.
    EXPECT_FALSE(panels.currentlyDisplayedID());
    // Half a second of processor time more, then 0.2 s later: 2.5 cores.
    desktop.processTable().setTaskUsage(termPid, platform::ProcessTable::TaskUsage{1'500'000'000, 64 * 1048576});
    ASSERT_TRUE(desktop.advance(200ms));
    ASSERT_TRUE(previewPanel());
    const std::optional<ProcessStats> stats = previewPanel()->source().prefetchedProcessStats;
    ASSERT_TRUE(stats);
    // The first reading was 1.0 s of processor time, the second is 1.5 s. 0.5 s used in 0.2 s is
    // 2.5, or 250 percent, so the value may exceed 100 when more than one core is busy.
    EXPECT_DOUBLE_EQ(stats->cpuPercent, 250);
    // Memory is the latest reading and not a difference or a mean: 64 MB, although the first
    // reading was 50 MB.
    EXPECT_EQ(stats->memoryBytes, 64 * 1048576);
    // The request and the panel must hold equal statistics. The request keeps its own while the
    // panel shows, and the last lines of this test check that it lets go of them.
    EXPECT_EQ(view.previewRequest().windowPreviewProcessStats(), stats);
    const ProcessStatsInlineText* header = previewPanel()->findChild<ProcessStatsInlineText*>();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->shownText(), QStringLiteral("CPU 250%  RAM 64 MB")) << "beside the app's name";

    // Closing the panel drops them.
    panels.hide(false, false);
    EXPECT_FALSE(view.previewRequest().windowPreviewProcessStats());
}

// The actions panel opens between the fetch and the end of the sample, so a check made only before
// the sampling would miss it. The condition has to be tested again when the statistics arrive.
TEST_F(AppIconPreviewWorld, statistics_that_arrive_after_the_actions_panel_opened_show_nothing) {
    AppStateIconView& view = makeCell(launch(2));
    registerFrame();
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.settle()); // fetched; the sample still runs
    PanelCoordinator::DismissalContainerRequest actions;
    actions.id = iconID() + QStringLiteral("-actions");
    actions.content = new QWidget;
    panels.showInDismissalContainer(std::move(actions));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID() + QStringLiteral("-actions"));
    EXPECT_FALSE(view.previewRequest().windowPreviewProcessStats());
    // No "showPanel" line follows, so the request ended at the check after the sample and did not
    // fail later in the host.
    EXPECT_EQ(log(QStringLiteral("[DockPreview]")), QStringList{QStringLiteral("fetched - count=2 ms=0.0")});
}

TEST_F(AppIconPreviewWorld, a_keyboard_request_for_the_icon_opens_its_panel_and_the_end_of_the_request_closes_it) {
    // The fixture turns previews on only in the DockSettings given to the cell. The keyboard tests
    // set the stored key as well, before the navigator is created.
    SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
    const platform::RunningApp app = launch(3);
    DockNavController& nav = navigateOneIconDock(app);
    makeCell(app);
    registerFrame();

    nav.startPreviewNavigator(true);
    ASSERT_TRUE(desktop.advance(1s));
    // Checks that navigation did issue a request for index 0, so that a panel or its absence can
    // be put down to how the cell answered it.
    ASSERT_EQ(nav.popoverRequestIndex(), 0);
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID());
    EXPECT_EQ(nav.popoverWindowCount(), 3) << "navigation was handed the previews";
    // Log lines and capture prefetches belong to the pointer's path only.
    EXPECT_TRUE(log(QStringLiteral("[DockPreview]")).isEmpty());

    // Ending the request is enough to close the panel. The test does not call hide() itself.
    nav.resetPreviewState();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    cell.reset();
}

TEST_F(AppIconPreviewWorld, choosing_a_card_focuses_its_window_and_closes_the_panel) {
    AppStateIconView& view = makeCell(launch(3));
    registerFrame();
    view.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    const QList<WindowPreviewCard*> cards = previewPanel()->cards();
    ASSERT_EQ(cards.size(), 3);
    // The middle card is chosen, so code that just took the first window of the list would most
    // likely fail the check at the end.
    WindowPreviewCard* chosen = cards[1];
    // The id is copied before select(), because the panel closes and the card pointer must not be
    // used after that.
    const qint64 id = chosen->preview().windowId;
    chosen->select();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_GT(expansion.lastActivationTime, 0);
    ASSERT_TRUE(facade->storedWindow(quint32(id)));
    // The simulated window server lists the front window first, so position 0 tells whether the
    // chosen window was raised.
    EXPECT_EQ(desktop.windowServer().windows().value(0).id, platform::WindowId(id)) << "brought to the front";
}

TEST_F(AppIconPreviewWorld, the_placeholder_of_a_windowless_app_unhides_and_activates_it) {
    makeCell(launch(0, true));
    // An app without windows is addressed by its negated process id, here -401, so it cannot be
    // confused with a positive window id. The cast widens the value before the sign is changed.
    cell->previewRequest().previewWindowSelected(-qint64(termPid));
    ASSERT_TRUE(desktop.advance(100ms));
    const auto& requests = desktop.workspace().requests();
    EXPECT_TRUE(requests.contains({SimWorkspace::Request::unhide, termPid}));
    EXPECT_TRUE(requests.contains({SimWorkspace::Request::activate, termPid}));
}

class LastWindowTest : public AppIconPreviewWorld, public ::testing::WithParamInterface<bool> {};

// The parameter is the stored setting itself, and the panel must still show exactly when it is
// true. The "no windows" state is expected either way, since it describes the app and not the
// panel.
TEST_P(LastWindowTest, closing_the_last_window_hides_the_panel_unless_it_should_stay) {
    SettingsStore::write(SettingsKeys::dockPreviewKeepOnAppTerminate(), GetParam());
    makeCell(launch(1));
    registerFrame();
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), iconID());
    desktop.windowServer().removeWindow(windowIDs.value(0));
    // Leaves time for the removal to be noticed and for the dismissal to run, so a panel that
    // still shows has stayed on purpose.
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(panels.currentlyDisplayedID().has_value(), GetParam());
    EXPECT_TRUE(cell->previewRequest().noWindowsTooltip());
}

INSTANTIATE_TEST_SUITE_P(KeepOnTerminate, LastWindowTest, ::testing::Bool());

// Two separate sources keep the panel open. The icon's hover is reported directly through
// hoverChanged(), while the panel's hover follows from the simulated pointer position. Leaving one
// starts the delay, and entering the other in time must cancel it.
TEST_F(AppIconPreviewWorld, the_panel_stays_while_the_icon_or_the_panel_is_hovered_and_goes_after_the_delay) {
    makeCell(launch(2));
    registerFrame();
    AppIconHoverGestures& hover = cell->hoverGestures();
    hover.hoverChanged(true);
    ASSERT_TRUE(desktop.advance(100ms));
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    DismissalContainer* container = panels.currentContainer();
    ASSERT_TRUE(container);
    // Over to the panel: the icon is left, the panel entered within the delay.
    hover.hoverChanged(false);
    ASSERT_TRUE(desktop.advance(100ms));
    // 100 ms after the icon was left, well inside the 0.3 s delay. The full second that follows
    // would have closed the panel if entering it had not stopped the countdown.
    desktop.input().setPointerPosition(QPointF(panels.geometry().center()));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID());
    EXPECT_TRUE(cell->previewRequest().windowPreviewProcessStats()) << "kept while its own panel shows";
    // Out of the panel, into nothing.
    desktop.input().setPointerPosition({5, 5});
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID());
    // 200 + 250 = 450 ms since the pointer left, which is past the delay. The check 200 ms in
    // proves that the panel did not close at once.
    ASSERT_TRUE(desktop.advance(250ms));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_FALSE(cell->previewRequest().windowPreviewProcessStats());
}

// ---- the panel while it shows ----

TEST_F(AppIconPreviewWorld, pictures_and_titles_that_come_after_the_panel_opened_reach_their_cards) {
    // Without statistics the panel opens in the fetch's own turn, before the first captures are in.
    SettingsStore::write(SettingsKeys::previewShowProcessStats(), false);
    // The failures are set before the windows exist, which relies on the desktop numbering its
    // first windows 100 and 101. If that changed, the cards would have pictures too early and the
    // check for null thumbnails below would fail.
    for (int i = 0; i < 2; ++i)
        desktop.windowCapture().setCaptureFails(platform::WindowId(100 + i), true);
    makeCell(launch(2));
    registerFrame();
    // Captures work again from here on, but the ones made during launch() have failed already. The
    // first pictures can therefore come only from the captures made for the panel.
    for (const platform::WindowId id : std::as_const(windowIDs))
        desktop.windowCapture().setCaptureFails(id, false);
    cell->icon()->inputs().onLongPress();
    // Runs what is due now without moving the clock, so the panel can be examined while its
    // captures are still outstanding.
    desktop.scheduler().runDue();
    ASSERT_TRUE(previewPanel());
    const QList<WindowPreviewCard*> cards = previewPanel()->cards();
    ASSERT_EQ(cards.size(), 2);
    for (const WindowPreviewCard* card : cards)
        ASSERT_TRUE(card->thumbnail().isNull());

    ASSERT_TRUE(desktop.advance(1s));
    // Compares the pointers of the cards. Rebuilding them would also show the right pictures, but
    // it would discard the widgets under the pointer.
    ASSERT_EQ(previewPanel()->cards(), cards) << "the same cards, updated in place";
    for (const WindowPreviewCard* card : cards) {
        ASSERT_FALSE(card->thumbnail().isNull()) << "no picture on " << card->preview().windowId;
        // Each simulated window has a colour of its own, so the centre pixel proves that a picture
        // went to the right card and not just to any card.
        EXPECT_EQ(card->thumbnail().pixel(card->thumbnail().rect().center()),
                  platform::sim::SimWindowCapture::colorOf(platform::WindowId(card->preview().windowId)));
    }
    EXPECT_FALSE(cell->previewRequest().windowPreviews()->first().image)
        << "new pictures of the same windows are the cards' alone: the icon hears only of other windows";

    // The rename goes through the window server, so it has to travel the whole way to the card's
    // preview without a new press.
    desktop.windowServer().setTitle(windowIDs.value(0), QStringLiteral("renamed"));
    ASSERT_TRUE(desktop.advance(1s));
    const auto renamed = std::find_if(cards.begin(), cards.end(),
                                      [&](auto* card) { return card->preview().windowId == windowIDs.value(0); });
    ASSERT_NE(renamed, cards.end());
    EXPECT_EQ((*renamed)->preview().title, QStringLiteral("renamed"));
}

// A copy of a picture that no one else holds is detached: the copies taken from the cards tell whether anything
// still keeps the pictures once the panel has closed and the package has dropped them.
TEST_F(AppIconPreviewWorld, a_closed_panel_and_an_expired_preview_keep_no_picture_of_the_windows) {
    makeCell(launch(3));
    registerFrame();
    AppIconHoverGestures& hover = cell->hoverGestures();
    hover.hoverChanged(true);
    ASSERT_TRUE(desktop.advance(100ms));
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    // QImage shares its data between copies. Each entry adds one reference, and isDetached()
    // becomes true once this list holds the last one.
    QList<QImage> shown;
    for (const WindowPreviewCard* card : previewPanel()->cards()) {
        ASSERT_TRUE(card->preview().image) << "no picture on " << card->preview().windowId;
        shown.append(*card->preview().image);
    }
    ASSERT_EQ(shown.size(), 3);
    // A second look at the same windows while the pictures are fresh.
    hover.hoverChanged(false);
    // The hover has been ended just before, so neither hover nor panel should keep anything alive
    // through the next second.
    panels.hide(false, true);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_FALSE(panels.currentlyDisplayedID());
    hover.hoverChanged(true);
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    hover.hoverChanged(false);
    panels.hide(false, true);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_FALSE(panels.currentlyDisplayedID());

    // Long enough for the stored previews to expire, whereas the second look above came within
    // seconds. Both the facade's store and every other holder are then checked.
    ASSERT_TRUE(desktop.advance(70s));
    for (const platform::WindowId id : std::as_const(windowIDs))
        EXPECT_FALSE(facade->storedWindow(std::uint32_t(id))->cachedPreview) << "still stored for " << id;
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].isDetached()) << "picture " << i << " is still held elsewhere";

    // Shown again, the windows are captured again.
    hover.hoverChanged(true);
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    ASSERT_EQ(previewPanel()->cards().size(), 3);
    for (const WindowPreviewCard* card : previewPanel()->cards())
        EXPECT_FALSE(card->thumbnail().isNull()) << "no new picture on " << card->preview().windowId;
}

TEST_F(AppIconPreviewWorld, a_window_that_opens_while_the_panel_shows_grows_the_panel_about_the_icon) {
    makeCell(launch(2));
    // Not registerFrame(): an icon at x = 100 has its centre at 124, and a panel wider than 248
    // could not be centred on it without leaving the display. At 600 the centre is 600 + 24 = 624,
    // with room on both sides.
    registry.setFrame(iconID(), {600, 10, 48, 48});
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    const QRect before = panels.geometry();
    const double iconCentre = 624;
    // QRect's centre is computed from the last pixel and rounded down. A panel from 500 with width
    // 248 ends at pixel 747 and reports 623, so half a pixel is added before comparing with 624.
    // The tolerance absorbs the rounding.
    EXPECT_NEAR(before.center().x() + 0.5, iconCentre, 1);

    windowIDs.append(desktop.addWindow(
        {.ownerPid = termPid, .title = QStringLiteral("third"), .frame = {80, 80, 600, 400}, .isOnScreen = true}));
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(previewPanel()->cards().size(), 3);
    const QRect after = panels.geometry();
    EXPECT_GT(after.width(), before.width());
    EXPECT_NEAR(after.center().x() + 0.5, iconCentre, 1) << "still centred on the icon";
    EXPECT_EQ(after.bottom(), before.bottom()) << "its edge toward the dock stays";
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID());
}

// Needs a known state for each of ten windows: none has a picture after launch(), then two get one
// through explicit captures. The queue is read in the same turn in which the panel opens, before
// any capture can finish.
TEST_F(AppIconPreviewWorld, the_capture_prefetch_asks_for_the_first_eight_cards_without_a_picture_in_order) {
    // Without statistics there is no 0.2 s sample to wait for, so the panel and its prefetch come
    // in the turn of the fetch and the clock can stand still.
    SettingsStore::write(SettingsKeys::previewShowProcessStats(), false);
    // Ten windows; the second and the fifth of the list have pictures already.
    platform::sim::SimWindowCapture& capture = desktop.windowCapture();
    for (int i = 0; i < 10; ++i)
        capture.setCaptureFails(platform::WindowId(100 + i), true);
    makeCell(launch(10));
    registerFrame();
    QList<qint64> listed;
    // The order comes from the service and not from windowIDs, because the prefetch is expected to
    // follow the order of the cards, which need not be that of creation.
    for (const WindowPreview& preview : service->windowPreviews(cell->inputs().state.runningApp))
        listed.append(preview.windowId);
    ASSERT_EQ(listed.size(), 10);
    for (const int index : {1, 4}) {
        capture.setCaptureFails(platform::WindowId(listed[index]), false);
        bool done = false;
        // The callback writes to a variable of this loop turn, so it has to run before the turn
        // ends. settle() runs it and the assertion proves it.
        facade->capturePreview(std::uint32_t(listed[index]), [&done](std::optional<QImage>) { done = true; });
        ASSERT_TRUE(desktop.settle());
        ASSERT_TRUE(done);
    }
    // The first capture stays under way while the queue is read.
    capture.setCaptureDuration(300ms);

    cell->icon()->inputs().onLongPress();
    desktop.scheduler().runDue();
    ASSERT_TRUE(previewPanel());
    const PreviewCaptureScheduler& scheduler = service->previewCaptureScheduler();
    // The captures under way come first and the queued ones after them, so the joined list gives
    // the order in which they were asked for.
    QList<qint64> asked(scheduler.inFlight().begin(), scheduler.inFlight().end());
    for (const std::uint32_t id : scheduler.queued())
        asked.append(id);
    // The limit of eight counts cards, not pictures still to be made. Positions 0 to 7 are looked
    // at, 1 and 4 have pictures, and six requests remain. Positions 8 and 9 are not asked for even
    // though they have none.
    EXPECT_EQ(asked, (QList<qint64>{listed[0], listed[2], listed[3], listed[5], listed[6], listed[7]}));
    capture.setCaptureDuration(0ms);
}

// Opening the second panel ends the first one. Whatever the first cell then cancels must be its
// own captures and not those that the second has just requested.
TEST_F(AppIconPreviewWorld, opening_another_icons_panel_keeps_the_captures_it_asked_for) {
    constexpr pid_t otherPid = 402;
    makeCell(launch(1));
    registerFrame();
    // Moving the cell out keeps it alive. Otherwise makeCell() would destroy it together with its
    // claim on the open panel, and there would be no first panel to end.
    std::unique_ptr<AppStateIconView> first = std::move(cell);
    first->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), first->icon()->inputs().id);

    // A second app with two windows whose pictures are missing until its own panel's prefetch asks for them.
    platform::sim::SimProcessTable::Process process;
    process.pid = otherPid;
    process.usage = platform::ProcessTable::TaskUsage{0, 1024 * 1024};
    desktop.processTable().addProcess(process);
    desktop.addApp(
        {.pid = otherPid, .bundleIdentifier = QStringLiteral("org.example.Other"), .name = QStringLiteral("Other")});
    QList<platform::WindowId> others;
    for (int i = 0; i < 2; ++i) {
        others.append(desktop.addWindow({.ownerPid = otherPid,
                                         .title = QStringLiteral("other %1").arg(i),
                                         .frame = {90.0 + 40 * i, 90, 500, 300},
                                         .isOnScreen = true}));
        // Set before the clock moves, so the captures made while the new windows are discovered
        // fail and the windows stay without pictures.
        desktop.windowCapture().setCaptureFails(others.back(), true);
    }
    ASSERT_TRUE(desktop.advance(1s));
    AppStateIconView& other = makeCell(*desktop.workspace().runningApplication(otherPid));
    // iconID() now names the second app's icon, because makeCell() has replaced the fixture's
    // cell. The first one is reached through its own pointer.
    registry.setFrame(iconID(), {200, 10, 48, 48});
    other.icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.settle()); // fetched, the refresh's own captures failed; the sample takes 0.2 s
    ASSERT_NE(panels.currentlyDisplayedID(), iconID());
    // Switched back between the fetch and the opening of the panel, so only captures made from now
    // on can fill the thumbnails.
    for (const platform::WindowId id : std::as_const(others))
        desktop.windowCapture().setCaptureFails(id, false);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), iconID());
    ASSERT_TRUE(previewPanel());
    ASSERT_EQ(previewPanel()->cards().size(), 2);
    for (const WindowPreviewCard* card : previewPanel()->cards())
        EXPECT_FALSE(card->thumbnail().isNull())
            << "the first panel's end dropped the capture of " << card->preview().windowId;
    // The panel is closed before the first cell goes, so neither cell is destroyed while a panel
    // is up.
    panels.hide(false, true);
    first.reset();
}

TEST_F(AppIconPreviewWorld, a_keyboard_request_is_answered_by_the_dock_on_the_active_screen_only) {
    SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
    // Lies directly to the right of the main display, from x = 1440. The pointer is not moved
    // there, so the main display stays the active one.
    desktop.addDisplay({.name = QStringLiteral("Side"),
                        .frame = {1440, 0, 1280, 800},
                        .visibleFrame = {1440, 0, 1280, 800},
                        .displayID = 2});
    const platform::RunningApp app = launch(2);
    DockNavController& nav = navigateOneIconDock(app);
    // The same icon on the other display's dock.
    AppStateIconView& view = makeCell(app);
    AppStateIconView::Inputs in = view.inputs();
    // Position 1 is the second display. The cell belongs to that dock while the navigation data is
    // filed under the screen with the pointer.
    in.panelScreen = desktop.platform().displays().displays().value(1);
    view.setInputs(std::move(in));
    registerFrame();

    nav.startPreviewNavigator(true);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(nav.popoverRequestIndex(), 0);
    EXPECT_FALSE(panels.currentlyDisplayedID()) << "the other screen's dock opened a panel";
    nav.resetPreviewState();
    ASSERT_TRUE(desktop.advance(1s));
    cell.reset();
}

struct PlaceholderCase {
    const char* name;
    bool withWindow; // the app still has a minimized window the placeholder stands beside
};

class PlaceholderTest : public AppIconPreviewWorld, public ::testing::WithParamInterface<PlaceholderCase> {};

TEST_P(PlaceholderTest, clicking_the_placeholder_card_brings_the_hidden_app_forward_and_closes_the_panel) {
    // Without this setting the panel would close as soon as the last window is gone, and the
    // windowless case would have no panel left to click in.
    SettingsStore::write(SettingsKeys::dockPreviewKeepOnAppTerminate(), true);
    const platform::RunningApp app = launch(2);
    makeCell(app);
    registerFrame();
    cell->icon()->inputs().onLongPress();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(previewPanel());
    // The app hides, keeping a minimized window or none.
    desktop.windowServer().removeWindow(windowIDs.value(0));
    if (GetParam().withWindow)
        desktop.windowServer().setMinimized(windowIDs.value(1), true);
    else
        desktop.windowServer().removeWindow(windowIDs.value(1));
    desktop.workspace().hide(termPid);
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panels.currentlyDisplayedID(), iconID()) << "kept on the app's end";

    // The card is made by hand but gets the panel's own selection callback, so the click runs the
    // same path as on a card inside the panel. It lives on the stack and therefore survives the
    // closing of the panel.
    WindowPreviewCard placeholder(service->windowlessPlaceholderPreview(app),
                                  previewPanel()->source().onWindowSelected);
    // The card is never shown or laid out, so it needs a size of its own. QTest clicks the centre
    // of the widget when no position is given.
    placeholder.resize(placeholder.sizeHint());
    QTest::mouseClick(&placeholder, Qt::LeftButton);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    const auto& requests = desktop.workspace().requests();
    EXPECT_TRUE(requests.contains({SimWorkspace::Request::unhide, termPid}));
    EXPECT_TRUE(requests.contains({SimWorkspace::Request::activate, termPid}));
    if (GetParam().withWindow) {
        const auto window = desktop.windowServer().window(windowIDs.value(1));
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isMinimized) << "its minimized window comes back with it";
    }
}

INSTANTIATE_TEST_SUITE_P(Apps, PlaceholderTest,
                         ::testing::Values(PlaceholderCase{"Windowless", false},
                                           PlaceholderCase{"MinimizedWindow", true}),
                         [](const ::testing::TestParamInfo<PlaceholderCase>& info) { return info.param.name; });

// One icon setup and where its title chip must appear. Only the top dock puts it on the upper
// edge. The left dock behaves like the bottom one.
struct TitleChipCase {
    const char* name;
    bool showLabels;
    bool bound;
    double iconSize;
    DockPosition side;
    int expected; // 0: no chip, 1: along the icon's lower edge, 2: along its upper edge
};

void PrintTo(const TitleChipCase& c, std::ostream* out) {
    *out << c.name;
}

class TitleChipTest : public AppIconPreviewWorld, public ::testing::WithParamInterface<TitleChipCase> {};

// Calls the icon's overlay painter on an empty image and looks at which half received any paint,
// so the test does not depend on fonts or on the exact shape of the chip.
TEST_P(TitleChipTest, a_window_bound_icon_draws_its_windows_title_on_the_edge_toward_the_screen) {
    const TitleChipCase& c = GetParam();
    AppStateIconView& view = makeCell(launch(2), c.bound ? std::optional<quint32>(windowIDs.value(0)) : std::nullopt);
    AppStateIconView::Inputs in = view.inputs();
    in.showWindowTitleLabels = c.showLabels;
    in.iconSize = c.iconSize;
    in.adornmentTextSize = 9;
    in.dockPosition = c.side;
    view.setInputs(std::move(in));
    ASSERT_TRUE(desktop.advance(100ms));

    const DockIcon::Painter& overlay = view.icon()->inputs().overlay;
    if (c.expected == 0) {
        // No chip means that no painter is installed at all, not one that draws nothing.
        EXPECT_FALSE(overlay);
        return;
    }
    ASSERT_TRUE(overlay);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&image);
        overlay(painter, QRectF(8, 8, c.iconSize, c.iconSize));
    }
    const auto painted = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    // The image is split at the middle of the icon: at 8 + 24 = 32 for an icon of 48, at 8 + 20 =
    // 28 for one of 40. The margins count as well, so paint that spills over the edge is still
    // seen.
    const int upper = painted(0, 8 + int(c.iconSize / 2)), lower = painted(8 + int(c.iconSize / 2), 64);
    // Exactly one half may be painted. A chip reaching over the middle fails, as does an empty
    // image.
    EXPECT_EQ(c.expected == 1 ? lower > 0 && upper == 0 : upper > 0 && lower == 0, true)
        << "upper " << upper << ", lower " << lower;
}

// 40 and 39 mark the smallest icon that still carries a chip. The last two cases each take away
// one condition, the bound window or the setting, at a size that would be large enough.
INSTANTIATE_TEST_SUITE_P(Icons, TitleChipTest,
                         ::testing::Values(TitleChipCase{"BoundOnABottomDock", true, true, 48, DockPosition::bottom, 1},
                                           TitleChipCase{"BoundOnATopDock", true, true, 48, DockPosition::top, 2},
                                           TitleChipCase{"BoundAtForty", true, true, 40, DockPosition::left, 1},
                                           TitleChipCase{"BoundAtThirtyNine", true, true, 39, DockPosition::bottom, 0},
                                           TitleChipCase{"NotBound", true, false, 48, DockPosition::bottom, 0},
                                           TitleChipCase{"LabelsOff", false, true, 48, DockPosition::bottom, 0}),
                         [](const ::testing::TestParamInfo<TitleChipCase>& info) { return info.param.name; });

// ---- the hover session and its gestures ----

TEST_F(AppIconPreviewWorld, a_slow_approach_registers_the_gestures_after_35_ms_a_fast_sweep_after_160_ms) {
    // The first binding is the one the pinch test fires and the third the one the swipe test
    // fires. Both are set here, so a registration shows up in the pinch monitor and in the scroll
    // router alike.
    SettingsStore::write(
        SettingsKeys::iconGestureBindings(),
        IconGestureBindings{IconGestureAction::hide, IconGestureAction::none, IconGestureAction::showWindowPreviews});
    makeCell(launch(1));
    AppIconHoverGestures& hover = cell->hoverGestures();
    // The overlay is registered under a key made from the icon's id, so the router can tell which
    // icon holds it.
    const QString owner = QStringLiteral("appIconScroll-") + iconID();

    hover.hoverChanged(true);
    // 30 ms is still too early and 40 ms is enough, which brackets the 35 ms delay without
    // depending on the exact tick.
    ASSERT_TRUE(desktop.advance(30ms));
    EXPECT_FALSE(hover.appHoverSideEffectsActive());
    ASSERT_TRUE(desktop.advance(10ms));
    EXPECT_TRUE(hover.appHoverSideEffectsActive());
    EXPECT_TRUE(PinchGestureMonitor::shared().isListening());
    EXPECT_EQ(router.overlayOwner(), owner);
    EXPECT_TRUE(router.selectiveOverlayHandler());
    // Leaving takes both registrations back at once: the clock does not move before the checks.
    hover.hoverChanged(false);
    EXPECT_FALSE(PinchGestureMonitor::shared().isListening());
    EXPECT_FALSE(router.hasOverlay());

    // A sweep: left within 0.16 s, nothing registers.
    magnification.setSmoothedCursorSpeed(1500);
    hover.hoverChanged(true);
    // At this speed the longer delay applies: nothing after 150 ms, active after 170 ms. The half
    // second in between shows that leaving cancels the pending registration instead of postponing
    // it.
    ASSERT_TRUE(desktop.advance(150ms));
    EXPECT_FALSE(hover.appHoverSideEffectsActive());
    hover.hoverChanged(false);
    ASSERT_TRUE(desktop.advance(500ms));
    EXPECT_FALSE(hover.appHoverSideEffectsActive());
    hover.hoverChanged(true);
    ASSERT_TRUE(desktop.advance(170ms));
    EXPECT_TRUE(hover.appHoverSideEffectsActive());
    hover.hoverChanged(false);
}

TEST_F(AppIconPreviewWorld, entering_while_the_row_scrolls_waits_for_the_end_and_leaving_cancels_the_wait) {
    SettingsStore::write(
        SettingsKeys::iconGestureBindings(),
        IconGestureBindings{IconGestureAction::hide, IconGestureAction::none, IconGestureAction::none});
    makeCell(launch(1));
    AppIconHoverGestures& hover = cell->hoverGestures();
    // The suppression reads the desktop's virtual clock, so its end lies exactly 0.5 s of
    // simulated time ahead.
    DockIconHoverSuppression::setSuppressUntil(DockIconHoverSuppression::mediaNow() + 0.5);
    hover.hoverChanged(true);
    // Arranges for waiting icons to be told when the suppression ends. 300 ms is before that
    // moment, and 600 ms is past both the end and the short approach delay.
    DockIconHoverSuppression::scheduleResumeFlush();
    ASSERT_TRUE(desktop.advance(300ms));
    EXPECT_FALSE(hover.appHoverSideEffectsActive());
    ASSERT_TRUE(desktop.advance(300ms));
    EXPECT_TRUE(hover.appHoverSideEffectsActive());
    hover.hoverChanged(false);

    DockIconHoverSuppression::setSuppressUntil(DockIconHoverSuppression::mediaNow() + 0.5);
    hover.hoverChanged(true);
    DockIconHoverSuppression::scheduleResumeFlush();
    ASSERT_TRUE(desktop.advance(100ms));
    // Left after 100 ms, while the row still scrolls. When the end comes, the icon must not be
    // activated, since the pointer is no longer there.
    hover.hoverChanged(false);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(hover.appHoverSideEffectsActive());
    EXPECT_FALSE(PinchGestureMonitor::shared().isListening());
}

TEST_F(AppIconPreviewWorld, with_icon_gestures_off_hovering_registers_nothing) {
    // All three gestures are bound, so nothing but the switch below can be the reason that none is
    // registered.
    SettingsStore::write(
        SettingsKeys::iconGestureBindings(),
        IconGestureBindings{IconGestureAction::hide, IconGestureAction::hide, IconGestureAction::hide});
    settings.enableIconGestures = false;
    makeCell(launch(1));
    cell->hoverGestures().hoverChanged(true);
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_FALSE(PinchGestureMonitor::shared().isListening());
    EXPECT_FALSE(router.hasOverlay());
    cell->hoverGestures().hoverChanged(false);
}

TEST_F(AppIconPreviewWorld, a_pinch_over_a_dock_window_runs_the_bound_action_and_elsewhere_nothing) {
    SettingsStore::write(
        SettingsKeys::iconGestureBindings(),
        IconGestureBindings{IconGestureAction::hide, IconGestureAction::none, IconGestureAction::none});
    makeCell(launch(1));
    // A real dock window is needed, because the gesture counts only while the pointer is over one.
    // The fixture's plain widget does not serve for that.
    FloatingNSWindow dock(desktop.platform(), QRectF(0, 0, 600, 80));
    dock.show();
    cell->hoverGestures().hoverChanged(true);
    ASSERT_TRUE(desktop.advance(100ms));
    const auto pinch = [] {
        PinchGestureMonitor& monitor = PinchGestureMonitor::shared();
        // One whole gesture from beginning to end. The two steps add up to -0.4, which is enough
        // to run the first binding.
        monitor.handleGesture(PinchGestureMonitor::phaseBegan, 0);
        monitor.handleGesture(0x4, -0.2);
        monitor.handleGesture(0x4, -0.2);
        monitor.handleGesture(PinchGestureMonitor::phaseEnded, 0);
    };
    // 3000 points to the right is outside the window and beyond the 1440 wide display. This half
    // comes first because the list of requests keeps growing, and a hide from the other half would
    // spoil the check.
    desktop.input().setPointerPosition(QPointF(dock.frameGeometry().topLeft()) + QPointF(5, 5) + QPointF(3000, 0));
    pinch();
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_FALSE(desktop.workspace().requests().contains({SimWorkspace::Request::hide, termPid}));

    desktop.input().setPointerPosition(QRectF(dock.frameGeometry()).center());
    pinch();
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_TRUE(desktop.workspace().requests().contains({SimWorkspace::Request::hide, termPid}));
    cell->hoverGestures().hoverChanged(false);
}

TEST_F(AppIconPreviewWorld, a_swipe_toward_the_icon_fires_once_per_gesture_and_a_wheel_or_open_shelf_passes) {
    SettingsStore::write(
        SettingsKeys::iconGestureBindings(),
        IconGestureBindings{IconGestureAction::none, IconGestureAction::none, IconGestureAction::showWindowPreviews});
    makeCell(launch(2));
    registerFrame();
    cell->hoverGestures().hoverChanged(true);
    ASSERT_TRUE(desktop.advance(100ms));
    ASSERT_TRUE(router.selectiveOverlayHandler());
    // Each firing of the gesture gives one such tick, so counting them tells how often it fired,
    // whatever the bound action does.
    const auto ticks = [this] { return haptics.performed().count(platform::HapticPattern::levelChange); };
    // Sends one scroll step to the handler the router holds at that moment. The result says
    // whether the step was taken (true) or left for others (false).
    const auto swipe = [this](double delta, ScrollPhase phase = ScrollPhase::changed,
                              ScrollInput::Device device = ScrollInput::Device::fluidGesture) {
        ScrollInput input;
        input.device = device;
        input.delta = delta;
        input.phase = phase;
        return router.selectiveOverlayHandler()(input);
    };
    // A wheel is turned away even though -40 would be far enough, so the device decides before the
    // distance does.
    EXPECT_FALSE(swipe(-40, ScrollPhase::changed, ScrollInput::Device::wheel));
    EXPECT_TRUE(swipe(-10, ScrollPhase::began));
    // The steps add up: -10 - 20 = -30 does not fire yet, and one more makes -31 and does. The
    // following -50 is still taken but does not fire again. A step the other way is passed on.
    EXPECT_TRUE(swipe(-20));
    EXPECT_EQ(ticks(), 0) << "-30 is not below -30";
    EXPECT_TRUE(swipe(-1));
    EXPECT_TRUE(swipe(-50));
    EXPECT_FALSE(swipe(5));
    EXPECT_FALSE(swipe(0, ScrollPhase::ended));
    EXPECT_EQ(ticks(), 1);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(panels.currentlyDisplayedID(), iconID()) << "the bound action showed the previews";
    panels.hide(false, false);

    // A new gesture fires again; with the shelf drawer open nothing is taken.
    EXPECT_TRUE(swipe(-31, ScrollPhase::began));
    EXPECT_EQ(ticks(), 2);
    expansion.setState(DockExpansionController::ExpansionState::superExpanded);
    // The hover is still active and the distance is sufficient, so it is the state of the drawer
    // alone that turns the step away.
    EXPECT_FALSE(swipe(-40, ScrollPhase::began));
    EXPECT_EQ(ticks(), 2);
    cell->hoverGestures().hoverChanged(false);
}

TEST_F(AppIconPreviewWorld, a_middle_click_on_a_window_bound_icon_closes_that_window_only) {
    const platform::RunningApp app = launch(2);
    // The fixture's middle click action is quit. For an icon bound to one window it must close
    // that window instead, so the app has to be running still and its first window has to remain.
    makeCell(app, windowIDs.value(1));
    ASSERT_TRUE(cell->icon()->inputs().onMiddleClick);
    cell->icon()->inputs().onMiddleClick();
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(desktop.workspace().runningApplication(termPid));
    EXPECT_FALSE(facade->storedWindow(windowIDs.value(1)));
    EXPECT_TRUE(facade->storedWindow(windowIDs.value(0)));
}

// A group member's middle click acts on the app's windows as the app's own icon does.
TEST_F(AppIconPreviewWorld, a_group_members_middle_click_closes_the_apps_windows) {
    // The member cell gets its inputs directly and takes the action from its own field, not from
    // the fixture's DockSettings. It is a local object, so it goes before the services it points
    // to.
    const platform::RunningApp app = launch(2);
    AppGroupMemberDockIconCell::Inputs in;
    in.item = DockItem::app(app.bundleIdentifier, app.name);
    in.groupID = QStringLiteral("appGroup:g");
    in.state.id = app.bundleIdentifier;
    in.state.name = app.name;
    in.state.bundleIdentifier = app.bundleIdentifier;
    in.state.runningApp = app;
    in.state.pid = app.pid;
    in.quaylineService = service.get();
    in.paneforge = facade.get();
    in.middleClickAction = IconGestureAction::closeAll;
    AppGroupMemberDockIconCell member(desktop.platform(), in);
    ASSERT_TRUE(member.icon()->inputs().onMiddleClick);
    member.icon()->inputs().onMiddleClick();
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_FALSE(facade->storedWindow(windowIDs.value(0)));
    EXPECT_FALSE(facade->storedWindow(windowIDs.value(1)));
}

// Gathered to the current desktop, an app's windows come to the screen under the pointer.
TEST_F(AppIconPreviewWorld, gathered_windows_come_to_the_screen_under_the_pointer) {
    desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}, .displayID = 2});
    desktop.addSpace(QStringLiteral("1"), {.id = 10}).addSpace(QStringLiteral("2"), {.id = 20});
    const platform::RunningApp app = launch(1);
    // The second display spans 1440 to 3360, so this point lies on it, while the window was
    // created at x = 80 on the first.
    desktop.displays().setPointerLocation({2400, 500});
    // The facade is looked up through a function each time it is needed, so the actions do not
    // store a pointer to it.
    IconGestureActions actions(desktop.platform(),
                               paneforgeGestureServices(desktop.platform(), [this] { return facade.get(); }));
    actions.gatherWindowsToCurrentSpace(app);
    ASSERT_TRUE(desktop.advance(2s));
    const std::optional<paneforge::CapturedWindow> moved = facade->storedWindow(windowIDs.value(0));
    ASSERT_TRUE(moved);
    EXPECT_GE(moved->bounds.left(), 1440) << "still at " << moved->bounds.left();
}

TEST_F(AppIconPreviewWorld, hover_activation_reads_the_menu_bar_ahead_once_within_ten_seconds) {
    MenuBarService menus(desktop.platform());
    // The service is a local object reached through a shared pointer, since the cell's inputs do
    // not carry it. The pointer is cleared again at the end of the test, before the object is
    // destroyed.
    MenuBarService::setShared(&menus);
    makeCell(launch(1));
    desktop.appMenus().setMenuBar(termPid, test::exporterMenus());
    ASSERT_TRUE(cell->icon()->inputs().onHoverActivated);
    cell->icon()->inputs().onHoverActivated();
    // The read starts within the handler's call. It has not finished yet, which lets the next
    // activation meet a read under way.
    EXPECT_TRUE(menus.isReading(termPid));
    cell->icon()->inputs().onHoverActivated(); // under way
    ASSERT_TRUE(desktop.settle());
    cell->icon()->inputs().onHoverActivated(); // fresh
    // Three activations, one read: the second came while it ran and the third while its result was
    // fresh. After 11 s the result is older than ten seconds, and the next activation reads again.
    EXPECT_EQ(menus.readsStarted(), 1);
    ASSERT_TRUE(desktop.advance(11s));
    cell->icon()->inputs().onHoverActivated();
    EXPECT_EQ(menus.readsStarted(), 2);
    MenuBarService::setShared(nullptr);
}

} // namespace
} // namespace quayline
