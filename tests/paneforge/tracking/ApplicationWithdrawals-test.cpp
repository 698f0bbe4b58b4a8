#include "paneforge/tracking/ApplicationWithdrawals.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

TEST(ApplicationWithdrawals, a_window_is_withdrawn_by_its_own_minimize_or_its_apps_hide_only) {
    ApplicationWithdrawals withdrawals;
    const ApplicationWithdrawals::Unchanged unchanged = withdrawals.unchangedSince({{100, 1}, {100, 2}, {200, 3}});
    withdrawals.minimize(100, 2);
    withdrawals.minimize(100, 9); // a window of the app the restore does not bring back
    withdrawals.hide(300);
    EXPECT_TRUE(unchanged(1));
    EXPECT_FALSE(unchanged(2));
    EXPECT_TRUE(unchanged(3));
    withdrawals.hide(100);
    EXPECT_FALSE(unchanged(1));
    EXPECT_TRUE(unchanged(3));
}

TEST(ApplicationWithdrawals, a_reported_hide_counts_once_until_shown_again_or_the_app_ends) {
    ApplicationWithdrawals withdrawals;
    withdrawals.noteHidden(100, true);
    const auto whileHidden = withdrawals.unchangedSince({{100, 1}});
    withdrawals.noteHidden(100, true); // another change of the hidden app
    EXPECT_TRUE(whileHidden(1));

    withdrawals.noteHidden(100, false);
    const auto shown = withdrawals.unchangedSince({{100, 1}});
    withdrawals.noteHidden(100, true);
    EXPECT_FALSE(shown(1));

    // A process that takes the pid of one that ended hidden starts shown: its first hide counts.
    withdrawals.forget(100);
    const auto reused = withdrawals.unchangedSince({{100, 1}});
    withdrawals.noteHidden(100, true);
    EXPECT_FALSE(reused(1));
}

} // namespace
} // namespace paneforge
