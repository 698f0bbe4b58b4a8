/*
 * Checks the tables between macOS virtual key codes, X11 keysyms and the text shown for a key.
 * KeyDisplayText covers single keys through KeyTap::keyDisplayText, VirtualKeys the conversion in
 * both directions, and KeyTapChordText how modifiers and a key join into one label.
 */
#include "platform/VirtualKeys.h"

#include "platform/KeyTap.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// An empty text means that the key has no name to show. Code 0 is a real key, the letter A, so
// zero can't serve as a mark for no key.
struct KeyNameCase {
    const char* name;
    quint32 virtualKeyCode;
    const char16_t* text;
};

// Found by GoogleTest through the type's namespace; a failing row then prints its name and not its
// raw bytes.
void PrintTo(const KeyNameCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDisplayText : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyDisplayText, names_the_key_as_the_user_reads_it) {
    EXPECT_EQ(KeyTap::keyDisplayText(GetParam().virtualKeyCode), QString::fromUtf16(GetParam().text));
}

// Keypad keys carry the combining keycap U+20E3, which tells keypad 8 from the 8 in the digit row.
// Left and right modifiers are named without their side.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDisplayText,
    ::testing::Values(KeyNameCase{"slash", 44, u"/"}, KeyNameCase{"a_letter_in_capitals", 0, u"A"},
                      KeyNameCase{"space", 49, u"Space"}, KeyNameCase{"return", 36, u"\u21a9"},
                      KeyNameCase{"keypad_enter", 76, u"\u21a9\u20e3"}, KeyNameCase{"f1", 122, u"F1"},
                      KeyNameCase{"f12", 111, u"F12"}, KeyNameCase{"f13", 105, u"F13"}, KeyNameCase{"f20", 90, u"F20"},
                      KeyNameCase{"keypad_8", 91, u"8\u20e3"}, KeyNameCase{"keypad_minus", 78, u"-\u20e3"},
                      KeyNameCase{"keypad_clear", 71, u"\u2612\u20e3"}, KeyNameCase{"help", 114, u"?\u20dd"},
                      KeyNameCase{"right_shift", 60, u"Shift"}, KeyNameCase{"left_command", 55, u"Super"},
                      KeyNameCase{"right_option", 61, u"Alt"}, KeyNameCase{"right_control", 62, u"Ctrl"},
                      KeyNameCase{"caps_lock_has_no_name", 57, u""}, KeyNameCase{"forward_delete", 117, u"\u2326"},
                      KeyNameCase{"page_down", 121, u"\u21df"}, KeyNameCase{"no_key_at_that_code", 52, u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualKeys, convert_both_ways_and_take_letters_of_either_case) {
    EXPECT_EQ(VirtualKeys::keysymOf(44), quint32('/'));
    // For printable Latin-1 characters the X11 keysym equals the character code, so a character
    // literal can stand for one.
    EXPECT_EQ(VirtualKeys::virtualKeyOf('/'), 44u);
    EXPECT_EQ(VirtualKeys::virtualKeyOf('Q'), 12u);
    EXPECT_EQ(VirtualKeys::virtualKeyOf('q'), 12u);
    // Unlike the display text, the codes keep the side: left Option is 58 here, while the table
    // above has the right one at 61.
    EXPECT_EQ(VirtualKeys::virtualKeyOf(0xffe9), 58u) << "left Alt is the left Option key";
    EXPECT_EQ(VirtualKeys::virtualKeyOf(0xffe2), 60u) << "right Shift";
    EXPECT_EQ(VirtualKeys::virtualKeyOf(0xffec), 54u) << "right Super is the right Command key";
    EXPECT_EQ(VirtualKeys::virtualKeyOf(0xff63), 114u) << "Insert stands where Help is";
    EXPECT_EQ(VirtualKeys::keysymOf(92), 0xffb9u) << "keypad 9";
}

TEST(KeyTapChordText, names_modifiers_in_a_fixed_order_before_the_key) {
    // The flags are written with option first, yet Ctrl comes first in the text: the order is that
    // of the label, not of the caller.
    EXPECT_EQ(KeyTap::chordDisplayText({40, KeyTapModifier::option | KeyTapModifier::control}),
              QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(KeyTap::chordDisplayText({48, KeyTapModifier::command | KeyTapModifier::shift}),
              QStringLiteral("Shift+Super+\u21e5"));
    // The table above gives code 52 an empty text, which would leave the label ending in a bare
    // plus sign.
    EXPECT_EQ(KeyTap::chordDisplayText({52, KeyTapModifier::option}), QStringLiteral("Alt+Key 52"))
        << "a code without a key still reads as a combination, by its number";
    EXPECT_EQ(KeyTap::chordDisplayText({59, KeyTapModifier::control}), QStringLiteral("Ctrl+Ctrl"))
        << "a modifier as the key reads as the modifiers do";
}

} // namespace
} // namespace platform
