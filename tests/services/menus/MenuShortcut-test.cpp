/*
 * Checks the shortcut rules by themselves: reading an accelerator into a key and a mask, showing
 * it as text, and turning it into the chord a key tap reports. The same mask runs through all of
 * them: 1 is Shift, 2 is Alt, 4 is Super and 8 means without Ctrl, so 0 stands for Ctrl alone. The
 * last test moves up to MenuBarService and applies chords and matching to a whole snapshot. No
 * desktop is needed, as everything called here is static or works on values built in place.
 */
#include "services/menus/MenuShortcut.h"

#include "services/menus/MenuBarItem.h"
#include "services/menus/MenuBarService.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// An empty expected value means that the parts must be rejected as a whole.
struct ParseCase {
    const char* name;
    QStringList parts;
    std::optional<MenuShortcut> expected;
};

class MenuShortcutParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(MenuShortcutParseTest, reads_keysym_chords_qt_key_texts_and_gtk_accelerators) {
    EXPECT_EQ(MenuShortcut::parse(GetParam().parts), GetParam().expected);
}

// Bit 8 is set whenever Ctrl is missing: Alt+F4 gives 2 + 8 = 10, and Delete alone gives 8. The
// key keeps its spelling, so "s" and "S" stay different here. Exactly one known key is required;
// none, two, or an unknown name or modifier gives no shortcut rather than a partial one.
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
    // The key and mask are set directly, so these cases do not depend on parsing.
    const MenuBarItem item{.shortcutChar = QString::fromLatin1(GetParam().key), .shortcutModifiers = GetParam().mask};
    EXPECT_EQ(item.shortcutDisplay(), QString::fromUtf8(GetParam().expected));
}

// Mask 12 is 8 + 4, no Ctrl but Super, hence Meta+N. Mask 8 leaves the bare key. The key is a name
// and not the text shown, so "plus" comes out as the sign itself in "Ctrl++".
INSTANTIATE_TEST_SUITE_P(Masks, MenuShortcutDisplayTest,
                         testing::Values(DisplayCase{"n", 0, "Ctrl+N"}, DisplayCase{"n", 2, "Ctrl+Alt+N"},
                                         DisplayCase{"n", 12, "Meta+N"}, DisplayCase{"s", 1, "Ctrl+Shift+S"},
                                         DisplayCase{"s", 8, "S"}, DisplayCase{"plus", 0, "Ctrl++"},
                                         // Bits beyond the four are ignored.
                                         DisplayCase{"F5", 8 | 32, "F5"}),
                         [](const auto& info) {
                             // There is no name field, so the test name joins key and mask, as in
                             // n_0 and n_12. Each pair must therefore occur only once.
                             return std::string(info.param.key == std::string_view("plus") ? "plus" : info.param.key) +
                                    "_" + std::to_string(info.param.mask);
                         });

TEST(MenuShortcutDisplay, an_item_without_a_key_shows_nothing) {
    EXPECT_FALSE(MenuBarItem{}.shortcutDisplay());
    // Mask 0 implies Ctrl, but without a key there is no text at all, not a lone "Ctrl". The
    // unknown key name below is treated the same way.
    EXPECT_FALSE((MenuBarItem{.shortcutChar = QString(), .shortcutModifiers = 0u}.shortcutDisplay()));
    EXPECT_FALSE((MenuBarItem{.shortcutChar = QStringLiteral("NoSuchKey")}.shortcutDisplay()));
}

// An empty chord means that the key taps have no position for this key.
struct ChordCase {
    const char* name;
    const char* key;
    unsigned mask;
    std::optional<platform::KeyChord> chord;
};

class MenuShortcutChordTest : public testing::TestWithParam<ChordCase> {};

// The key taps know keys by their position on the US layout, found by the symbol the current layout has there.
TEST_P(MenuShortcutChordTest, names_the_key_taps_chord_and_matches_exactly_its_presses) {
    const ChordCase& c = GetParam();
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(MenuShortcut::keyChord(key, c.mask), c.chord);
    // Without a chord there is no event to build, so those cases end here.
    if (!c.chord) return;
    using platform::KeyTapEvent;
    using platform::KeyTapEventType;
    namespace Modifier = platform::KeyTapModifier;
    // The extra flags go to every chord, even to F5 without Ctrl. The flag for the left Ctrl key
    // must therefore not be taken for Ctrl itself.
    EXPECT_TRUE(MenuShortcut::matches(KeyTapEvent{KeyTapEventType::keyDown, c.chord->keyCode,
                                                  c.chord->modifierFlags | Modifier::capsLock | Modifier::leftControl},
                                      key, c.mask))
        << "locks and sides aside";
    // Flipping the flag tests both directions: it adds Option to Ctrl+S and takes it away from the
    // slash chord, so neither an extra nor a missing modifier may match.
    EXPECT_FALSE(MenuShortcut::matches(
        KeyTapEvent{KeyTapEventType::keyDown, c.chord->keyCode, c.chord->modifierFlags ^ Modifier::option}, key,
        c.mask));
    EXPECT_FALSE(MenuShortcut::matches(KeyTapEvent{KeyTapEventType::keyUp, c.chord->keyCode, c.chord->modifierFlags},
                                       key, c.mask));
}

// "s" and "S" share key code 1, and Shift comes from the mask alone, not from the capital letter.
// For the slash, 8 + 4 + 2 gives Command and Option without Control.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuShortcutChordTest,
    testing::Values(
        ChordCase{"ctrlS", "s", 0, platform::KeyChord{1, platform::KeyTapModifier::control}},
        ChordCase{"ctrlShiftUpperS", "S", 1,
                  platform::KeyChord{1, platform::KeyTapModifier::control | platform::KeyTapModifier::shift}},
        ChordCase{"bareF5", "F5", 8, platform::KeyChord{96, 0}},
        ChordCase{"superAltSlash", "slash", 8 | 4 | 2,
                  platform::KeyChord{44, platform::KeyTapModifier::command | platform::KeyTapModifier::option}},
        ChordCase{"ctrlReturn", "Return", 0, platform::KeyChord{36, platform::KeyTapModifier::control}},
        ChordCase{"plusHasNoPosition", "plus", 0, std::nullopt}, ChordCase{"f13HasNoPosition", "F13", 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The snapshot is built by hand and so has not been pruned, which means shortcutChords itself has
// to leave out the disabled item.
TEST(MenuShortcutChords, a_snapshot_names_each_enabled_shortcut_once) {
    const auto item = [](const char* title, const char* key, unsigned mask, bool enabled = true) {
        return MenuBarItem{.title = QString::fromLatin1(title),
                           .isEnabled = enabled,
                           .shortcutChar = QString::fromLatin1(key),
                           .shortcutModifiers = mask};
    };
    MenuBarItem file{.title = QStringLiteral("File")};
    MenuBarItem more{.title = QStringLiteral("More")};
    // Filled before it is put into the File menu, because the list there takes a copy and later
    // changes to this variable would not reach it.
    more.children = {item("Save Again", "s", 0), item("Off", "q", 0, false)};
    file.children = {item("Save", "s", 0), item("Zoom", "plus", 0), more};
    const MenuBarSnapshot snapshot{.topLevelMenus = {file}};
    // Four items carry keys but one chord remains: Save Again repeats Ctrl+S, Off is disabled, and
    // "plus" has no key position.
    EXPECT_EQ(MenuBarService::shortcutChords(snapshot),
              (QList<platform::KeyChord>{{1, platform::KeyTapModifier::control}}));
    // Resolves a key tap event instead of a Qt one. Both Save and Save Again fit, and the first in
    // menu order wins.
    const auto resolved = MenuBarService::resolveShortcut(
        platform::KeyTapEvent{platform::KeyTapEventType::keyDown, 1, platform::KeyTapModifier::control}, snapshot);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->item.title, QStringLiteral("Save"));
    EXPECT_EQ(resolved->menuTitle, QStringLiteral("File"));
}

} // namespace
} // namespace quayline
