/*
 * Pins down how an option value passes between its typed form and JSON. A table of JSON texts
 * drives the decoding rules, with an empty optional standing for failure. The plain tests then
 * cover encoding and reading back, equality and hashing, and a map of named values in which one
 * bad entry spoils the result.
 */
#include "model/WidgetOptionValue.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

struct DecodingCase {
    // Used as the suffix of the generated test name, so it must be unique in the table and hold
    // just letters, digits and underscores.
    const char* name;
    const char* json;
    std::optional<WidgetOptionValue> expected; // none: decoding fails
};

class WidgetOptionValueDecoding : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(WidgetOptionValueDecoding, reads_the_first_present_member_and_fails_on_a_wrong_type) {
    // Text that is not valid JSON would turn into an empty object here, which decodes to an empty
    // string list instead of failing, so a typo in a row can mislead.
    const QJsonValue json = QJsonDocument::fromJson(GetParam().json).object();
    QString error;
    const auto decoded = WidgetOptionValue::fromJson(json, &error);
    EXPECT_EQ(decoded, GetParam().expected) << qPrintable(error);
    if (!GetParam().expected) EXPECT_FALSE(error.isEmpty());
}

// The order of members in the text does not matter: number 1 followed by bool true gives true. A
// null is skipped, so a null bool with number 3 gives 3. A present member of the wrong type ends
// the search, so bool "x" fails even with a good string after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetOptionValueDecoding,
    ::testing::Values(DecodingCase{"bool", R"({"bool": true})", WidgetOptionValue::fromBool(true)},
                      DecodingCase{"number", R"({"number": 25})", WidgetOptionValue::fromNumber(25)},
                      DecodingCase{"string", R"({"string": "today"})", WidgetOptionValue::fromString("today")},
                      DecodingCase{"strings", R"({"strings": ["Exercise", "Read"]})",
                                   WidgetOptionValue::fromStrings({"Exercise", "Read"})},
                      DecodingCase{"empty_object", R"({})", WidgetOptionValue::fromStrings({})},
                      DecodingCase{"bool_before_number", R"({"number": 1, "bool": true})",
                                   WidgetOptionValue::fromBool(true)},
                      DecodingCase{"string_before_strings", R"({"strings": ["a"], "string": "b"})",
                                   WidgetOptionValue::fromString("b")},
                      DecodingCase{"null_counts_as_absent", R"({"bool": null, "number": 3})",
                                   WidgetOptionValue::fromNumber(3)},
                      DecodingCase{"unknown_members_only", R"({"date": 3})", WidgetOptionValue::fromStrings({})},
                      DecodingCase{"number_as_text_fails", R"({"number": "5"})", std::nullopt},
                      DecodingCase{"bool_as_number_fails", R"({"bool": 1})", std::nullopt},
                      DecodingCase{"string_list_with_a_number_fails", R"({"strings": ["a", 2]})", std::nullopt},
                      DecodingCase{"wrong_type_wins_over_a_later_good_member", R"({"bool": "x", "string": "y"})",
                                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetOptionValue, encodes_as_one_member_named_after_its_case_and_reads_back) {
    const std::vector<std::pair<WidgetOptionValue, QByteArray>> cases = {
        {WidgetOptionValue::fromBool(false), R"({"bool":false})"},
        {WidgetOptionValue::fromNumber(2.5), R"({"number":2.5})"},
        {WidgetOptionValue::fromString("x"), R"({"string":"x"})"},
        {WidgetOptionValue::fromStrings({"a", "b"}), R"({"strings":["a","b"]})"},
    };
    for (const auto& [value, json] : cases) {
        EXPECT_EQ(QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact), json);
        // The false row matters here: a present false must not be mistaken for a missing member.
        EXPECT_EQ(WidgetOptionValue::fromJson(value.toJson()), value);
    }
}

TEST(WidgetOptionValue, equal_values_hash_alike_and_a_case_change_is_unequal) {
    EXPECT_EQ(WidgetOptionValue::fromStrings({"a", "b"}), WidgetOptionValue::fromStrings({"a", "b"}));
    EXPECT_EQ(qHash(WidgetOptionValue::fromStrings({"a", "b"})), qHash(WidgetOptionValue::fromStrings({"a", "b"})));
    EXPECT_NE(WidgetOptionValue::fromStrings({"a", "b"}), WidgetOptionValue::fromStrings({"b", "a"}));
    EXPECT_NE(WidgetOptionValue::fromString("1"), WidgetOptionValue::fromStrings({"1"}));
    EXPECT_NE(WidgetOptionValue::fromBool(true), WidgetOptionValue::fromNumber(1));
    // NaN differs from itself, so numbers follow floating-point equality and such a value could
    // not be found again as a hash key.
    EXPECT_NE(WidgetOptionValue::fromNumber(qQNaN()), WidgetOptionValue::fromNumber(qQNaN()));
}

TEST(WidgetOptionValue, one_bad_value_fails_the_whole_map) {
    // The empty list must be written as an explicit "strings" member. A bare {} would decode to
    // the same value but would break the comparison with the input below.
    const QJsonObject good = QJsonDocument::fromJson(R"({"a": {"bool": true}, "b": {"strings": []}})").object();
    const auto map = widgetOptionMapFromJson(good);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->size(), 2u);
    EXPECT_EQ(widgetOptionMapToJson(*map), good);

    QString error;
    const QJsonObject bad = QJsonDocument::fromJson(R"({"a": {"bool": true}, "b": {"number": "5"}})").object();
    EXPECT_FALSE(widgetOptionMapFromJson(bad, &error));
    // The message has to carry the key of the failing entry, in quotes, so that it can be found in
    // a larger map.
    EXPECT_TRUE(error.contains("\"b\"")) << qPrintable(error);
}

} // namespace
} // namespace quayline
