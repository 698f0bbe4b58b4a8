/*
 * Checks how a widget option is read: a lookup takes the value stored under the key, else the
 * default of the descriptor that declares the key, else nothing. The numeric readers are tested on
 * top of that lookup, with their answers for values that are absent, of another kind or out of
 * range. Two tables feed short parameterized bodies, which put at most one stored value over one
 * declared default and compare a single result.
 */
#include "widgets/framework/WidgetOptionValues.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

WidgetOptionDescriptor toggle(const QString& key, bool default_) {
    return {key, key, WidgetOptionDescriptor::Toggle{default_}, std::nullopt, {}};
}

// The limits 0 and 100 do not restrict what is read back: with this descriptor a stored -2.5 still
// reads as -3, and a stored 1e300 as the largest int.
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
    // A text stored under a toggle's key is returned as that text; the lookup neither converts it
    // nor falls back to the declared default.
    values.stored[QStringLiteral("flag")] = WidgetOptionValue::fromString("x");
    // The two declarations of the same key carry opposite defaults, so the result shows which of
    // them was used.
    values.descriptors = {toggle("flag", true), toggle("twice", true), toggle("twice", false)};

    EXPECT_EQ(values.value("flag"), WidgetOptionValue::fromString("x"));
    EXPECT_EQ(values.value("twice"), WidgetOptionValue::fromBool(true)) << "the first declaration supplies it";
    EXPECT_EQ(values.value("unknown"), std::nullopt);
    EXPECT_EQ(values.intValue("unknown"), 0);
}

struct IntCase {
    const char* name;
    // Empty means that nothing is stored, so the declared default of 7 is read.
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

// Halves move away from zero, so 2.5 gives 3 and -0.5 gives -1, while 2.49 gives 2. A value of
// another kind is not converted: true does not become 1, nor the text "5" the number 5. NaN gives
// 0, but 1e300 and minus infinity stop at the ends of int, since casting a double outside that
// range is undefined in C++.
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

struct MinutesCase {
    const char* name;
    std::optional<WidgetOptionValue> stored;
    double expectedSeconds; // with a lower bound of 1 minute
};

class WidgetOptionMinutes : public ::testing::TestWithParam<MinutesCase> {};

// Sixty times a saturated int would wrap; the length is held in 64 bits and a value without a number takes the
// lower bound.
TEST_P(WidgetOptionMinutes, lengths_in_minutes_never_wrap_and_bad_values_take_the_lower_bound) {
    WidgetOptionValues values;
    values.descriptors = {number("m", 25)};
    if (GetParam().stored) values.stored[QStringLiteral("m")] = *GetParam().stored;
    EXPECT_EQ(values.minutesAsSeconds("m", 1), GetParam().expectedSeconds);
}

// Rounding comes before the multiplication, so 2.5 minutes become 3 and then 180 seconds, not 150.
// The length 35791395 is the first whose product with 60, 2147483700, exceeds the largest 32-bit
// int. A finite 3e9 stops at the longest length, whereas either infinity counts as no number and
// takes the lower bound of 60 seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetOptionMinutes,
    ::testing::Values(
        MinutesCase{"declared_default", std::nullopt, 25 * 60},
        MinutesCase{"two_and_a_half", WidgetOptionValue::fromNumber(2.5), 180},
        MinutesCase{"zero", WidgetOptionValue::fromNumber(0), 60},
        MinutesCase{"negative", WidgetOptionValue::fromNumber(-40), 60},
        MinutesCase{"past_the_int_range", WidgetOptionValue::fromNumber(3e9),
                    double(WidgetOptionValues::longestMinutes) * 60},
        MinutesCase{"just_past_int_max_over_sixty", WidgetOptionValue::fromNumber(35791395), 35791395.0 * 60},
        MinutesCase{"infinite", WidgetOptionValue::fromNumber(qInf()), 60},
        MinutesCase{"minus_infinite", WidgetOptionValue::fromNumber(-qInf()), 60},
        MinutesCase{"not_a_number", WidgetOptionValue::fromNumber(qQNaN()), 60},
        MinutesCase{"text", WidgetOptionValue::fromString("25"), 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetOptionValues, bounded_integers_hold_their_range) {
    WidgetOptionValues values;
    values.stored[QStringLiteral("sessions")] = WidgetOptionValue::fromNumber(1e300);
    EXPECT_EQ(values.boundedInteger("sessions", 1, 1000), 1000);
    // Unlike the reader of minutes, this one treats an infinity as a very small or large number,
    // so minus infinity lands on the lower limit of 1.
    values.stored[QStringLiteral("sessions")] = WidgetOptionValue::fromNumber(-qInf());
    EXPECT_EQ(values.boundedInteger("sessions", 1, 1000), 1);
    EXPECT_EQ(values.minutesAsSeconds("unknown", 0), 0);
}

} // namespace
} // namespace quayline
