#include "services/menus/MenuShortcut.h"

#include "services/menus/MenuBarItem.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct ParseCase {
    const char* name;
    QStringList parts;
    std::optional<MenuShortcut> expected;
};

class MenuShortcutParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(MenuShortcutParseTest, reads_keysym_chords_qt_key_texts_and_gtk_accelerators) {
    EXPECT_EQ(MenuShortcut::parse(GetParam().parts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MenuShortcutParseTest,
    testing::Values(ParseCase{"keysym_chord", {"Control", "s"}, MenuShortcut{"s", 0}},
                    ParseCase{"keysym_chord_with_shift", {"Control", "Shift", "s"}, MenuShortcut{"s", 1}},
                    ParseCase{"keysym_name_key", {"Control", "plus"}, MenuShortcut{"plus", 0}},
                    ParseCase{"super_is_the_control_role", {"Super", "e"}, MenuShortcut{"e", 4 | 8}},
                    ParseCase{"no_ctrl", {"Alt", "F4"}, MenuShortcut{"F4", 2 | 8}},
                    ParseCase{"key_alone", {"Delete"}, MenuShortcut{"Delete", 8}},
                    ParseCase{"gtk_primary", {"<Primary>s"}, MenuShortcut{"s", 0}},
                    ParseCase{"gtk_several", {"<Control><Shift><Alt>Page_Down"}, MenuShortcut{"Page_Down", 1 | 2}},
                    ParseCase{"qt_key_text", {"Ctrl+Shift+S"}, MenuShortcut{"S", 1}},
                    ParseCase{"qt_meta", {"Meta+F5"}, MenuShortcut{"F5", 4 | 8}},
                    ParseCase{"nothing", {}, std::nullopt},
                    ParseCase{"modifiers_only", {"Control", "Shift"}, std::nullopt},
                    ParseCase{"two_keys", {"Control", "a", "b"}, std::nullopt},
                    ParseCase{"unknown_gtk_modifier", {"<Bogus>s"}, std::nullopt},
                    ParseCase{"unknown_key_name", {"Control", "NoSuchKey"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* key;
    unsigned mask;
    const char* expected;
};

class MenuShortcutDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(MenuShortcutDisplayTest, shows_the_desktops_own_key_text) {
    const MenuBarItem item{.shortcutChar = QString::fromLatin1(GetParam().key), .shortcutModifiers = GetParam().mask};
    EXPECT_EQ(item.shortcutDisplay(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Masks, MenuShortcutDisplayTest,
                         testing::Values(DisplayCase{"n", 0, "Ctrl+N"}, DisplayCase{"n", 2, "Ctrl+Alt+N"},
                                         DisplayCase{"n", 12, "Meta+N"}, DisplayCase{"s", 1, "Ctrl+Shift+S"},
                                         DisplayCase{"s", 8, "S"}, DisplayCase{"plus", 0, "Ctrl++"},
                                         // Bits beyond the four are ignored.
                                         DisplayCase{"F5", 8 | 32, "F5"}),
                         [](const auto& info) {
                             return std::string(info.param.key == std::string_view("plus") ? "plus" : info.param.key) +
                                    "_" + std::to_string(info.param.mask);
                         });

TEST(MenuShortcutDisplay, an_item_without_a_key_shows_nothing) {
    EXPECT_FALSE(MenuBarItem{}.shortcutDisplay());
    EXPECT_FALSE((MenuBarItem{.shortcutChar = QString(), .shortcutModifiers = 0u}.shortcutDisplay()));
    EXPECT_FALSE((MenuBarItem{.shortcutChar = QStringLiteral("NoSuchKey")}.shortcutDisplay()));
}

} // namespace
} // namespace quayline
