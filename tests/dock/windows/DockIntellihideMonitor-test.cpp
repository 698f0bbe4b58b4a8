/*
 * Checks how window samples and dock frames combine into a per-screen overlap map. The fixture
 * puts the monitor into window-overlap mode and registers a dock on each of two simulated
 * displays; the tests then feed window lists straight into updateWindows() and read the result
 * from overlapByScreen(). Two outputs are counted separately: the overlapByScreenChanged signal,
 * which follows the map, and the invalidation callback, which fires on a moved dock or a mode
 * change. Dock frames are measured up from the bottom and windows down from the top, so the
 * expected overlaps depend on the flip between the two.
 */
#include "dock/windows/DockIntellihideMonitor.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/AutoHideKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Two displays side by side, the second one lower and shorter, each with a dock along its bottom edge.
// Window samples are top-left-origin: y is measured down from the top of the main display (900 high).
class DockIntellihideMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop.addDisplay(
            {.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        m_desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {1440, 0, 1280, 720}, .displayID = 2});
        // Both settings are written before the monitor is built, and settle() then lets pending
        // work finish, so each test begins with an active monitor.
        SettingsStore::write(SettingsKeys::enableAutoHide(), true);
        SettingsStore::write(SettingsKeys::dockAutoHideMode(), DockAutoHideMode::windowOverlap);
        m_monitor = std::make_unique<DockIntellihideMonitor>(m_desktop.platform());
        m_monitor->setOnStateInvalidated([this] { ++m_invalidations; });
        ASSERT_TRUE(m_desktop.settle());
        m_monitor->setDockFrame(QStringLiteral("main"), {400, 0, 640, 80});
        m_monitor->setDockFrame(QStringLiteral("side"), {1800, 0, 560, 70});
        // Registering a dock with a new frame counts as an invalidation too, so the count restarts
        // here and a test sees just its own.
        m_invalidations = 0;
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Declared after the desktop and so destroyed before it, because the monitor is built on that
    // desktop's platform.
    std::unique_ptr<DockIntellihideMonitor> m_monitor;
    int m_invalidations = 0;
};

TEST_F(DockIntellihideMonitorTest, windows_overlapping_a_dock_mark_its_screen_above_an_alpha_of_one_tenth) {
    ASSERT_TRUE(m_monitor->isActive());
    QSignalSpy changed(m_monitor.get(), &DockIntellihideMonitor::overlapByScreenChanged);
    // Reaches 10 points into the main dock (its top is at 900 − 80 = 820).
    m_monitor->updateWindows({{QRectF(500, 300, 400, 530), 0.1}});
    EXPECT_FALSE(m_monitor->overlapByScreen().value(QStringLiteral("main")));
    EXPECT_EQ(m_monitor->overlapByScreen().size(), 2); // both screens known, neither overlapped
    m_monitor->updateWindows({{QRectF(500, 300, 400, 530), 0.11}});
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("main")));
    EXPECT_FALSE(m_monitor->overlapByScreen().value(QStringLiteral("side")));
    // Three signals from two updates fit one signal per changed entry: two when the screens first
    // enter the map, one when main turns true.
    EXPECT_EQ(changed.count(), 3);

    // The same layout again changes nothing.
    m_monitor->updateWindows({{QRectF(500, 300, 400, 530), 0.11}});
    EXPECT_EQ(changed.count(), 3);
    // Ending at the dock's top edge touches it without overlapping.
    m_monitor->updateWindows({{QRectF(500, 300, 400, 520), 1.0}});
    EXPECT_FALSE(m_monitor->overlapByScreen().value(QStringLiteral("main")));
}

TEST_F(DockIntellihideMonitorTest, the_main_display_height_flips_the_docks_of_every_screen) {
    // The side dock spans y 830…900 in window-server coordinates, below the side screen's own 720 points.
    m_monitor->updateWindows({{QRectF(1900, 820, 100, 20), 1.0}});
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("side")));
    // This window spans y 640…660. Flipping with the side screen's own height would put its dock
    // at 650…720 and report an overlap here.
    m_monitor->updateWindows({{QRectF(1900, 640, 100, 20), 1.0}});
    EXPECT_FALSE(m_monitor->overlapByScreen().value(QStringLiteral("side")));
}

TEST_F(DockIntellihideMonitorTest, one_window_across_both_docks_marks_both) {
    // The span y 850…880 lies inside both docks' bands, 820…900 and 830…900, and x 0…2720 runs
    // past both.
    m_monitor->updateWindows({{QRectF(0, 850, 2720, 30), 1.0}});
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("main")));
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("side")));
}

TEST_F(DockIntellihideMonitorTest, a_zero_dock_frame_is_never_overlapped) {
    m_monitor->setDockFrame(QStringLiteral("main"), QRectF());
    m_monitor->updateWindows({{QRectF(0, 0, 2720, 900), 1.0}});
    // The default of true tells a stored false from a missing entry: a screen with an empty dock
    // frame stays in the map.
    EXPECT_EQ(m_monitor->overlapByScreen().value(QStringLiteral("main"), true), false);
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("side")));
}

TEST_F(DockIntellihideMonitorTest, moving_a_dock_invalidates_and_the_same_frame_does_not) {
    m_monitor->setDockFrame(QStringLiteral("main"), {400, 0, 640, 80});
    EXPECT_EQ(m_invalidations, 0);
    m_monitor->setDockFrame(QStringLiteral("main"), {400, 0, 700, 80});
    EXPECT_EQ(m_invalidations, 1);
}

TEST_F(DockIntellihideMonitorTest, leaving_the_overlap_mode_empties_the_map_and_coming_back_waits_for_windows) {
    m_monitor->updateWindows({{QRectF(500, 300, 400, 600), 1.0}});
    ASSERT_FALSE(m_monitor->overlapByScreen().isEmpty());
    QSignalSpy changed(m_monitor.get(), &DockIntellihideMonitor::overlapByScreenChanged);

    SettingsStore::write(SettingsKeys::dockAutoHideMode(), DockAutoHideMode::always);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_FALSE(m_monitor->isActive());
    EXPECT_TRUE(m_monitor->overlapByScreen().isEmpty());
    // One signal covers the whole map, although it held an entry for each of the two screens.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_invalidations, 1);
    // A sample that arrives outside the overlap mode is ignored, so a late one cannot refill the
    // map.
    m_monitor->updateWindows({{QRectF(500, 300, 400, 600), 1.0}});
    EXPECT_TRUE(m_monitor->overlapByScreen().isEmpty());

    SettingsStore::write(SettingsKeys::dockAutoHideMode(), DockAutoHideMode::windowOverlap);
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_TRUE(m_monitor->isActive());
    // Nothing is carried over from before the switch; the map stays empty until the next sample.
    EXPECT_TRUE(m_monitor->overlapByScreen().isEmpty());
    EXPECT_EQ(m_invalidations, 2);
    m_monitor->updateWindows({{QRectF(500, 300, 400, 600), 1.0}});
    EXPECT_TRUE(m_monitor->overlapByScreen().value(QStringLiteral("main")));
}

TEST_F(DockIntellihideMonitorTest, removing_a_dock_frame_drops_its_entry) {
    m_monitor->updateWindows({{QRectF(500, 300, 400, 600), 1.0}});
    QSignalSpy changed(m_monitor.get(), &DockIntellihideMonitor::overlapByScreenChanged);
    m_monitor->removeDockFrame(QStringLiteral("main"));
    EXPECT_FALSE(m_monitor->overlapByScreen().contains(QStringLiteral("main")));
    EXPECT_EQ(changed.count(), 1);
    // Removing a dock needs no fresh sample: its entry goes at once and the callback stays silent.
    EXPECT_EQ(m_invalidations, 0);
}

} // namespace
} // namespace quayline
