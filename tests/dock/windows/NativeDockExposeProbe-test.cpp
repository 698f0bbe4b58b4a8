/*
 * Checks how the probe tells from the accessibility tree whether Mission Control or App Exposé is
 * showing, and whether the system Dock may have come into view. A reading is asynchronous: read is
 * called, the simulated desktop settles, and the completion gets active, inactive or unknown,
 * after which mayBeRevealed gives the second answer. That answer compares the tile list's place
 * with a resting frame kept from an earlier settled, inactive reading, so the tests depend on the
 * order of their readings.
 */
#include "dock/windows/NativeDockExposeProbe.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemDock.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace quayline {
namespace {

using platform::AccessibilityElement;
using Reading = NativeDockExposeProbe::Reading;

// The sim's system Dock with its tile list, which rests along the bottom edge unless a test moves it.
class NativeDockExposeProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dockPid = m_desktop.systemDock().launch();
        m_list = *m_desktop.systemDock().listElement();
        placeTiles({300, 840}, {840, 60});
        // Counts calls on the Dock's application element alone, not on its tile list. It is
        // attached last, so the set-up above is not counted.
        m_desktop.accessibility().setCallObserver([this](const AccessibilityElement& element) {
            if (element.isApplication() && element.pid == m_dockPid) ++m_dockReads;
        });
    }
    // m_dockReads is destroyed before m_desktop, so the observer, which counts into it, has to be
    // detached first.
    void TearDown() override { m_desktop.accessibility().setCallObserver({}); }

    void placeTiles(QPointF position, QSizeF size) {
        m_desktop.accessibility().setElementAttribute(m_list, QStringLiteral("AXPosition"), position);
        m_desktop.accessibility().setElementAttribute(m_list, QStringLiteral("AXSize"), size);
    }
    AccessibilityElement addChild(pid_t pid, const QString& identifier) {
        return m_desktop.accessibility().addElement(m_desktop.platform().accessibility().applicationElement(pid),
                                                    {{QStringLiteral("AXIdentifier"), identifier}});
    }
    // One read, answered.
    std::pair<Reading, bool> readOnce(NativeDockExposeProbe& probe, bool settled) {
        // The completion runs while the desktop settles, so result is filled only after that, and
        // mayBeRevealed is asked once the reading is over.
        std::optional<Reading> result;
        probe.read(settled, [&](Reading reading) { result = reading; });
        EXPECT_TRUE(m_desktop.settle());
        EXPECT_TRUE(result.has_value());
        return {result.value_or(Reading::unknown), probe.mayBeRevealed()};
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    pid_t m_dockPid = 0;
    AccessibilityElement m_list;
    std::atomic<int> m_dockReads{0};
};

TEST_F(NativeDockExposeProbeTest, requests_during_a_read_share_one_follow_up_read_in_request_order) {
    NativeDockExposeProbe probe(m_desktop.platform(), false);
    EXPECT_TRUE(probe.mayBeRevealed());
    std::vector<int> order;
    probe.read(true, [&](Reading) { order.push_back(0); });
    // Nothing has settled yet, so these three arrive while the first read is still under way.
    // Their mixed settled arguments do not split them into separate reads.
    for (int request = 1; request <= 3; ++request)
        probe.read(request != 2, [&order, request](Reading) { order.push_back(request); });
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // The first read and its follow-up each ask the Dock for its children once; the settled first read
    // also looked up the tile list.
    EXPECT_EQ(m_dockReads.load(), 3);
    EXPECT_FALSE(probe.mayBeRevealed());
}

TEST_F(NativeDockExposeProbeTest, the_resting_frame_is_taken_only_from_settled_inactive_readings) {
    NativeDockExposeProbe probe(m_desktop.platform(), false);
    // An unsettled reading at 700 is inactive but leaves no resting frame behind, as the next
    // reading shows.
    placeTiles({300, 700}, {840, 60});
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::inactive, false));
    const AccessibilityElement session = addChild(m_dockPid, QStringLiteral("mc"));
    // No resting frame yet: the Dock may be anywhere.
    EXPECT_EQ(readOnce(probe, true), std::make_pair(Reading::active, true));
    m_desktop.accessibility().removeElement(session);
    EXPECT_EQ(readOnce(probe, true), std::make_pair(Reading::inactive, false));
    addChild(m_dockPid, QStringLiteral("appexpose"));
    EXPECT_EQ(readOnce(probe, true), std::make_pair(Reading::active, false));
}

struct MovedCase {
    const char* name;
    QRectF resting;
    QPointF moved;
    bool revealed;
};

class TileMovementTest : public NativeDockExposeProbeTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(TileMovementTest, a_tile_list_moved_more_than_four_points_may_be_revealed) {
    const MovedCase& row = GetParam();
    NativeDockExposeProbe probe(m_desktop.platform(), false);
    placeTiles(row.resting.topLeft(), row.resting.size());
    // This reading records the resting frame; the one after the move is measured against it.
    ASSERT_EQ(readOnce(probe, true).first, Reading::inactive);
    addChild(m_dockPid, QStringLiteral("mc"));
    placeTiles(row.moved, row.resting.size());
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::active, row.revealed));
}

// Only movement across the edge counts, and it has to exceed 4: 840 to 835 is 5 and reveals, 840
// to 836 is 4 and does not. A list along the side is judged by x alone, so 0 to 5 reveals while a
// shift of 50 along the edge does not.
INSTANTIATE_TEST_SUITE_P(Rows, TileMovementTest,
                         ::testing::Values(MovedCase{"BottomFivePoints", {300, 840, 840, 60}, {300, 835}, true},
                                           MovedCase{"BottomFourPoints", {300, 840, 840, 60}, {300, 836}, false},
                                           MovedCase{"BottomSidewaysOnly", {300, 840, 840, 60}, {350, 840}, false},
                                           MovedCase{"SideFivePoints", {0, 100, 60, 700}, {5, 100}, true},
                                           MovedCase{"SideUpwardsOnly", {0, 100, 60, 700}, {0, 150}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeDockExposeProbeTest, the_window_manager_shows_mission_control_when_the_dock_does_not) {
    m_desktop.addApp({.pid = 950,
                      .bundleIdentifier = QStringLiteral("com.apple.WindowManager"),
                      .name = QStringLiteral("WindowManager")});
    NativeDockExposeProbe probe(m_desktop.platform(), true);
    // A child that is not Mission Control's leaves the reading inactive; the window manager's
    // identifier is mc.display where the Dock's is mc.
    addChild(950, QStringLiteral("other"));
    EXPECT_EQ(readOnce(probe, false).first, Reading::inactive);
    addChild(950, QStringLiteral("mc.display"));
    EXPECT_EQ(readOnce(probe, false).first, Reading::active);
}

TEST_F(NativeDockExposeProbeTest, a_dock_that_does_not_answer_or_runs_no_more_gives_unknown) {
    NativeDockExposeProbe probe(m_desktop.platform(), false);
    const AccessibilityElement other = addChild(m_dockPid, QStringLiteral("other"));
    m_desktop.accessibility().setResponding(m_dockPid, false);
    // No reading has been answered yet, so the flag still has its starting value of true; after
    // the settled reading below, an unanswered one leaves it false.
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::unknown, true));
    m_desktop.accessibility().setResponding(m_dockPid, true);

    ASSERT_EQ(readOnce(probe, true).first, Reading::inactive);
    m_desktop.accessibility().removeElement(other);
    m_desktop.systemDock().quit();
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::unknown, false));

    // A new Dock process is found by its bundle identifier; its first measurement finds the old tile list
    // gone and forgets the resting frame with it.
    const pid_t relaunched = m_desktop.systemDock().launch();
    m_list = *m_desktop.systemDock().listElement();
    placeTiles({300, 840}, {840, 60});
    addChild(relaunched, QStringLiteral("mc"));
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::active, false));
    // Nothing has changed between these two readings except that the old resting frame is gone,
    // which turns the answer to true.
    EXPECT_EQ(readOnce(probe, false), std::make_pair(Reading::active, true));
}

TEST_F(NativeDockExposeProbeTest, without_a_system_dock_it_answers_inactive) {
    m_desktop.systemDock().setAvailable(false);
    NativeDockExposeProbe probe(m_desktop.platform(), false);
    // This child would make the reading active, were the Dock asked at all; the count of 0 shows
    // that it is not.
    addChild(m_dockPid, QStringLiteral("mc"));
    EXPECT_EQ(readOnce(probe, true), std::make_pair(Reading::inactive, false));
    EXPECT_EQ(m_dockReads.load(), 0);
}

} // namespace
} // namespace quayline
