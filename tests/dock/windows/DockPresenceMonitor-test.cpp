/*
 * Drives the presence monitor against a simulated desktop and checks which displays it marks, and
 * for what reason: a covering window, a full-screen space or window, or show desktop. Mission
 * Control is tracked beside these marks and suspends the covering check while it shows. A test
 * normally writes its settings, calls make(), changes the simulated desktop, and then either calls
 * refresh() or advances simulated time to see whether the monitor notices by itself. The reader
 * created by make() supplies the hide-in-full-screen wish for the display, and the intellihide
 * monitor receives the windows from the same refresh. The last test wires the objects by hand
 * because it needs a real hold client.
 */
#include "dock/windows/DockPresenceMonitor.h"

#include "core/ScreenIdentity.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/FullscreenPresenceReader.h"
#include "dock/windows/MissionControlPresenceReader.h"
#include "dock/windows/NativeDockExposeProbe.h"
#include "dock/windows/NativeDockMissionControlHider.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimConnectionNotifier.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/AutoHideKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::WindowId;
using platform::WindowInfo;
namespace WindowLevel = platform::WindowLevel;
using Reason = DockPresenceMonitor::Reason;

// Owner of the windows that addWindow() creates. Mission Control tests give their display-sized
// window the Dock's own pid instead.
constexpr pid_t otherApp = 4100;

// One 1440×900 display (a 25-point menu bar) with another application, and the monitor with a reader that
// has hide-in-full-screen on.
class DockPresenceMonitorTest : public ::testing::Test {
protected:
    // No monitor is built here, so a test can still write settings or add spaces before it calls
    // make().
    void SetUp() override {
        m_desktop.addDisplay({.name = QStringLiteral("Main"),
                              .frame = {0, 0, 1440, 900},
                              .visibleFrame = {0, 0, 1440, 875},
                              .isMain = true,
                              .displayID = 1});
        m_desktop.addApp({.pid = otherApp,
                          .bundleIdentifier = QStringLiteral("com.example.editor"),
                          .name = QStringLiteral("Editor")});
    }
    // Users go before what they use: the reader holds the monitor, and the monitor was given the
    // probe and the intellihide monitor by reference.
    void TearDown() override {
        m_reader.reset();
        m_monitor.reset();
        m_probe.reset();
        m_intellihide.reset();
    }

    // Builds the chain from the bottom up, announces the reader with appear() and lets the startup
    // work finish. The returned reference is valid until m_monitor is reset or make() is called
    // again.
    DockPresenceMonitor& make(bool hideInFullscreen = true) {
        m_intellihide = std::make_unique<DockIntellihideMonitor>(m_desktop.platform());
        m_probe = std::make_unique<NativeDockExposeProbe>(m_desktop.platform(), false);
        m_monitor =
            std::make_unique<DockPresenceMonitor>(m_desktop.platform(), *m_intellihide, nullptr, *m_probe, nullptr);
        m_reader = std::make_unique<FullscreenPresenceReader>(*m_monitor, screen(), hideInFullscreen, false);
        m_reader->appear();
        // EXPECT rather than ASSERT, since ASSERT macros return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_TRUE(m_desktop.settle());
        return *m_monitor;
    }

    // Looks up the identifier of the only display through ScreenIdentity; it is the key under
    // which the monitor files its reasons and displays.
    QString screen() const {
        const platform::DisplayInfo display = m_desktop.platform().displays().displays().first();
        return ScreenIdentity::stableIdentifier(m_desktop.platform().displays(), display);
    }
    // Checks contains() first because value() on a missing key would return a default-made Reason,
    // which could not be told from a real mark. An unmarked display gives nullopt.
    std::optional<Reason> reason() const {
        const auto& reasons = m_monitor->fullscreenReasons();
        if (!reasons.contains(screen())) return std::nullopt;
        return reasons.value(screen());
    }
    // Leaving maximized empty stands for a desktop that keeps no such state, so the frame has to
    // decide. Passing false is different: the state is then known, and it says the window is not
    // maximized.
    WindowId addWindow(QRectF frame, double alpha = 1.0, bool fullScreen = false,
                       std::optional<bool> maximized = std::nullopt) {
        return m_desktop.addWindow({.ownerPid = otherApp,
                                    .title = QStringLiteral("Document"),
                                    .frame = frame,
                                    .alpha = alpha,
                                    .isOnScreen = true,
                                    .isFullScreen = fullScreen,
                                    .isMaximized = maximized});
    }

    // Members are destroyed in reverse order, so the settings store and the desktop outlive the
    // objects built on them.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<DockIntellihideMonitor> m_intellihide;
    std::unique_ptr<NativeDockExposeProbe> m_probe;
    std::unique_ptr<DockPresenceMonitor> m_monitor;
    std::unique_ptr<FullscreenPresenceReader> m_reader;
};

// One row of the table below. An empty expected value means the display must stay unmarked. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct CoveringCase {
    const char* name;
    QRectF frame; // window-server coordinates
    double alpha;
    bool includeMaximized;
    bool avoidOverlap;
    std::optional<Reason> expected;
    // The desktop's maximized state; none where it keeps none and the frame tells.
    std::optional<bool> maximized = std::nullopt;
};

// Joins the fixture with a row parameter, so each row runs against a fresh desktop and monitor.
class CoveringWindowTest : public DockPresenceMonitorTest, public ::testing::WithParamInterface<CoveringCase> {};

// The spy is attached after make(), so it counts just what this refresh causes: one signal for a
// marked display, none otherwise. The same row is checked in four places, the reason, the display
// set, the signal and the reader, which must agree.
TEST_P(CoveringWindowTest, marks_the_display_only_when_a_window_covers_it) {
    const CoveringCase& row = GetParam();
    SettingsStore::write(SettingsKeys::hideInFullscreenMaximizedWindows(), row.includeMaximized);
    SettingsStore::write(SettingsKeys::avoidDockOverlap(), row.avoidOverlap);
    DockPresenceMonitor& monitor = make();
    QSignalSpy displaysChanged(&monitor, &DockPresenceMonitor::fullscreenDisplaysChanged);
    addWindow(row.frame, row.alpha, false, row.maximized);
    monitor.refresh();
    EXPECT_EQ(reason(), row.expected);
    EXPECT_EQ(monitor.fullscreenDisplays().contains(screen()), row.expected.has_value());
    EXPECT_EQ(displaysChanged.count(), row.expected ? 1 : 0);
    EXPECT_EQ(m_reader->isFullscreen(), row.expected.has_value());
}

// The first rows fix the limits. A frame inset by one point on each side still covers, one inset
// by two does not; alpha 0.9 counts and 0.89 does not. A frame of {0, 25, 1440, 875} fills the
// area below the menu bar and ends at 25 + 875 = 900, so it counts only with the maximized setting
// on and overlap avoidance off. With a known state the frame matters less: a window ending at 875
// still counts, but one starting at x 1500, beyond the right edge at 1440, does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, CoveringWindowTest,
    ::testing::Values(
        CoveringCase{"ExactDisplay", {0, 0, 1440, 900}, 1.0, false, false, Reason::coveringWindow},
        CoveringCase{"OnePointInside", {1, 1, 1438, 898}, 1.0, false, false, Reason::coveringWindow},
        CoveringCase{"TwoPointsInside", {2, 2, 1436, 896}, 1.0, false, false, std::nullopt},
        CoveringCase{"AlphaBelowThreshold", {0, 0, 1440, 900}, 0.89, false, false, std::nullopt},
        CoveringCase{"AlphaAtThreshold", {0, 0, 1440, 900}, 0.9, false, false, Reason::coveringWindow},
        CoveringCase{"MaximizedBelowMenuBar", {0, 25, 1440, 875}, 1.0, true, false, Reason::coveringWindow},
        CoveringCase{"MaximizedIgnoredWhenAvoidingOverlap", {0, 25, 1440, 875}, 1.0, true, true, std::nullopt},
        CoveringCase{"MaximizedWithoutTheSetting", {0, 25, 1440, 875}, 1.0, false, false, std::nullopt},
        // Where the desktop keeps a maximized state, only that state counts, and only with the setting.
        CoveringCase{"DisplaySizedButNotMaximized", {0, 0, 1440, 900}, 1.0, true, false, std::nullopt, false},
        CoveringCase{"DisplaySizedMaximized", {0, 0, 1440, 900}, 1.0, false, false, std::nullopt, true},
        CoveringCase{
            "StateMaximizedWithTheSetting", {0, 25, 1440, 875}, 1.0, true, false, Reason::coveringWindow, true},
        CoveringCase{
            "StateMaximizedShortOfTheBottom", {0, 25, 1440, 850}, 1.0, true, false, Reason::coveringWindow, true},
        CoveringCase{"StateMaximizedWhenAvoidingOverlap", {0, 25, 1440, 850}, 1.0, true, true, std::nullopt, true},
        CoveringCase{"StateMaximizedOffTheDisplay", {1500, 25, 1440, 875}, 1.0, true, false, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two consumers have different alpha limits: 0.89 is just too faint to cover the display, yet
// far above the 0.1 that intellihide asks for. Filtering the windows once for both would lose this
// overlap.
TEST_F(DockPresenceMonitorTest, a_low_alpha_window_still_reaches_the_intellihide_monitor) {
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    SettingsStore::write(SettingsKeys::dockAutoHideMode(), DockAutoHideMode::windowOverlap);
    DockPresenceMonitor& monitor = make();
    m_intellihide->setDockFrame(screen(), {400, 0, 640, 80});
    addWindow({0, 0, 1440, 900}, 0.89);
    monitor.refresh();
    EXPECT_FALSE(reason().has_value());
    EXPECT_TRUE(m_intellihide->overlapByScreen().value(screen()));
}

TEST_F(DockPresenceMonitorTest, full_screen_space_and_full_screen_window_state_mark_the_display) {
    m_desktop.addSpace(QStringLiteral("1"), {.id = 5, .type = 0});
    m_desktop.addSpace(QStringLiteral("1"), {.id = 6, .type = 4});
    DockPresenceMonitor& monitor = make();
    EXPECT_FALSE(reason().has_value());

    // Making space 6 current is the only change since the unmarked check above, so the mark comes
    // from the space and not from a window.
    m_desktop.spaces().setCurrentSpace(QStringLiteral("1"), 6);
    monitor.refresh();
    EXPECT_EQ(reason(), Reason::fullscreenSpace);

    // Where full screen is a window state: the display that holds the window, ahead of covering.
    m_desktop.spaces().setCurrentSpace(QStringLiteral("1"), 5);
    // This window fills the display at full alpha, which alone would give coveringWindow. Getting
    // fullscreenSpace shows that the window's state is tested first.
    addWindow({0, 0, 1440, 900}, 1.0, true);
    monitor.refresh();
    EXPECT_EQ(reason(), Reason::fullscreenSpace);

    // Switching hide-in-full-screen off clears it at the next refresh.
    m_reader->setHideInFullscreen(false);
    // No refresh() or advance() stands between the setter and this check, so the marks must be
    // gone by the time it returns.
    EXPECT_FALSE(reason().has_value());
    EXPECT_TRUE(monitor.fullscreenDisplays().isEmpty());
}

TEST_F(DockPresenceMonitorTest, a_window_going_full_screen_is_noticed_without_a_refresh_from_outside) {
    DockPresenceMonitor& monitor = make();
    const WindowId window = addWindow({100, 100, 800, 600});
    m_desktop.advance(1s);
    EXPECT_FALSE(reason().has_value());
    // Frame and state change together, as they do when a window enters full screen. The test never
    // calls refresh(), so the monitor has to react to the window server within the 300 ms that
    // follow.
    m_desktop.windowServer().changeWindow(window, [](WindowInfo& info) {
        info.frame = {0, 0, 1440, 900};
        info.isFullScreen = true;
    });
    m_desktop.advance(300ms);
    EXPECT_EQ(reason(), Reason::fullscreenSpace);
    m_desktop.windowServer().changeWindow(window, [](WindowInfo& info) {
        info.frame = {100, 100, 800, 600};
        info.isFullScreen = false;
    });
    m_desktop.advance(300ms);
    EXPECT_FALSE(reason().has_value());
    EXPECT_TRUE(monitor.fullscreenDisplays().isEmpty());
}

TEST_F(DockPresenceMonitorTest, show_desktop_holds_while_every_window_is_swept_off_screen) {
    DockPresenceMonitor& monitor = make();
    // The window spans x -1300…100, so 1300 of its 1400 points are off screen.
    const WindowId window = addWindow({-1300, 100, 1400, 600}); // more than half off screen
    monitor.refresh();
    EXPECT_FALSE(reason().has_value()); // swept, but nobody asked for show desktop

    monitor.requestShowDesktop();
    // The request marks the display at once, without a refresh or any time passing.
    EXPECT_EQ(reason(), Reason::showDesktop);
    m_desktop.advance(2s);
    EXPECT_EQ(reason(), Reason::showDesktop);
    // The mark does not depend on the burst: two seconds on, the burst is over and show desktop
    // still holds.
    EXPECT_FALSE(monitor.exposeBurstActive());

    // Bringing the window back on screen ends the mode without a call from outside, and the
    // request is cleared along with the mark. Otherwise the next sweep could raise it again.
    m_desktop.windowServer().setFrame(window, {100, 100, 800, 600});
    m_desktop.advance(600ms);
    EXPECT_FALSE(reason().has_value());
    EXPECT_FALSE(monitor.showDesktopRequested());
}

// Here the window stays where it is and requestShowDesktop() is never called; the window server's
// own flag both sets and clears the mark. settle() is enough, so no timer has to run out.
TEST_F(DockPresenceMonitorTest, the_desktops_own_show_desktop_mode_marks_every_display) {
    DockPresenceMonitor& monitor = make();
    addWindow({100, 100, 800, 600});
    m_desktop.windowServer().setShowingDesktop(true);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(reason(), Reason::showDesktop);
    m_desktop.windowServer().setShowingDesktop(false);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(reason().has_value());
    EXPECT_TRUE(monitor.fullscreenDisplays().isEmpty());
}

TEST_F(DockPresenceMonitorTest, a_covered_display_stays_marked_through_the_settle_of_a_space_change) {
    DockPresenceMonitor& monitor = make();
    const WindowId window = addWindow({0, 0, 1440, 900});
    monitor.refresh();
    ASSERT_EQ(reason(), Reason::coveringWindow);

    // The transition begins inside this call, before any time passes.
    m_desktop.workspace().changeActiveSpace();
    EXPECT_TRUE(monitor.inSpaceTransition());
    m_desktop.windowServer().removeWindow(window);
    // The covering window is already gone, so an ordinary refresh would clear the mark. During the
    // transition the old reason is kept, which spares the display a brief unmarking while windows
    // change.
    monitor.refresh();
    EXPECT_EQ(reason(), Reason::coveringWindow);

    // Once the transition has run out, the monitor looks again by itself and drops the stale mark.
    m_desktop.advance(700ms);
    EXPECT_FALSE(monitor.inSpaceTransition());
    EXPECT_FALSE(reason().has_value());
}

TEST_F(DockPresenceMonitorTest, idle_with_nothing_changing_schedules_no_work) {
    make();
    addWindow({100, 100, 800, 600});
    // The first second lets work caused by starting up and by the new window finish, so that it is
    // not counted below.
    m_desktop.advance(1s);
    const int before = m_monitor->refreshCount();
    // A title has no bearing on presence. The ten quiet seconds after it would also expose a
    // repeating timer that refreshes.
    m_desktop.windowServer().setTitle(m_desktop.windowServer().windows().first().id, QStringLiteral("Renamed"));
    m_desktop.advance(10s);
    EXPECT_EQ(m_monitor->refreshCount(), before);
}

TEST_F(DockPresenceMonitorTest, an_ordinary_window_opening_or_closing_recomputes_only_when_something_is_marked) {
    DockPresenceMonitor& monitor = make();
    m_desktop.advance(1s);
    int before = monitor.refreshCount();
    const WindowId window = addWindow({100, 100, 800, 600});
    m_desktop.advance(1s);
    m_desktop.windowServer().removeWindow(window);
    m_desktop.advance(1s);
    // Opening and closing an 800×600 window cannot change an unmarked display, so neither event
    // may cost a refresh.
    EXPECT_EQ(monitor.refreshCount(), before) << "no display marked, intellihide off";

    // A window that looks full screen is worth a look; with a display marked, closing one is too.
    const WindowId covering = addWindow({0, 0, 1440, 900});
    m_desktop.advance(1s);
    ASSERT_EQ(reason(), Reason::coveringWindow);
    before = monitor.refreshCount();
    m_desktop.windowServer().removeWindow(covering);
    m_desktop.advance(1s);
    // At least one refresh is required, not an exact number: the closed window was the reason for
    // the mark, so skipping it would leave the display marked.
    EXPECT_GT(monitor.refreshCount(), before);
    EXPECT_FALSE(reason().has_value());
}

// The system Dock's display-sized window and its "mc" element while Mission Control shows.
class MissionControlTest : public DockPresenceMonitorTest {
protected:
    // Puts the window and the element in place before the notification, so a monitor that reacts
    // at once finds both. The Dock is launched first if needed, because its pid owns the window
    // and leads to the application element.
    void showMissionControl() {
        if (!m_desktop.systemDock().isRunning()) m_desktop.systemDock().launch();
        m_dockPid = m_desktop.systemDock().processIdentifier();
        m_dockWindow = m_desktop.addWindow(
            {.ownerPid = m_dockPid, .frame = {0, 0, 1440, 900}, .level = WindowLevel::dock, .isOnScreen = true});
        m_session =
            m_desktop.accessibility().addElement(m_desktop.platform().accessibility().applicationElement(m_dockPid),
                                                 {{QStringLiteral("AXIdentifier"), QStringLiteral("mc")}});
        m_desktop.connectionNotifier().beginMissionControl();
    }
    // Undoes showMissionControl(), which must have run before: the element and window are removed
    // first, so the end notification finds neither.
    void hideMissionControl() {
        m_desktop.accessibility().removeElement(m_session);
        m_desktop.windowServer().removeWindow(m_dockWindow);
        m_desktop.connectionNotifier().endMissionControl();
    }

    // Filled in by showMissionControl(); the hold test also uses it to make the Dock stop
    // answering.
    pid_t m_dockPid = 0;
    WindowId m_dockWindow = 0;
    platform::AccessibilityElement m_session;
};

TEST_F(MissionControlTest, shows_while_the_dock_window_is_up_and_the_probe_confirms_it) {
    DockPresenceMonitor& monitor = make();
    MissionControlPresenceReader reader(monitor);
    reader.appear();
    addWindow({0, 0, 1440, 900});
    monitor.refresh();
    ASSERT_EQ(reason(), Reason::coveringWindow);

    showMissionControl();
    // The monitor gets no refresh() from here on; the notification and its own timing must carry
    // it in and out of Mission Control.
    m_desktop.advance(200ms);
    EXPECT_TRUE(monitor.missionControlActive());
    EXPECT_TRUE(reader.isActive());
    // No covering while Mission Control shows: the spaces are not checked.
    EXPECT_FALSE(reason().has_value());

    hideMissionControl();
    m_desktop.advance(2s);
    EXPECT_FALSE(monitor.missionControlActive());
    EXPECT_FALSE(reader.isActive());
    // The editor's window covered the display all along, so its mark returns once Mission Control
    // has ended.
    EXPECT_EQ(reason(), Reason::coveringWindow);
}

TEST_F(MissionControlTest, a_display_sized_dock_window_alone_is_not_mission_control_when_the_probe_says_inactive) {
    DockPresenceMonitor& monitor = make();
    showMissionControl();
    // Takes away the element and leaves the display-sized Dock window, so the window sweep says
    // yes and the probe says no. The probe has the last word.
    m_desktop.accessibility().removeElement(m_session);
    m_desktop.advance(2s);
    EXPECT_FALSE(monitor.missionControlActive());
}

TEST_F(MissionControlTest, the_dock_window_is_recognised_by_its_size_whatever_its_origin) {
    DockPresenceMonitor& monitor = make();
    showMissionControl();
    // Moved but still 1440×900, so it matches the display's size. The second frame keeps the
    // origin at zero and is 100 points too short, so it does not.
    m_desktop.windowServer().setFrame(m_dockWindow, {300, 200, 1440, 900});
    EXPECT_TRUE(monitor.sweepWindows().dockWindowShown);
    m_desktop.windowServer().setFrame(m_dockWindow, {0, 0, 1440, 800});
    EXPECT_FALSE(monitor.sweepWindows().dockWindowShown);
}

// With the hold client running its helper, the probe decides alone; unanswered readings while the hold is
// engaged end Mission Control at the tenth.
TEST_F(MissionControlTest, ten_unanswered_readings_in_a_row_end_an_engaged_hold) {
    SettingsStore::write(SettingsKeys::hideNativeDockInMissionControl(), true);
    // Without a record to write the stand-in exits at once, and the hold would end with it.
    QTemporaryDir recordDir;
    // A child process inherits the environment, so the variable has to be set before the hider can
    // start its helper.
    qputenv("QUAYLINE_TEST_HOLD_RECORD", QFile::encodeName(recordDir.filePath(QStringLiteral("record"))));
    // Running already when showMissionControl() is called, which then skips its own launch and
    // keeps this Dock with its tiles.
    m_desktop.systemDock().launch();
    // Where the tiles rest, so that the hold may engage.
    const platform::AccessibilityElement tiles = *m_desktop.systemDock().listElement();
    // The tiles span y 840…900, resting on the display's bottom edge, and x 300…1140, which leaves
    // 300 points on either side.
    m_desktop.accessibility().setElementAttribute(tiles, QStringLiteral("AXPosition"), QPointF(300, 840));
    m_desktop.accessibility().setElementAttribute(tiles, QStringLiteral("AXSize"), QSizeF(840, 60));
    // Wired by hand because make() passes no hider. The hider takes its readings through the
    // probe's hold client, and the monitor gets a pointer to the hider, so it must be destroyed
    // before the hider.
    m_intellihide = std::make_unique<DockIntellihideMonitor>(m_desktop.platform());
    m_probe = std::make_unique<NativeDockExposeProbe>(m_desktop.platform(), false);
    NativeDockMissionControlHider hider(m_desktop.platform(), m_probe->holdClientProbe(),
                                        QStringLiteral(HOLD_HELPER_STAND_IN));
    m_monitor = std::make_unique<DockPresenceMonitor>(m_desktop.platform(), *m_intellihide, nullptr, *m_probe, &hider);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_NE(hider.helper(), nullptr);
    DockPresenceMonitor& monitor = *m_monitor;

    showMissionControl();
    m_desktop.advance(200ms);
    ASSERT_TRUE(monitor.missionControlActive());
    // The hold has to be engaged before the Dock goes silent, since the limit of ten applies to an
    // engaged hold.
    ASSERT_TRUE(hider.isEngaged());

    // The count when Mission Control turns off: the ninth did not end it.
    std::optional<int> countAtEnd;
    // Read at the moment of the change, because the count may have moved on by the time the loop
    // ends. It stays empty if the signal never comes, and the comparison with 10 then fails.
    QObject::connect(&monitor, &DockPresenceMonitor::missionControlActiveChanged, [&] {
        if (!monitor.missionControlActive()) countAtEnd = hider.unansweredReadings();
    });
    // Mission Control's window and element both stay; the Dock merely stops answering, so readings
    // are missing rather than negative.
    m_desktop.accessibility().setResponding(m_dockPid, false);
    // Steps of 50 ms stop soon after the change, and the cap of 200 × 50 ms = 10 s of simulated
    // time keeps a hold that never ends from looping forever.
    for (int step = 0; step < 200 && monitor.missionControlActive(); ++step)
        m_desktop.advance(50ms);
    EXPECT_FALSE(monitor.missionControlActive());
    EXPECT_EQ(countAtEnd, 10);
    m_desktop.accessibility().setResponding(m_dockPid, true);
    // The monitor goes first because it points to the hider, a local that is destroyed before
    // TearDown() would reset the monitor.
    m_monitor.reset();
    hider.stop();
    // The variable belongs to the whole process and would otherwise reach later tests, naming a
    // record in a directory that is deleted with this one.
    qunsetenv("QUAYLINE_TEST_HOLD_RECORD");
}

} // namespace
} // namespace quayline
