/*
 * Drives DrawerHeightLock with hand-fed measurements and a queue in place of a main loop. A first
 * positive measurement posts a commit; once turn() runs it, the newest height becomes the lock.
 * From then on the frame height is computed from the lock, the section reports and the current
 * inputs. Those inputs are read through a callback and also passed to the queries, so a test can
 * change them between calls.
 */
#include "panels/control/DrawerHeightLock.h"

#include "kit/DrawerActionRow.h"
#include "panels/control/ControlPanelPinnedGrid.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace quayline {
namespace {

// The lock with a main loop of its own: `turn` runs what was posted.
class DrawerHeightLockTest : public ::testing::Test {
protected:
    // Starts on a state in which the lock drives the frame height; tests switch off single inputs
    // from here.
    DrawerHeightLockTest() {
        inputs.runningVisible = true;
        inputs.appsVisible = true;
        inputs.systemVisible = true;
        inputs.profilesVisible = true;
        inputs.drawerItemCount = 10;
        inputs.leadingContentWidth = 300;
    }

    void turn() {
        // The queue is emptied before its steps run, so a step that posts again lands in the next
        // turn and does not disturb this loop.
        for (const auto& step : std::exchange(posted, {}))
            step();
    }

    test::TemporarySettingsStore store;
    DrawerHeightLock::Inputs inputs;
    std::vector<std::function<void()>> posted;
    int changes = 0;
    // Declared last because its callbacks use the members above: they exist before the lock is
    // built and outlive it.
    DrawerHeightLock lock{[this] { return inputs; },
                          [this](std::function<void()> step) { posted.push_back(std::move(step)); },
                          [this] { ++changes; }};
};

TEST_F(DrawerHeightLockTest, measurements_of_one_turn_lock_once_at_the_newest_height) {
    // The tests pass false as the second value while no lock is held and true once one is.
    lock.handleHeightProbe({200, false});
    lock.handleHeightProbe({260, false});
    // The second measurement replaces the waiting height without posting again, so there is one
    // commit and one change notice.
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_FALSE(lock.lockedHeight());
    turn();
    EXPECT_EQ(lock.lockedHeight(), 260);
    EXPECT_EQ(lock.pinnedCollapsedAtLock(), false);
    EXPECT_FALSE(lock.pendingLockHeight());
    EXPECT_EQ(changes, 1);
}

TEST_F(DrawerHeightLockTest, locks_within_the_panels_tallest_content_and_ignores_empty_passes) {
    // Zero and negative heights are dropped before anything is posted, so they cannot become the
    // lock.
    lock.handleHeightProbe({0, false});
    lock.handleHeightProbe({-3, false});
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(lock.pendingLockHeight());

    inputs.panelMaxContentHeight = 500;
    lock.handleHeightProbe({800, false});
    turn();
    EXPECT_EQ(lock.lockedHeight(), 500);
}

TEST_F(DrawerHeightLockTest, home_page_height_adds_the_section_reports_within_minimum_and_maximum) {
    lock.handleHeightProbe({320, false});
    turn();
    ASSERT_TRUE(lock.usesAdjustedLockedHeight(inputs));
    lock.setSystemExpansionHeight(40);
    lock.setProfilesExpansionHeight(30);
    // 320 locked + 40 system + 30 profiles = 390, which lies within the limits.
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 390);
    // A further measurement changes nothing while the reports drive the height.
    lock.handleHeightProbe({390, true});
    EXPECT_EQ(lock.lockedHeight(), 320);

    // The stored 40 stops counting while its section is hidden: 320 + 30 = 350. The maximum of 340
    // then cuts that down.
    inputs.systemVisible = false;
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 350);
    inputs.panelMaxContentHeight = 340;
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 340);
    inputs.panelMaxContentHeight.reset();
    // With both reports out of play the sum is 320, which the minimum raises to 420.
    lock.setProfilesExpansionHeight(0);
    inputs.minimumDrawerHeight = 420;
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 420);
    EXPECT_EQ(lock.contentMaxHeight(inputs), 420);
}

TEST_F(DrawerHeightLockTest, search_results_and_the_actions_page_keep_the_locked_height_exactly) {
    lock.handleHeightProbe({320, false});
    turn();
    lock.setSystemExpansionHeight(40);
    // Off the home page neither the 40 from the system section nor the minimum of 420 applies.
    inputs.showsHomeSections = false;
    inputs.minimumDrawerHeight = 420;
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 320);
    // Measurements of the results page do not move the lock.
    lock.handleHeightProbe({180, true});
    EXPECT_EQ(lock.lockedHeight(), 320);
    inputs.showsHomeSections = true;
    inputs.minimumDrawerHeight = 300;
    // Back home the retained report counts again: 320 + 40 = 360.
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 360);
}

TEST_F(DrawerHeightLockTest, without_the_running_column_the_drawer_follows_its_home_page) {
    inputs.runningVisible = false;
    lock.handleHeightProbe({320, false});
    turn();
    // No frame height is forced here; the lock serves as the upper limit for the content instead.
    EXPECT_FALSE(lock.lockedFrameHeight(inputs));
    EXPECT_EQ(lock.contentMaxHeight(inputs), 320);
    // While following the home page, a new measurement moves an existing lock at once, without a
    // posted commit.
    lock.handleHeightProbe({280, true});
    EXPECT_EQ(lock.lockedHeight(), 280);
    // While searching it keeps the last home height.
    inputs.showsHomeSections = false;
    lock.handleHeightProbe({200, true});
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 280);
}

// expectedDelta is the growth over the collapsed lock: the estimated pinned content plus 4.
struct ExpansionCase {
    const char* name;
    ControlPanelPinnedStyle style;
    int items;
    double contentWidth;
    double expectedDelta;
};

class PinnedExpansionAfterLock : public DrawerHeightLockTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(PinnedExpansionAfterLock, grows_the_drawer_by_the_pinned_content_and_4) {
    const ExpansionCase c = GetParam();
    inputs.pinnedStyle = c.style;
    inputs.drawerItemCount = c.items;
    inputs.leadingContentWidth = c.contentWidth;
    // The lock must be taken while collapsed, since the delta measures what expanding adds to that
    // height. No pinned content height is set, so the estimate rests on style, item count and
    // width.
    inputs.pinnedCollapsed = true;
    lock.handleHeightProbe({300, false});
    turn();
    EXPECT_FALSE(lock.lockedFrameHeight(inputs)); // collapsed: following the home page
    inputs.pinnedCollapsed = false;
    EXPECT_DOUBLE_EQ(lock.pinnedExpansionHeightDelta(inputs), c.expectedDelta);
    EXPECT_EQ(lock.lockedFrameHeight(inputs), 300 + c.expectedDelta);
}

// Ten items in four columns fill three grid rows. Three list rows give 3 * 38 + 4 = 118, for a
// frame of 418; twelve items count as eight, giving 308 and a frame of 608.
INSTANTIATE_TEST_SUITE_P(
    Styles, PinnedExpansionAfterLock,
    ::testing::Values(ExpansionCase{"grid_ten_items_four_columns", ControlPanelPinnedStyle::grid, 10, 300, 188 + 4},
                      ExpansionCase{"list_three_items", ControlPanelPinnedStyle::list, 3, 280, 3 * 38 + 4},
                      ExpansionCase{"list_caps_at_eight_rows", ControlPanelPinnedStyle::list, 12, 280, 8 * 38 + 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawerHeightLockTest, a_reset_drops_the_lock_and_the_waiting_measurement) {
    lock.handleHeightProbe({320, false});
    turn();
    lock.setPinnedContentHeight(188);
    lock.handleHeightProbe({330, true});
    // Clears the height, the remembered collapsed state and the pinned content height together; a
    // leftover of one would distort the next lock.
    lock.resetHeightLock();
    EXPECT_FALSE(lock.lockedHeight());
    EXPECT_FALSE(lock.pinnedCollapsedAtLock());
    EXPECT_EQ(lock.pinnedContentHeight(), 0);

    // A reset while a commit waits: the commit finds nothing; the next measurement locks again.
    lock.handleHeightProbe({250, false});
    lock.resetHeightLock();
    // The posted step still runs after the reset, so it must cope with finding no pending height.
    turn();
    EXPECT_FALSE(lock.lockedHeight());
    lock.handleHeightProbe({270, false});
    turn();
    EXPECT_EQ(lock.lockedHeight(), 270);
}

TEST(DrawerMinimumHeight, is_420_only_when_quick_actions_overflow_the_strip) {
    // With 270 as the last argument twelve quick actions fit and the thirteenth raises the minimum
    // from 300 to 420; with the first argument false the count has no effect.
    EXPECT_EQ(DrawerHeightLock::minimumDrawerHeight(true, 13, 270), 420);
    EXPECT_EQ(DrawerHeightLock::minimumDrawerHeight(true, 12, 270), 300);
    EXPECT_EQ(DrawerHeightLock::minimumDrawerHeight(false, 13, 270), 300);
    EXPECT_EQ(DrawerHeightLock::minimumDrawerHeight(true, 0, 270), 300);
}

} // namespace
} // namespace quayline
