#include "widgets/framework/WidgetOptionValues.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

WidgetOptionDescriptor toggle(const QString& key, bool default_) {
    return {key, key, WidgetOptionDescriptor::Toggle{default_}, std::nullopt, {}};
}

WidgetOptionDescriptor number(const QString& key, double default_) {
    return {key, key, WidgetOptionDescriptor::Number{0, 100, 1, default_, QStringLiteral("min")}, std::nullopt, {}};
}

TEST(WidgetOptionValues, each_kind_defaults_to_its_own_value_form) {
    using D = WidgetOptionDescriptor;
    const std::vector<std::pair<D::Kind, WidgetOptionValue>> cases = {
        {D::Toggle{true}, WidgetOptionValue::fromBool(true)},
        {D::Choice{{{"a", "A"}, {"b", "B"}}, "b"}, WidgetOptionValue::fromString("b")},
        {D::Number{1, 60, 1, 25, "min"}, WidgetOptionValue::fromNumber(25)},
        {D::Text{"Name", "today"}, WidgetOptionValue::fromString("today")},
        {D::TextList{"Habit", {"Read"}}, WidgetOptionValue::fromStrings({"Read"})},
        {D::Apps{{"org.gnome.Nautilus"}}, WidgetOptionValue::fromStrings({"org.gnome.Nautilus"})},
        {D::Folder{"/tmp"}, WidgetOptionValue::fromString("/tmp")},
        {D::TimeZones{{"Europe/Berlin"}}, WidgetOptionValue::fromStrings({"Europe/Berlin"})},
    };
    for (const auto& [kind, expected] : cases)
        EXPECT_EQ((D{"k", "K", kind, std::nullopt, {}}.defaultValue()), expected) << kind.index();
}

TEST(WidgetOptionValues, stored_wins_whatever_its_case_then_the_first_declaration_then_nothing) {
    WidgetOptionValues values;
    values.stored[QStringLiteral("flag")] = WidgetOptionValue::fromString("x");
    values.descriptors = {toggle("flag", true), toggle("twice", true), toggle("twice", false)};

    EXPECT_EQ(values.value("flag"), WidgetOptionValue::fromString("x"));
    EXPECT_EQ(values.value("twice"), WidgetOptionValue::fromBool(true)) << "the first declaration supplies it";
    EXPECT_EQ(values.value("unknown"), std::nullopt);
    EXPECT_EQ(values.intValue("unknown"), 0);
}

struct IntCase {
    const char* name;
    std::optional<WidgetOptionValue> stored;
    int expected;
};

class WidgetOptionIntValue : public ::testing::TestWithParam<IntCase> {};

TEST_P(WidgetOptionIntValue, rounds_numbers_halves_away_from_zero_and_gives_zero_otherwise) {
    WidgetOptionValues values;
    values.descriptors = {number("n", 7)};
    if (GetParam().stored) values.stored[QStringLiteral("n")] = *GetParam().stored;
    EXPECT_EQ(values.intValue("n"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetOptionIntValue,
    ::testing::Values(IntCase{"declared_default", std::nullopt, 7},
                      IntCase{"two_and_a_half", WidgetOptionValue::fromNumber(2.5), 3},
                      IntCase{"minus_two_and_a_half", WidgetOptionValue::fromNumber(-2.5), -3},
                      IntCase{"minus_a_half", WidgetOptionValue::fromNumber(-0.5), -1},
                      IntCase{"just_below_a_half", WidgetOptionValue::fromNumber(2.49), 2},
                      IntCase{"bool", WidgetOptionValue::fromBool(true), 0},
                      IntCase{"numeric_text", WidgetOptionValue::fromString("5"), 0},
                      IntCase{"not_a_number", WidgetOptionValue::fromNumber(qQNaN()), 0},
                      IntCase{"huge", WidgetOptionValue::fromNumber(1e300), std::numeric_limits<int>::max()},
                      IntCase{"minus_infinity", WidgetOptionValue::fromNumber(-qInf()),
                              std::numeric_limits<int>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
