#include "app/SystemDockPreferences.h"

#include <gtest/gtest.h>

namespace {

struct DelayCase {
    const char* name;
    std::optional<QString> reading;
    bool keepsItHidden;
};

class NativeDockAutohideDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(NativeDockAutohideDelay, counts_as_hidden_only_from_1000_up) {
    EXPECT_EQ(quayline::nativeDockAutohideDelayKeepsItHidden(GetParam().reading), GetParam().keepsItHidden);
}

INSTANTIATE_TEST_SUITE_P(Readings, NativeDockAutohideDelay,
                         ::testing::Values(DelayCase{"Integer1000", QStringLiteral("1000"), true},
                                           DelayCase{"Real1000", QStringLiteral("1000.0"), true},
                                           DelayCase{"Above", QStringLiteral("1500"), true},
                                           DelayCase{"Exponent", QStringLiteral("1e3"), true},
                                           DelayCase{"JustBelow", QStringLiteral("999.5"), false},
                                           DelayCase{"NotANumber", QStringLiteral("soon"), false},
                                           DelayCase{"TrailingText", QStringLiteral("1000s"), false},
                                           DelayCase{"LeadingSpace", QStringLiteral(" 1000"), false},
                                           DelayCase{"Empty", QString(), false},
                                           DelayCase{"Missing", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
