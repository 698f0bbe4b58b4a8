#include "platform/VirtualKeys.h"

#include "platform/KeyTap.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct KeyNameCase {
    const char* name;
    quint32 virtualKeyCode;
    const char16_t* text;
};

void PrintTo(const KeyNameCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDisplayText : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyDisplayText, names_the_key_as_the_user_reads_it) {
    EXPECT_EQ(KeyTap::keyDisplayText(GetParam().virtualKeyCode), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDisplayText,
                         ::testing::Values(KeyNameCase{"slash", 44, u"/"}, KeyNameCase{"a_letter_in_capitals", 0, u"A"},
                                           KeyNameCase{"space", 49, u"Space"}, KeyNameCase{"return", 36, u"\u21a9"},
                                           KeyNameCase{"keypad_enter", 76, u"\u21a9"}, KeyNameCase{"f1", 122, u"F1"},
                                           KeyNameCase{"f12", 111, u"F12"},
                                           KeyNameCase{"no_key_at_that_code", 52, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualKeys, convert_both_ways_and_take_letters_of_either_case) {
    EXPECT_EQ(VirtualKeys::keysymOf(44), quint32('/'));
    EXPECT_EQ(VirtualKeys::virtualKeyOf('/'), 44u);
    EXPECT_EQ(VirtualKeys::virtualKeyOf('Q'), 12u);
    EXPECT_EQ(VirtualKeys::virtualKeyOf('q'), 12u);
    EXPECT_EQ(VirtualKeys::virtualKeyOf(0xffe9), std::nullopt) << "Alt has no virtual key";
}

} // namespace
} // namespace platform
