/*
 * Checks where the genie effect of a captured window lands on the dock: on a cell bound to that
 * window, on the app's icon, on a square in the middle of the dock, or nowhere. The fixture feeds
 * a DockGenieSource from its own lists and frame registry; a test fills these, resolves, and
 * compares the result with the registry's screen frame for the expected key. Two further tests
 * cover the per-screen resolver registry and the fallback computed from a screen rectangle.
 */
#include "dock/magnification/MinimizeGenieTargets.h"

#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace quayline {
namespace {

using paneforge::CapturedWindow;

DockAppState appState(const QString& id, pid_t pid, std::optional<quint32> windowID = std::nullopt) {
    DockAppState state;
    state.id = id;
    state.pid = pid;
    state.windowID = windowID;
    return state;
}

CapturedWindow windowOf(pid_t pid, std::uint32_t id) {
    CapturedWindow window;
    window.id = id;
    window.ownerPID = pid;
    return window;
}

class MinimizeGenieTargetsTest : public ::testing::Test {
protected:
    // The callbacks return references to the fixture's lists, so assigning pinned or running in a
    // test body changes what the next resolve call sees without rebuilding the source.
    MinimizeGenieTargetsTest() {
        dockWindow.setGeometry(100, 900, 800, 80);
        frames.setWindow(&dockWindow);
        source.position = DockPosition::bottom;
        source.pinnedIcons = [this]() -> const std::vector<DockIconModel>& { return pinned; };
        source.runningApps = [this]() -> const QList<DockAppState>& { return running; };
        source.frames = &frames;
        source.effectiveIconSize = 48;
    }

    // frames is built from desktop's platform, so desktop has to be declared before it and outlive
    // it.
    platform::sim::SimDesktop desktop;
    QWidget dockWindow;
    DockFrameRegistry frames{desktop.platform()};
    std::vector<DockIconModel> pinned;
    QList<DockAppState> running;
    DockGenieSource source;
};

TEST_F(MinimizeGenieTargetsTest, a_cell_bound_to_the_window_wins_over_the_apps_pinned_icon) {
    pinned = {DockIconModel::fromApp(appState("org.example.Notes", 40))};
    running = {appState("org.example.Notes.w", 40, 777)};
    // The pinned cell's key ends in 0, while a running app's cell repeats the id. Both apps have
    // process 40, so the window ID 777 is what tells the cells apart.
    frames.setFrame("org.example.Notes-0", QRectF(10, 10, 48, 48));
    frames.setFrame("org.example.Notes.w-org.example.Notes.w", QRectF(200, 10, 48, 48));
    const auto target = resolveDockGenieTarget(windowOf(40, 777), source);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->frame, *frames.screenFrame("org.example.Notes.w-org.example.Notes.w"));
    EXPECT_EQ(target->position, DockPosition::bottom);

    // Another window of the same app goes to the plain pinned icon, not to the cell of the first window.
    EXPECT_EQ(resolveDockGenieTarget(windowOf(40, 778), source)->frame, *frames.screenFrame("org.example.Notes-0"));
}

TEST_F(MinimizeGenieTargetsTest, an_icon_only_on_the_shelf_page_is_found_under_its_footer_key) {
    running = {appState("org.example.Mail", 41)};
    frames.setFrame("footer-running-org.example.Mail-org.example.Mail", QRectF(300, 5, 40, 40));
    EXPECT_EQ(resolveDockGenieTarget(windowOf(41, 1), source)->frame,
              *frames.screenFrame("footer-running-org.example.Mail-org.example.Mail"));
}

TEST_F(MinimizeGenieTargetsTest, without_a_laid_out_icon_the_target_is_an_icon_square_in_the_middle_of_the_dock) {
    running = {appState("org.example.Mail", 41)};
    frames.setFrame("dockFrame", QRectF(0, 0, 800, 80));
    const QRectF dock = *frames.screenFrame("dockFrame");
    const auto target = resolveDockGenieTarget(windowOf(41, 1), source);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->frame, QRectF(dock.center() - QPointF(24, 24), QSizeF(48, 48)));

    // With neither an icon frame nor a dock frame there is nothing to aim at, and the result is
    // empty.
    frames.removeFrame("dockFrame");
    EXPECT_FALSE(resolveDockGenieTarget(windowOf(41, 1), source));
}

TEST_F(MinimizeGenieTargetsTest, while_magnified_the_target_is_the_icon_as_shown) {
    running = {appState("org.example.Mail", 41)};
    frames.setFrame("org.example.Mail-org.example.Mail", QRectF(300, 5, 40, 40));
    // A 40 × 40 icon becomes 60 × 60 and moves 8 points left; other keys keep their frame.
    source.magnifiedFrame = [](const QString& key, const QRectF& frame) {
        return key == "org.example.Mail-org.example.Mail" ? QRectF(frame.topLeft() + QPointF(-8, 0), frame.size() * 1.5)
                                                          : frame;
    };
    const QRectF resting = *frames.screenFrame("org.example.Mail-org.example.Mail");
    EXPECT_EQ(resolveDockGenieTarget(windowOf(41, 1), source)->frame,
              QRectF(resting.topLeft() + QPointF(-8, 0), resting.size() * 1.5));
}

TEST_F(MinimizeGenieTargetsTest, apps_without_a_process_never_match) {
    DockAppState notRunning = appState("org.example.Notes", 0);
    notRunning.pid.reset();
    pinned = {DockIconModel::fromApp(notRunning)};
    frames.setFrame("org.example.Notes-0", QRectF(10, 10, 48, 48));
    // The window's owner is process 0, which an absent pid could be mistaken for. An empty pid has
    // to fail the match although the icon has a frame.
    EXPECT_FALSE(resolveDockGenieTarget(windowOf(0, 1), source));
}

TEST(MinimizeGenieTargetsRegistryTest, a_replaced_views_late_unregistration_keeps_the_newer_resolver) {
    MinimizeGenieTargets targets;
    const QUuid older = QUuid::createUuid();
    const QUuid newer = QUuid::createUuid();
    targets.registerResolver("screen-1", older, [](const CapturedWindow&) {
        return std::optional<MinimizeGenieTarget>(MinimizeGenieTarget{QRectF(1, 1, 1, 1), DockPosition::bottom});
    });
    targets.registerResolver("screen-1", newer, [](const CapturedWindow&) {
        return std::optional<MinimizeGenieTarget>(MinimizeGenieTarget{QRectF(2, 2, 2, 2), DockPosition::left});
    });
    // The ID names one registration, not the screen. Since newer has replaced older under
    // screen-1, removing with the older ID must leave the entry alone, or a view torn down late
    // would take its successor's resolver with it.
    targets.unregister("screen-1", older);
    ASSERT_TRUE(targets.resolve(CapturedWindow{}, "screen-1"));
    EXPECT_EQ(targets.resolve(CapturedWindow{}, "screen-1")->position, DockPosition::left);
    EXPECT_FALSE(targets.resolve(CapturedWindow{}, "screen-2"));
    targets.unregister("screen-1", newer);
    EXPECT_FALSE(targets.hasResolver("screen-1"));
}

TEST(MinimizeGenieTargetsRegistryTest, the_fallback_is_a_48_point_square_in_the_middle_of_the_dock_edge) {
    const QRectF screen(0, 0, 1920, 1080);
    // Here y grows upward: the bottom square starts at 0, the top one at 1080 − 48 = 1032.
    // Centring gives (1920 − 48) / 2 = 936 across and (1080 − 48) / 2 = 516 up.
    EXPECT_EQ(fallbackGenieTarget(screen, DockPosition::bottom).frame, QRectF(936, 0, 48, 48));
    EXPECT_EQ(fallbackGenieTarget(screen, DockPosition::top).frame, QRectF(936, 1032, 48, 48));
    EXPECT_EQ(fallbackGenieTarget(screen, DockPosition::left).frame, QRectF(0, 516, 48, 48));
    EXPECT_EQ(fallbackGenieTarget(screen, DockPosition::right).frame, QRectF(1872, 516, 48, 48));
}

} // namespace
} // namespace quayline
