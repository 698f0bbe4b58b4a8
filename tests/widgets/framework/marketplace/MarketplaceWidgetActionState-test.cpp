/*
 * Checks which action the marketplace offers for a widget, given its required feature level,
 * whether it is installed, whether it has an update and which widget is on trial. The parameter
 * table feeds one test body, which builds an entry, calls `choose` and compares the result with
 * the expected state. Several rows satisfy more than one rule at once, and these pin the
 * precedence: trial first, then the installed states, then the feature level.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = MarketplaceWidgetActionState::Kind;

struct ActionCase {
    const char* name;
    // Empty means the entry asks for no level. The rows put the supported level at 2: a widget
    // that is not installed can be installed at 2 but needs an app update at 3.
    std::optional<int> requiresFeatureLevel;
    bool isInstalled;
    bool hasUpdate;
    // Matters only when it equals the entry's id; another widget's trial leaves the choice as if
    // there were none.
    std::optional<QString> trialWidgetId;
    MarketplaceWidgetActionState expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// `ActionCase`. Without it a failure prints the struct's raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class MarketplaceWidgetActionStateTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(MarketplaceWidgetActionStateTest, the_first_rule_that_applies_wins) {
    const ActionCase& c = GetParam();
    MarketplaceWidgetEntry entry;
    entry.id = QStringLiteral("com.example.ticker");
    entry.requiresFeatureLevel = c.requiresFeatureLevel;
    EXPECT_EQ(MarketplaceWidgetActionState::choose(entry, c.isInstalled, c.hasUpdate, c.trialWidgetId), c.expected);
}

// Must stay equal to the id set in the test body, or the two on-trial rows stop matching their
// entry.
const QString ticker = QStringLiteral("com.example.ticker");
const QString other = QStringLiteral("com.example.other");

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rule, MarketplaceWidgetActionStateTest,
                         ::testing::Values(ActionCase{"fresh", std::nullopt, false, false, std::nullopt,
                                                      MarketplaceWidgetActionState::install(false)},
                                           ActionCase{"installed", std::nullopt, true, false, std::nullopt,
                                                      MarketplaceWidgetActionState::of(Kind::installed)},
                                           ActionCase{"installed_with_update", std::nullopt, true, true, std::nullopt,
                                                      MarketplaceWidgetActionState::install(true)},
                                           // A try-out outranks a newer client and an update.
                                           ActionCase{"on_trial_needing_a_newer_client", 3, false, false, ticker,
                                                      MarketplaceWidgetActionState::of(Kind::onTrial)},
                                           ActionCase{"on_trial_with_update", std::nullopt, true, true, ticker,
                                                      MarketplaceWidgetActionState::of(Kind::onTrial)},
                                           ActionCase{"another_widget_on_trial", std::nullopt, false, false, other,
                                                      MarketplaceWidgetActionState::install(false)},
                                           ActionCase{"needs_level_three", 3, false, false, std::nullopt,
                                                      MarketplaceWidgetActionState::of(Kind::requiresAppUpdate)},
                                           ActionCase{"needs_level_three_but_installed", 3, true, false, std::nullopt,
                                                      MarketplaceWidgetActionState::of(Kind::installed)},
                                           ActionCase{"needs_level_three_installed_with_update", 3, true, true,
                                                      std::nullopt, MarketplaceWidgetActionState::install(true)},
                                           ActionCase{"needs_level_two", 2, false, false, std::nullopt,
                                                      MarketplaceWidgetActionState::install(false)}),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
