/*
 * Tests the tracker that lists minimized windows and restores them by id. With a Dock it matches
 * the tiles of minimized windows to windows by title, and a window enters the list only once its
 * preview has been captured or given up. Without a Dock the window server's iconified windows are
 * listed directly. Tests let simulated time pass between minimizing a window and reading the list,
 * because the capture tries are spread over seconds.
 */
#include "paneforge/dock/OrphanedWindowTracker.h"

#include "DockWorld.h"

namespace paneforge {
namespace {

using namespace std::chrono_literals;

using test::DockWorld;

constexpr pid_t editorPid = 2200;
constexpr pid_t hiddenPid = 2201;

class OrphanedWindowTrackerTest : public DockWorld {
protected:
    OrphanedWindowTrackerTest() {
        desktop.addApp({.pid = editorPid,
                        .bundleIdentifier = QStringLiteral("com.example.editor"),
                        .name = QStringLiteral("Editor")});
        desktop.addApp({.pid = hiddenPid,
                        .bundleIdentifier = QStringLiteral("com.example.hidden"),
                        .name = QStringLiteral("Hidden")});
        // Set before any test calls start(), so the first matching already leaves out the hidden
        // app.
        tracker.setIsExcluded([](int32_t pid) { return pid == hiddenPid; });
    }
    platform::WindowId addWindow(pid_t pid, const QString& title) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = {10, 10, 300, 200}, .isOnScreen = true});
    }
    QStringList ids() const {
        QStringList list;
        for (const DockMinimizedWindow& window : tracker.windows())
            list << window.id;
        return list;
    }
    // Builds the id the tracker gives a window: window 12 becomes "win:12".
    static QString idOf(platform::WindowId window) { return QStringLiteral("win:") + QString::number(window); }

    DockAXObserver observer{desktop.platform()};
    OrphanedWindowTracker tracker{desktop.platform(), observer};
};

TEST_F(OrphanedWindowTrackerTest, lists_minimized_windows_in_the_order_first_seen_once_their_preview_is_settled) {
    tracker.start();
    const auto first = addWindow(editorPid, QStringLiteral("Report"));
    const auto second = addWindow(editorPid, QStringLiteral("Letter"));
    desktop.settle();
    // The window made later is minimized first, so the order first seen differs from the order of
    // creation.
    desktop.windowServer().setMinimized(second, true);
    // Only the try at 0.6 s falls within this second, so the window is still waiting for its
    // preview.
    desktop.advance(1s);
    // The capture is tried at 0.6 s, 1.6 s and 4.6 s; a minimized sim window has no pixels.
    EXPECT_TRUE(tracker.windows().isEmpty());
    desktop.windowServer().setMinimized(first, true);
    // By now 6 s have passed for the second window and 5 s for the first, so both are beyond the
    // last try at 4.6 s.
    desktop.advance(5s);
    EXPECT_EQ(ids(), (QStringList{idOf(second), idOf(first)}));
    const DockMinimizedWindow listed = tracker.windows().value(0);
    EXPECT_EQ(listed.title, QStringLiteral("Letter"));
    EXPECT_EQ(listed.ownerPID, editorPid);
    EXPECT_EQ(listed.windowID, second);
    // Once the tries are used up the window is listed all the same, without a picture.
    EXPECT_FALSE(listed.preview.has_value());

    // Restoring hides the window at once and presses its tile, which restores it.
    tracker.restore(idOf(second));
    desktop.settle();
    EXPECT_EQ(ids(), QStringList{idOf(first)});
    EXPECT_FALSE(desktop.windowServer().window(second)->isMinimized);
    // An id that is not in the list is ignored.
    tracker.restore(QStringLiteral("win:999"));

    tracker.stop();
    desktop.settle();
    EXPECT_TRUE(tracker.windows().isEmpty());
}

TEST_F(OrphanedWindowTrackerTest, tiles_of_one_title_claim_windows_in_list_order_and_skip_excluded_owners) {
    // Made first and with the same title, so a match by title alone could pick this window.
    const auto excluded = addWindow(hiddenPid, QStringLiteral("Untitled"));
    const auto a = addWindow(editorPid, QStringLiteral("Untitled"));
    const auto b = addWindow(editorPid, QStringLiteral("Untitled"));
    for (const auto window : {excluded, a, b})
        desktop.windowServer().setMinimized(window, true);
    // Started after the windows were minimized: tiles already in the Dock must be found as well as
    // new ones.
    tracker.start();
    desktop.advance(6s);
    const QStringList listed = ids();
    // Three tiles, two windows that may be matched; the excluded one never is.
    EXPECT_EQ(listed.size(), 2);
    EXPECT_FALSE(listed.contains(idOf(excluded)));
    // The order is left open, since equal titles do not tell which tile belongs to which window.
    // What counts is that no window is claimed twice.
    EXPECT_TRUE(listed.contains(idOf(a)) && listed.contains(idOf(b)));
}

TEST_F(OrphanedWindowTrackerTest, without_a_dock_the_iconified_windows_of_the_window_server_are_listed) {
    dock().quit();
    dock().setAvailable(false);
    const auto window = addWindow(editorPid, QStringLiteral("Notes"));
    tracker.start();
    desktop.settle();
    desktop.windowServer().setMinimized(window, true);
    desktop.settle();
    // Here a settle is enough; the list does not wait for the seconds of capture tries.
    EXPECT_EQ(ids(), QStringList{idOf(window)});
    // There is no tile to press, so the tracker has to restore the window through the window
    // server.
    tracker.restore(idOf(window));
    desktop.settle();
    EXPECT_FALSE(desktop.windowServer().window(window)->isMinimized);
    EXPECT_TRUE(tracker.windows().isEmpty());
}

} // namespace
} // namespace paneforge
