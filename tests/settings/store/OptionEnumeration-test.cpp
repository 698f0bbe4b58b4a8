/*
 * Declares two small enumerations through QUAYLINE_OPTION_ENUMERATION, one with labels and one
 * without, and checks what OptionEnumeration then gives for them. The tests cover the order of the
 * cases, exact matching of raw values in both directions, and the label when nothing translates
 * it.
 */
#include "settings/store/OptionEnumeration.h"

#include <gtest/gtest.h>

namespace quayline {

enum class TestPinEnd { header, footer, default_ };
QUAYLINE_OPTION_ENUMERATION(TestPinEnd, rawValue, {TestPinEnd::header, "header", "Header (Leading)"},
                            {TestPinEnd::footer, "footer", "Footer (Trailing)"},
                            {TestPinEnd::default_, "default", "Default"});

enum class TestUnlabelled { one, two };
// Rows of two fields leave the label out, and label() then gives an empty text.
QUAYLINE_OPTION_ENUMERATION(TestUnlabelled, json, {TestUnlabelled::one, "one"}, {TestUnlabelled::two, "two"});

} // namespace quayline

namespace {

using quayline::OptionEnumeration;
using quayline::TestPinEnd;
using quayline::TestUnlabelled;

TEST(OptionEnumeration, lists_cases_in_declaration_order) {
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::allCases(),
              (std::vector<TestPinEnd>{TestPinEnd::header, TestPinEnd::footer, TestPinEnd::default_}));
}

TEST(OptionEnumeration, raw_values_match_exactly) {
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::rawValue(TestPinEnd::default_), QStringLiteral("default"));
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::fromRawValue(u"default"), TestPinEnd::default_);
    // Neither a capitalised raw value nor, below, the C++ case name with its underscore is
    // accepted.
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::fromRawValue(u"Footer"), std::nullopt);
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::fromRawValue(u"default_"), std::nullopt);
}

TEST(OptionEnumeration, label_falls_back_to_english_without_translation) {
    EXPECT_EQ(OptionEnumeration<TestPinEnd>::label(TestPinEnd::footer), QStringLiteral("Footer (Trailing)"));
    EXPECT_EQ(OptionEnumeration<TestUnlabelled>::label(TestUnlabelled::two), QString());
}

} // namespace
