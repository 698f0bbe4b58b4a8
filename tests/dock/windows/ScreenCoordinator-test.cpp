/*
 * Runs a ScreenCoordinator against a simulated desktop and checks which dock windows it builds,
 * where they lie and when they are replaced or freed. The fixture owns the desktop, a temporary
 * settings store and the services the coordinator takes; a test puts its displays and settings in
 * place, calls start(), then reads window(), windowFrame() or the layout signature. Time is
 * simulated too: settle() and advance() let queued work and timers run, so nothing is built,
 * rebuilt or deleted until a test calls one of them. Rectangles are in desktop coordinates with y
 * growing upwards, so a bottom dock starts at y 0 and the menu bar lies above the visible frame.
 */
#include "dock/windows/ScreenCoordinator.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockBarSection.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockView.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/NudgeWrapper.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimOverlayLayer.h"
#include "services/window/QuaylineService.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/MediaRemoteService.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::DisplayInfo;

// Builds a display whose model and serial numbers both come from the id, so displays with
// different ids differ in more than their name. Leaving out the visible frame means nothing is
// reserved on that screen: the external display below gets (1512, 0, 1920, 1080) for both
// rectangles.
DisplayInfo display(const QString& name, quint32 id, QRectF frame, QRectF visible = {}, qreal scale = 2) {
    DisplayInfo info;
    info.name = name;
    info.displayID = id;
    info.frame = frame;
    info.visibleFrame = visible.isEmpty() ? frame : visible;
    info.devicePixelRatio = scale;
    info.vendorNumber = 0x1234;
    info.modelNumber = id;
    info.serialNumber = id;
    return info;
}

// The visible frame stops at 949 of 982, which leaves a 33-point band at the top for the menu bar.
// The external display starts at x 1512, exactly where this one ends, so a pointer position
// belongs to one of the two by its x alone.
const DisplayInfo builtIn = display(QStringLiteral("Built-in"), 1, {0, 0, 1512, 982}, {0, 0, 1512, 949});
const DisplayInfo external = display(QStringLiteral("External"), 2, {1512, 0, 1920, 1080}, {}, 1);

// The order of the members matters: the desktop comes first because every service is constructed
// from its platform, and the coordinator comes last because it is built on all of them.
// Destruction runs the other way round.
class ScreenCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override { m_desktop.addDisplay(builtIn); }
    // Lets the coordinator go while the desktop, the settings store and the services are all still
    // alive.
    void TearDown() override { m_coordinator.reset(); }

    // The constructor builds no window; that happens on the next turn of the main loop, which
    // settle() runs. Displays and settings that the first build has to see must therefore be in
    // place before this call.
    ScreenCoordinator& start() {
        m_coordinator = std::make_unique<ScreenCoordinator>(platform(), m_media, m_audio, m_service, m_router);
        m_desktop.settle();
        return *m_coordinator;
    }
    platform::Platform& platform() { return m_desktop.platform(); }
    // The key under which per-display settings are stored, such as the position, enabled and
    // profile mappings. Tests pass it what current() returns, so the key is made from the display
    // as the desktop reports it.
    QString identifier(const DisplayInfo& screen) {
        return ScreenIdentity::stableIdentifier(platform().displays(), screen);
    }
    // The display as the desktop reports it now.
    DisplayInfo current(const QString& name) {
        // Matches by name because tests replace a display by adding another with the same name;
        // the constants at the top then no longer describe it. An unknown name gives a default
        // DisplayInfo.
        for (const DisplayInfo& screen : platform().displays().displays())
            if (screen.name == name) return screen;
        return {};
    }

    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    MediaRemoteService m_media{m_desktop.platform()};
    AudioDeviceManager m_audio{m_desktop.platform()};
    QuaylineService m_service{m_desktop.platform()};
    KeyboardInputRouter m_router{m_desktop.platform()};
    std::unique_ptr<ScreenCoordinator> m_coordinator;
};

// One settings case. The settings are written by a function and not held as values because the
// cases are created when the tests are registered, long before a fixture has opened its temporary
// store. The name ends up in the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct FrameCase {
    const char* name;
    std::function<void()> configure;
    QRectF expected; // for the built-in display: visible frame (0, 0, 1512, 949), frame height 982
};

class ScreenCoordinatorFrameTest : public ScreenCoordinatorTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ScreenCoordinatorFrameTest, the_dock_window_is_a_strip_as_thick_as_the_dock_needs) {
    // Must run before start(), so that the window is built with these settings and not moved to
    // them later.
    GetParam().configure();
    ScreenCoordinator& coordinator = start();
    EXPECT_EQ(coordinator.windowFrame(current(builtIn.name)), GetParam().expected);
    FloatingNSWindow* window = coordinator.window(builtIn.displayID);
    ASSERT_NE(window, nullptr);
    // The window itself sits on whole pixels.
    const QRectF frame = window->frame();
    const QRectF expected = GetParam().expected;
    // windowFrame() may give a fraction: 175.2 without magnification, which the window can only
    // show as a neighbouring whole number. Hence the tolerance of 1 on y and height, while x and
    // width are whole in every case and are compared exactly.
    EXPECT_NEAR(frame.y(), expected.y(), 1);
    EXPECT_NEAR(frame.height(), expected.height(), 1);
    EXPECT_EQ(frame.x(), expected.x());
    EXPECT_EQ(frame.width(), expected.width());
}

// A bottom dock spans the visible width and is 204 thick by default; a side dock spans the visible
// height of 949 and is 254 thick, so on the right it starts at 1512 - 254 = 1258. A reflective
// shelf adds 12 to the bottom strip, and doing without magnification takes it down to 16 + 48 + 4
// + 100 + 7.2 = 175.2. A stored top position gives the same strip as bottom.
INSTANTIATE_TEST_SUITE_P(
    Settings, ScreenCoordinatorFrameTest,
    ::testing::Values(
        FrameCase{"Defaults", [] {}, {0, 0, 1512, 204}},
        FrameCase{
            "Left", [] { SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::left); }, {0, 0, 254, 949}},
        FrameCase{"Right",
                  [] { SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::right); },
                  {1512 - 254, 0, 254, 949}},
        FrameCase{"TopIsBottom",
                  [] { SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::top); },
                  {0, 0, 1512, 204}},
        FrameCase{"ReflectiveShelf",
                  [] { SettingsStore::write(SettingsKeys::dockReflectiveShelf(), true); },
                  {0, 0, 1512, 216}},
        // A size below the control's range reads as its smallest, 24: r = round(8.4) = 8, an allowance of 3.
        // 3 + (3.6 + (100 + ((24/3 + 38.4) + 4))).
        FrameCase{"SmallIconsReflective",
                  [] {
                      // Worked through, the parts are 8 + 38.4 + 4 = 50.4, then 150.4 with the
                      // 100, 154 with the 3.6 and 157 with the allowance, against 216 for the same
                      // shelf at the default icon size.
                      SettingsStore::write(SettingsKeys::dockReflectiveShelf(), true);
                      SettingsStore::write(SettingsKeys::dockIconSize(), 10.0);
                  },
                  {0, 0, 1512, 3 + (0.15 * 24 + (100 + ((24.0 / 3 + 1.6 * 24) + 4)))}},
        FrameCase{"StoredEdgePaddingIgnored",
                  [] { SettingsStore::write(SettingsKeys::dockEdgePadding(), 20.0); },
                  {0, 0, 1512, 204}},
        FrameCase{"NoMagnification",
                  [] { SettingsStore::write(SettingsKeys::enableMagnification(), false); },
                  {0, 0, 1512, 16 + 48 + 4 + 100 + 7.2}},
        // Below the menu bar: the band above the visible frame (949…982) is cut, the rest of the frame kept.
        FrameCase{
            "Taskbar", [] { SettingsStore::write(SettingsKeys::dockStyle(), DockStyle::taskbar); }, {0, 0, 1512, 204}},
        FrameCase{"NativeDockDisabledLeft",
                  [] {
                      // Expects the same rectangle as the plain left dock: disabling the native
                      // dock does not change the strip.
                      SettingsStore::write(SettingsKeys::nativeDockDisabled(), true);
                      SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::left);
                  },
                  {0, 0, 254, 949}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenCoordinatorTest, the_taskbar_strip_is_cut_from_the_frame_below_the_menu_bar_not_the_visible_frame) {
    // A visible frame that also leaves out a band at the bottom.
    m_desktop.addDisplay(display(builtIn.name, 1, {0, 0, 1512, 982}, {0, 40, 1512, 909}));
    // The position is written before the start and the style after it. windowFrame() works from
    // the settings as they are at the call, so the second expectation needs neither a rebuild nor
    // a settle().
    SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::left);
    ScreenCoordinator& coordinator = start();
    const DisplayInfo screen = current(builtIn.name);
    EXPECT_EQ(coordinator.windowFrame(screen), QRectF(0, 40, 254, 909));
    SettingsStore::write(SettingsKeys::dockStyle(), DockStyle::taskbar);
    // Moving the right edge by 254 - 1512 = -1258 leaves a strip 254 wide. Its height is that of
    // the frame below the menu bar, so it takes in the 40 points at the bottom that the visible
    // frame leaves out and that the plain dock above stays clear of.
    EXPECT_EQ(coordinator.windowFrame(screen), ScreenIdentity::frameBelowMenuBar(screen).adjusted(0, 0, 254 - 1512, 0));
}

TEST_F(ScreenCoordinatorTest, each_display_gets_one_dock_window_in_the_overlay_space_with_its_own_position) {
    m_desktop.addDisplay(external);
    // Only the external display has an entry. The built-in one falls back to the general position,
    // which is why the two windows below differ: a strip 204 high along the bottom, and one 254
    // wide at x 1512 over the full height of 1080.
    SettingsStore::write(SettingsKeys::displayDockPositionMapping(),
                         SettingsKeys::DisplayDockPositions{{identifier(current(external.name)), DockPosition::left}});
    ScreenCoordinator& coordinator = start();
    ASSERT_EQ(coordinator.windowCount(), 2);
    FloatingNSWindow* first = coordinator.window(1);
    FloatingNSWindow* second = coordinator.window(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frame(), QRectF(0, 0, 1512, 204));
    EXPECT_EQ(second->frame(), QRectF(1512, 0, 254, 1080));
    for (FloatingNSWindow* window : {first, second}) {
        const auto id = platform::WindowId(window->winId());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(m_desktop.overlayLayer().isDockWindow(id));
        ASSERT_NE(coordinator.overlaySpace(), nullptr);
        EXPECT_EQ(m_desktop.overlayLayer().layerOf(id), coordinator.overlaySpace()->id());
    }
    // No mode was written, so this also pins allScreens as the default. The stored signature has
    // to equal one computed afresh from the same displays, since a later screen change is judged
    // by comparing the two.
    EXPECT_EQ(coordinator.lastAppliedLayoutSignature(),
              coordinator.layoutSignature(DockScreenMode::allScreens, platform().displays().displays()));
}

TEST_F(ScreenCoordinatorTest, main_screen_mode_builds_one_window_on_the_main_display) {
    m_desktop.addDisplay(external);
    m_desktop.displays().setMainDisplay(external.name);
    SettingsStore::write(SettingsKeys::dockScreenMode(), DockScreenMode::mainScreen);
    ScreenCoordinator& coordinator = start();
    EXPECT_EQ(coordinator.windowCount(), 1);
    // A count of one does not say which display got the window; finding it under id 2 does.
    EXPECT_NE(coordinator.window(2), nullptr);
}

TEST_F(ScreenCoordinatorTest, the_layout_signature_names_the_mode_and_each_screen_sorted) {
    ScreenCoordinator& coordinator = start();
    const DisplayInfo screen = current(builtIn.name);
    const QString id = identifier(screen);
    // Each screen is written as its identifier, then x, y, width and height doubled, then the
    // scale times 1000: 1512 x 982 at scale 2 gives 3024, 1964 and 2000.
    EXPECT_EQ(coordinator.layoutSignature(DockScreenMode::allScreens, {screen}),
              QStringLiteral("allScreens:%1,0,0,3024,1964,2000").arg(id));
    // Chosen to show that the geometry is always doubled and not multiplied by the scale: at scale
    // 1.5 a width of 800 still gives 1600. An x of -1.25 doubles to -2.5 and is written as -3, so
    // halves are rounded away from zero here.
    const DisplayInfo other = display(QStringLiteral("Other"), 3, {-1.25, 0, 800, 600}, {}, 1.5);
    const QString otherText = identifier(other) + QStringLiteral(",-3,0,1600,1200,1500");
    const QString mineText = id + QStringLiteral(",0,0,3024,1964,2000");
    // Which identifier sorts first is not known in advance, so the expected text is put in order
    // here. The sorting makes the signature independent of the order in which the displays are
    // listed.
    const QString sorted = otherText < mineText ? otherText + u'|' + mineText : mineText + u'|' + otherText;
    EXPECT_EQ(coordinator.layoutSignature(DockScreenMode::mainScreen, {screen, other}),
              QStringLiteral("mainScreen:") + sorted);
}

TEST_F(ScreenCoordinatorTest, a_burst_of_screen_changes_is_handled_once_half_a_second_after_the_last) {
    ScreenCoordinator& coordinator = start();
    FloatingNSWindow* before = coordinator.window(1);
    QSignalSpy rebuilt(&coordinator, &ScreenCoordinator::windowsChanged);
    // A resolution change: the signature differs.
    const DisplayInfo larger = display(builtIn.name, 1, {0, 0, 1728, 1117}, {0, 0, 1728, 1084});
    // The changes come at 0, 200 and 400 ms and the loop ends at 600 ms. Were the wait not
    // restarted by each change, the first would be handled at 500 ms, inside the loop, and the
    // count checked below would no longer be 0.
    for (int i = 0; i < 3; ++i) {
        m_desktop.addDisplay(larger);
        m_desktop.advance(200ms);
    }
    m_desktop.advance(250ms); // 0.45 s after the last change
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(coordinator.window(1), before);
    m_desktop.advance(100ms);
    // windowsChanged is emitted once for the teardown and once for the build, so a listener also
    // hears the moment when there are no windows. The further two seconds show that no second
    // rebuild was left waiting.
    EXPECT_EQ(rebuilt.count(), 2); // torn down, built again
    ASSERT_NE(coordinator.window(1), nullptr);
    EXPECT_EQ(coordinator.window(1)->frame(), QRectF(0, 0, 1728, 204));
    m_desktop.advance(2s);
    EXPECT_EQ(rebuilt.count(), 2);
}

TEST_F(ScreenCoordinatorTest, an_unchanged_layout_keeps_the_windows_and_only_applies_their_frames) {
    ScreenCoordinator& coordinator = start();
    FloatingNSWindow* before = coordinator.window(1);
    // Only the visible frame moves (the signature reads the whole frame).
    m_desktop.addDisplay(display(builtIn.name, 1, {0, 0, 1512, 982}, {0, 60, 1512, 889}));
    m_desktop.advance(600ms);
    EXPECT_EQ(coordinator.window(1), before);
    EXPECT_EQ(before->frame(), QRectF(0, 60, 1512, 204));
}

TEST_F(ScreenCoordinatorTest, a_switched_off_display_or_a_new_backing_scale_rebuilds_every_window) {
    m_desktop.addDisplay(external);
    ScreenCoordinator& coordinator = start();
    ASSERT_EQ(coordinator.windowCount(), 2);
    FloatingNSWindow* before = coordinator.window(1);
    // Switching a display off changes no display, so the test asks for the screen change itself.
    // The 600 ms then cover the half second for which the coordinator waits.
    SettingsStore::write(SettingsKeys::displayDockEnabledMapping(),
                         SettingsKeys::DisplayDockEnabled{{identifier(current(external.name)), false}});
    coordinator.scheduleScreenChange();
    m_desktop.advance(600ms);
    EXPECT_EQ(coordinator.windowCount(), 1);
    EXPECT_EQ(coordinator.window(2), nullptr);
    EXPECT_NE(coordinator.window(1), nullptr);

    // Kept as a copy, because the rebuild below replaces the stored signature.
    const QString signature = *coordinator.lastAppliedLayoutSignature();
    // Same name, id and frames, only the scale goes from 2 to 1. In the signature that turns the
    // last number from 2000 into 1000 and leaves the geometry alone, which is enough to count as a
    // new layout.
    m_desktop.addDisplay(display(builtIn.name, 1, builtIn.frame, builtIn.visibleFrame, 1));
    m_desktop.advance(600ms);
    EXPECT_NE(*coordinator.lastAppliedLayoutSignature(), signature);
    Q_UNUSED(before)
}

TEST_F(ScreenCoordinatorTest, teardown_closes_the_windows_and_empties_the_published_dock_frames) {
    ScreenCoordinator& coordinator = start();
    // Put in by hand so that there is surely something to empty; otherwise the check after the
    // teardown could pass on a map that was never filled.
    m_service.dockScreenFrames[QStringLiteral("x")] = QRectF(0, 4, 1512, 58);
    // A QPointer becomes null when its object is deleted, which lets the test tell a window that
    // is merely closed from one that is gone.
    QPointer<FloatingNSWindow> window = coordinator.window(1);
    coordinator.teardownWindows();
    EXPECT_EQ(coordinator.windowCount(), 0);
    EXPECT_TRUE(m_service.dockScreenFrames.empty());
    ASSERT_FALSE(window.isNull()); // destroyed on the next turn, after it has been closed
    EXPECT_FALSE(window->isVisible());
    m_desktop.settle();
    EXPECT_TRUE(window.isNull());
}

// Rebuilds the docks from inside the event handling of a view in the given dock window.
class RebuildOnPointerEvent : public QObject {
public:
    RebuildOnPointerEvent(QWidget* window, std::function<void()> rebuild)
        : m_window(window)
        , m_rebuild(std::move(rebuild)) {
        // A filter on the application sees events before their receivers do, and for every object,
        // so eventFilter() has to pick out the ones it wants. QObject's destructor removes the
        // filter again.
        qApp->installEventFilter(this);
    }
    int fired = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Waits for a press or move addressed to a view inside the window, not to the window
        // itself, so the rebuild happens while the window is in the middle of handing an event to
        // one of its children.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove) && widget && m_window &&
            widget->window() == m_window && widget != m_window) {
            ++fired;
            // Cleared before the rebuild runs, so events that the rebuild itself sets off, or that
            // follow later, cannot start a second one.
            m_window = nullptr;
            m_rebuild();
        }
        // The event is not swallowed: it goes on to a view whose dock has just been rebuilt or
        // torn down, and that view must still exist at this point.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_rebuild;
};

TEST_F(ScreenCoordinatorTest, a_rebuild_from_inside_a_dock_window_event_frees_the_old_window_only_on_the_next_turn) {
    ScreenCoordinator& coordinator = start();
    int step = 0;
    for (const char* action : {"setupWindows", "refreshWindowGeometry", "teardownWindows"}) {
        SCOPED_TRACE(action);
        // Past the window's pointer-move throttle, somewhere new.
        m_desktop.advance(100ms);
        // Gives every round its own x, 10, 20 and 30 points from the centre, so the move is a real
        // change of position each time.
        step += 10;
        if (coordinator.windowCount() == 0) coordinator.setupWindows();
        QPointer<FloatingNSWindow> window = coordinator.window(1);
        ASSERT_TRUE(window && window->windowHandle());
        QPointer<DockContainerView> container = coordinator.containerView(1);
        ASSERT_TRUE(container);
        // A std::string, so that the comparisons below are of the text and not of pointers.
        const std::string name = action;
        RebuildOnPointerEvent rebuild(window, [&] {
            if (name == "setupWindows")
                coordinator.setupWindows();
            else if (name == "refreshWindowGeometry")
                coordinator.refreshWindowGeometry({current(builtIn.name)});
            else
                coordinator.teardownWindows();
        });
        // Inside the dock's hit area, where the window hands pointer events to its views.
        auto* tracker = qobject_cast<WindowMouseTracker*>(window->contentView());
        ASSERT_TRUE(tracker);
        // The hit rectangle is in the tracker's coordinates while the simulated mouse works in the
        // window's, hence the shift by the tracker's position. With no hit rectangle yet, the
        // centre of the container is used.
        const QRectF hit = tracker->hitRect().translated(tracker->pos());
        const QPoint point = (hit.isEmpty() ? QRectF(container->geometry()) : hit).center().toPoint() + QPoint(step, 0);
        QPointer<QWindow> handle = window->windowHandle();
        QTest::mouseMove(handle, point);
        // The move alone may already have triggered the rebuild and taken the native window with
        // it, so the press is sent only if the handle is still there. Either way the rebuild has
        // to have run exactly once.
        if (handle) QTest::mousePress(handle, Qt::LeftButton, {}, point);
        EXPECT_EQ(rebuild.fired, 1);
        m_desktop.settle();
        // The old container goes in all three cases. A geometry refresh keeps the window and gives
        // it a new container, while the other two let the window go as well, and only
        // setupWindows() puts a new one in its place.
        EXPECT_TRUE(container.isNull());
        if (name == "refreshWindowGeometry") {
            EXPECT_EQ(coordinator.window(1), window.data());
            EXPECT_NE(coordinator.containerView(1), nullptr);
        } else {
            EXPECT_TRUE(window.isNull());
            EXPECT_EQ(coordinator.windowCount(), name == "setupWindows" ? 1 : 0);
        }
    }
}

TEST_F(ScreenCoordinatorTest, no_dock_window_exists_before_the_next_turn_of_the_main_loop) {
    // Built without start(), whose settle() would already have run the turn in which the windows
    // appear.
    m_coordinator = std::make_unique<ScreenCoordinator>(platform(), m_media, m_audio, m_service, m_router);
    EXPECT_EQ(m_coordinator->windowCount(), 0);
    m_desktop.settle();
    EXPECT_EQ(m_coordinator->windowCount(), 1);
}

// Every display's dock hears the one keyboard cycle of profiles; only the dock under the pointer switches.
TEST_F(ScreenCoordinatorTest, the_profile_cycle_switches_only_the_display_under_the_pointer) {
    m_desktop.addDisplay(external);
    DockProfileManager profiles(platform());
    DockProfileManager::setShared(&profiles);
    // Together with the profile that is active at first this makes two, so a single step of the
    // cycle leads from that one to Work.
    const QString work = profiles.createProfile(QStringLiteral("Work"), {}).id;
    ScreenCoordinator& coordinator = start();
    ASSERT_EQ(coordinator.windowCount(), 2);
    for (quint32 id : {1u, 2u}) {
        ASSERT_TRUE(coordinator.containerView(id));
        DockBarSection* leading = coordinator.containerView(id)->dockView().leadingSection();
        ASSERT_TRUE(leading);
        // The button sits inside a NudgeWrapper, so it is found by its object name and unwrapped
        // before its type is checked.
        const DockNode* button = leading->findChild(QStringLiteral("profileButton"));
        ASSERT_TRUE(button && dynamic_cast<const DockProfileButton*>(&NudgeWrapper::unwrapped(*button)));
    }
    const QString first = profiles.activeProfile().id;
    // Reads the mapping from the settings at every call, so it sees what a dock has stored since
    // the last one.
    const auto shown = [&](const DisplayInfo& screen) {
        return profiles
            .profileForDisplay(identifier(current(screen.name)),
                               SettingsStore::read(SettingsKeys::displayProfileMapping()))
            .id;
    };

    // x 2000 lies on the external display, which spans 1512 to 3432. Both docks hear the step, and
    // the built-in one has to let it pass.
    m_desktop.displays().setPointerLocation({2000, 500});
    coordinator.dockNavController().incrementProfileCycleGeneration();
    m_desktop.settle();
    EXPECT_EQ(shown(external), work);
    EXPECT_EQ(shown(builtIn), first);

    m_desktop.displays().setPointerLocation({300, 300});
    coordinator.dockNavController().incrementProfileCycleGeneration();
    m_desktop.settle();
    EXPECT_EQ(shown(builtIn), work);
    EXPECT_EQ(shown(external), work);
    // The manager is a local variable and is gone before TearDown() runs, so the coordinator has
    // to be released here, and the shared pointer cleared after it.
    m_coordinator.reset();
    DockProfileManager::setShared(nullptr);
}

TEST_F(ScreenCoordinatorTest, without_an_overlay_layer_the_docks_run_without_a_space) {
    m_desktop.overlayLayer().setAvailable(false);
    ScreenCoordinator& coordinator = start();
    // overlaySpace() is null in this state although a window exists, so code that uses the space
    // has to check for it.
    EXPECT_EQ(coordinator.overlaySpace(), nullptr);
    EXPECT_EQ(coordinator.windowCount(), 1);
}

} // namespace
} // namespace quayline
