/*
 * Checks how the initializer shortcuts are recorded, moved to another modifier, overridden,
 * emptied and reset, and how the drawer shortcut and the window cycle keys behave. The tests
 * change state through the shortcut functions, then read it back from the shortcut registry and
 * the stored set of overrides. That state lives in a temporary settings store which each fixture
 * owns. The change hook, the key code lookup and the switch for unrecorded defaults sit outside
 * the fixtures, so each teardown has to put back what its setup changed.
 */
#include "dock/bar/InitializerShortcutDefinition.h"

#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowCycleKeyCodes.h"
#include "platform/KeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Modifier = platform::KeyTapModifier;
namespace IS = InitializerShortcuts;
using Definition = InitializerShortcutDefinition;

// Both the registry entries and the set of overrides are keyed by these strings, so a changed name
// here would look up a different entry.
const QString altTab = QStringLiteral("altTabWindowSwitcher");
const QString currentApp = QStringLiteral("currentAppAltTabWindowSwitcher");
const QString navigator = QStringLiteral("previewNavigator");
const QString cycle = QStringLiteral("cycleDockSet");
const QString toggle = QStringLiteral("toggleDockHidden");
const QString drawer = QStringLiteral("openControlPanelDrawer");

// Gives no value both for an emptied entry and for one that was never stored; where the difference
// matters, the tests ask hasStoredEntry as well.
std::optional<KeyboardShortcut> recorded(const QString& name) {
    return KeyboardShortcutRegistry::shortcut(name);
}

std::set<QString> overrides() {
    return SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides());
}

// Shared by all tests here. The store is a member, so it exists before SetUp runs and is still
// there during TearDown.
class InitializerShortcutsTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore m_settings;
    // Goes up with each call of the change hook. Tests compare it with a count taken earlier, so
    // changes made during their preparation don't matter.
    int m_hookCalls = 0;

    void SetUp() override {
        setShortcutsDidChange([this] { ++m_hookCalls; });
        // Hands out the key code alone, without modifiers, and no value when the name has no
        // shortcut or an emptied one.
        setRecordedShortcutKeyCodeLookup([](const QString& name) -> std::optional<std::uint16_t> {
            const auto shortcut = KeyboardShortcutRegistry::shortcut(name);
            return shortcut ? std::optional<std::uint16_t>(shortcut->keyCode) : std::nullopt;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed;
        // otherwise a later change would call into a dead object.
        setShortcutsDidChange({});
        setRecordedShortcutKeyCodeLookup({});
    }
    // The order matters: the modifier is written first, since applying it moves the shortcuts to
    // whatever the setting holds at that moment.
    static void useModifier(KeyboardInitializerModifier modifier) {
        SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), modifier);
        IS::applyInitializerModifierToAll();
    }
};

// Pairs a value of the modifier setting with the key tap flag that recorded shortcuts carry for
// it.
struct ModifierCase {
    const char* label;
    KeyboardInitializerModifier modifier;
    quint64 flag;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class InitializerModifierSets : public InitializerShortcutsTest, public ::testing::WithParamInterface<ModifierCase> {};

// Each case starts under option and then switches, so the option case also shows that applying the
// same modifier again changes nothing.
TEST_P(InitializerModifierSets, every_untouched_shortcut_follows_the_modifier_and_overrides_and_emptied_ones_stay) {
    const quint64 m = GetParam().flag;
    useModifier(KeyboardInitializerModifier::option);
    // The user's own choices under option: option-Tab moved by the modifier, command-shift-W kept as an
    // override, cycling emptied.
    IS::recordInitializerShortcut(altTab, 48, Modifier::option, false);
    // Two modifiers together can't equal any single initializer modifier, so this entry remains an
    // override in all four cases.
    IS::recordInitializerShortcut(navigator, 13, Modifier::command | Modifier::shift, false);
    // The last argument is what empties the shortcut. A key code of 0 would not do as a signal,
    // because 0 is also the code of a real key.
    IS::recordInitializerShortcut(cycle, 0, 0, true);

    useModifier(GetParam().modifier);

    // Recorded with option while option was the initializer modifier, so it counts as an ordinary
    // shortcut: under control, {48, option} becomes {48, control}.
    EXPECT_EQ(recorded(altTab), (KeyboardShortcut{48, m}));
    EXPECT_EQ(recorded(toggle), (KeyboardShortcut{4, m})) << "never touched: default key on the modifier";
    EXPECT_FALSE(recorded(cycle)) << "emptied by the user, not refilled";
    // The stored but empty entry is what keeps the default key from being filled in again when the
    // modifier is applied.
    EXPECT_TRUE(IS::hasStoredEntry(Definition::cycleDockSet));
    EXPECT_FALSE(recorded(currentApp)) << "no default key";
    EXPECT_FALSE(IS::hasStoredEntry(Definition::currentAppAltTabWindowSwitcher));
    EXPECT_EQ(recorded(navigator), (KeyboardShortcut{13, Modifier::command | Modifier::shift}));
    EXPECT_EQ(overrides(), std::set<QString>{navigator});
    // At default are the two that sit on their default key with the current modifier, and the one
    // that has no default key and nothing recorded. The emptied cycle shortcut is not, as it has a
    // default key.
    for (const Definition definition : IS::allDefinitions())
        EXPECT_EQ(IS::isInitializerShortcutAtDefault(IS::name(definition), IS::defaultKeyCode(definition)),
                  definition == Definition::toggleDockHidden || definition == Definition::altTabWindowSwitcher ||
                      definition == Definition::currentAppAltTabWindowSwitcher)
            << IS::name(definition).toStdString();
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, InitializerModifierSets,
    ::testing::Values(ModifierCase{"option", KeyboardInitializerModifier::option, Modifier::option},
                      ModifierCase{"control", KeyboardInitializerModifier::control, Modifier::control},
                      ModifierCase{"command", KeyboardInitializerModifier::command, Modifier::command},
                      ModifierCase{"shift", KeyboardInitializerModifier::shift, Modifier::shift}),
    [](const auto& info) { return std::string(info.param.label); });

// An override is a difference from the current modifier, not a lasting mark. Command on Tab
// differs under option, equals the modifier once that is command, and from then on moves along
// with it to control.
TEST_F(InitializerShortcutsTest, an_override_ends_once_the_modifier_catches_up_with_it) {
    useModifier(KeyboardInitializerModifier::option);
    IS::recordInitializerShortcut(altTab, 48, Modifier::command, false);
    EXPECT_EQ(overrides(), std::set<QString>{altTab});
    useModifier(KeyboardInitializerModifier::command);
    EXPECT_TRUE(overrides().empty());
    EXPECT_EQ(recorded(altTab), (KeyboardShortcut{48, Modifier::command}));
    useModifier(KeyboardInitializerModifier::control);
    EXPECT_EQ(recorded(altTab), (KeyboardShortcut{48, Modifier::control})) << "an ordinary shortcut again";
}

TEST_F(InitializerShortcutsTest, recording_limits_the_modifiers_and_a_bare_key_takes_the_initializer_modifier) {
    // Written without applying it, so no shortcut is stored yet and the recording below has to
    // read the modifier from the setting itself.
    SettingsStore::write(SettingsKeys::keyboardInitializerModifier(), KeyboardInitializerModifier::control);
    IS::recordInitializerShortcut(toggle, 4, 0, false);
    EXPECT_EQ(recorded(toggle), (KeyboardShortcut{4, Modifier::control}));
    EXPECT_TRUE(overrides().empty());
    // Once both bits are masked out no modifier is left, so this is handled like the bare key
    // above and ends up on control.
    IS::recordInitializerShortcut(toggle, 4, Modifier::capsLock | Modifier::leftControl, false);
    EXPECT_EQ(recorded(toggle), (KeyboardShortcut{4, Modifier::control}))
        << "caps lock and side bits are not modifiers";

    // From here the hook may run twice: for the option-shift recording and for the clearing. The
    // equal recording in between must add nothing.
    const int before = m_hookCalls;
    IS::recordInitializerShortcut(toggle, 4, Modifier::control, false);
    EXPECT_EQ(m_hookCalls, before) << "an equal shortcut is not stored again";
    IS::recordInitializerShortcut(toggle, 4, Modifier::option | Modifier::shift, false);
    EXPECT_EQ(overrides(), std::set<QString>{toggle});
    IS::recordInitializerShortcut(toggle, 0, 0, true);
    EXPECT_FALSE(recorded(toggle));
    EXPECT_TRUE(overrides().empty()) << "clearing ends the override";
    EXPECT_EQ(m_hookCalls, before + 2);
}

TEST_F(InitializerShortcutsTest, reset_puts_the_default_back_without_writing_when_it_is_already_there) {
    useModifier(KeyboardInitializerModifier::option);
    // Differs from the default in both parts, key 31 instead of 35 and command instead of option,
    // so the reset has to restore the key and drop the override.
    IS::recordInitializerShortcut(cycle, 31, Modifier::command, false);
    ASSERT_FALSE(IS::isInitializerShortcutAtDefault(cycle, 35));
    IS::resetInitializerShortcut(cycle, 35);
    EXPECT_EQ(recorded(cycle), (KeyboardShortcut{35, Modifier::option}));
    EXPECT_TRUE(overrides().empty());
    // Counted after the first reset, so the second one is measured alone: it finds {35, option} in
    // place and must not call the hook.
    const int before = m_hookCalls;
    IS::resetInitializerShortcut(cycle, 35);
    EXPECT_EQ(m_hookCalls, before);

    // With no default key, the default state is an empty shortcut. Even one on the current
    // modifier is a departure from it, and a reset empties it.
    IS::recordInitializerShortcut(currentApp, 50, Modifier::option, false);
    EXPECT_FALSE(IS::isInitializerShortcutAtDefault(currentApp, std::nullopt));
    IS::resetInitializerShortcut(currentApp, std::nullopt);
    EXPECT_FALSE(recorded(currentApp));
    EXPECT_TRUE(IS::isInitializerShortcutAtDefault(currentApp, std::nullopt));
}

// The second check passes although no default has been stored, so the fallback comes from the
// definition and not from the registry.
TEST_F(InitializerShortcutsTest, key_code_is_the_recorded_key_else_the_default_else_zero) {
    EXPECT_EQ(IS::keyCode(Definition::currentAppAltTabWindowSwitcher), 0);
    EXPECT_EQ(IS::keyCode(Definition::previewNavigator), 13);
    IS::recordInitializerShortcut(navigator, 14, 0, false);
    EXPECT_EQ(IS::keyCode(Definition::previewNavigator), 14);
}

// The drawer has a disabled setting beside its recorded shortcut, and the two must agree:
// recording a key clears the setting, emptying the shortcut sets it.
TEST_F(InitializerShortcutsTest, drawer_shortcut_follows_its_switch) {
    KeyboardShortcutRegistry::setShortcut(drawer, KeyboardShortcut{2, Modifier::command});
    SettingsStore::write(SettingsKeys::controlPanelDrawerShortcutDisabled(), true);
    IS::ensureControlPanelDrawerShortcut();
    EXPECT_FALSE(recorded(drawer)) << "disabled empties even a recorded shortcut";
    EXPECT_FALSE(IS::isControlPanelDrawerShortcutAtDefault());

    IS::setControlPanelDrawerShortcut(2, Modifier::command, false);
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled()));
    EXPECT_EQ(recorded(drawer), (KeyboardShortcut{2, Modifier::command}));
    IS::ensureControlPanelDrawerShortcut();
    EXPECT_EQ(recorded(drawer), (KeyboardShortcut{2, Modifier::command})) << "a recorded shortcut stays";
    EXPECT_FALSE(IS::isControlPanelDrawerShortcutAtDefault());

    IS::resetControlPanelDrawerShortcut();
    EXPECT_TRUE(IS::isControlPanelDrawerShortcutAtDefault());
    EXPECT_EQ(recorded(drawer), (KeyboardShortcut{8, Modifier::option}));

    IS::setControlPanelDrawerShortcut(0, 0, true);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled()));
    EXPECT_FALSE(recorded(drawer));
    // While disabled, this call must leave the shortcut empty. Only after the setting is cleared
    // does the same call fill in the default again.
    IS::ensureControlPanelDrawerShortcut();
    SettingsStore::write(SettingsKeys::controlPanelDrawerShortcutDisabled(), false);
    IS::ensureControlPanelDrawerShortcut();
    EXPECT_EQ(recorded(drawer), (KeyboardShortcut{8, Modifier::option}));
}

// Confirming involves a registry entry without modifiers, a key code setting and a disabled
// setting. Setting a key updates all of them.
TEST_F(InitializerShortcutsTest, window_cycle_keys_are_stored_without_modifiers_and_clearing_disables_confirming) {
    IS::setWindowCycleConfirmKey(49, false);
    EXPECT_EQ(recorded(windowCycleConfirmKeyName()), (KeyboardShortcut{49, 0}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyCode()), 49);
    EXPECT_EQ(currentWindowCycleConfirmKeyCode(), 49);

    IS::setWindowCycleConfirmKey(0, true);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::windowCycleConfirmKeyDisabled()));
    EXPECT_EQ(currentWindowCycleConfirmKeyCode(), std::nullopt);
    // Goes straight to the registry, so the disabled setting stays on; the setter used next is
    // what clears it.
    KeyboardShortcutRegistry::setShortcut(windowCycleConfirmKeyName(), KeyboardShortcut{12, 0});
    EXPECT_EQ(currentWindowCycleConfirmKeyCode(), std::nullopt) << "disabled wins over a recorded key";
    IS::setWindowCycleConfirmKey(12, false);
    EXPECT_EQ(currentWindowCycleConfirmKeyCode(), 12);

    IS::setWindowCycleBackKey(46, false);
    EXPECT_EQ(currentWindowCycleBackKeyCode(), 46);
    IS::setWindowCycleBackKey(0, true);
    EXPECT_EQ(currentWindowCycleBackKeyCode(), std::nullopt);
}

// Where shortcuts nobody recorded must not take keys from the applications (x11).
class UnrecordedDefaultsOff : public InitializerShortcutsTest {
protected:
    // The base setup runs first, and the teardown goes the other way round. The switch has to
    // return to true, or tests that run later would find no defaults.
    void SetUp() override {
        InitializerShortcutsTest::SetUp();
        IS::setUnrecordedDefaults(false);
    }
    void TearDown() override {
        IS::setUnrecordedDefaults(true);
        InitializerShortcutsTest::TearDown();
    }
};

TEST_F(UnrecordedDefaultsOff, letters_and_drawer_store_nothing_reset_empties_them_and_stored_entries_stay) {
    // Stored before the modifier is applied, to stand for an entry that already exists when the
    // defaults are off.
    KeyboardShortcutRegistry::setShortcut(cycle, KeyboardShortcut{35, Modifier::option});
    IS::applyInitializerModifierToAll();
    IS::ensureControlPanelDrawerShortcut();

    EXPECT_EQ(recorded(altTab), (KeyboardShortcut{48, Modifier::option})) << "the switcher keeps Tab";
    EXPECT_FALSE(KeyboardShortcutRegistry::hasStoredEntry(navigator));
    EXPECT_FALSE(KeyboardShortcutRegistry::hasStoredEntry(toggle));
    EXPECT_FALSE(KeyboardShortcutRegistry::hasStoredEntry(drawer));
    EXPECT_EQ(recorded(cycle), (KeyboardShortcut{35, Modifier::option})) << "an entry already stored stays";
    // With these defaults off, an empty shortcut is the default state, which is why the resets
    // below empty the entries instead of filling in a key.
    EXPECT_TRUE(IS::isInitializerShortcutAtDefault(toggle, IS::defaultKeyCode(Definition::toggleDockHidden)));
    EXPECT_TRUE(IS::isControlPanelDrawerShortcutAtDefault());

    IS::resetInitializerShortcut(cycle, IS::defaultKeyCode(Definition::cycleDockSet));
    IS::resetControlPanelDrawerShortcut();
    EXPECT_FALSE(recorded(cycle));
    EXPECT_FALSE(recorded(drawer));
    // Emptied by a reset is not the same as disabled by the user: the setting must stay off here.
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::controlPanelDrawerShortcutDisabled()));

    IS::recordInitializerShortcut(toggle, 40, Modifier::control | Modifier::option, false);
    EXPECT_EQ(recorded(toggle), (KeyboardShortcut{40, Modifier::control | Modifier::option}));
    EXPECT_FALSE(IS::isInitializerShortcutAtDefault(toggle, IS::defaultKeyCode(Definition::toggleDockHidden)));
}

TEST_F(InitializerShortcutsTest, stored_names_include_emptied_entries) {
    IS::storeShortcut(IS::previewKeyboardActionShortcutName(3), 12, Modifier::shift, false);
    // Stored second but expected first in the list below, so the names don't come back in the
    // order of storing.
    IS::storeShortcut(QStringLiteral("hideActiveWindow"), 0, 0, true);
    EXPECT_EQ(IS::previewKeyboardActionShortcutName(3), QStringLiteral("previewKeyboardAction3"));
    EXPECT_EQ(KeyboardShortcutRegistry::storedNames(),
              (QStringList{QStringLiteral("hideActiveWindow"), QStringLiteral("previewKeyboardAction3")}));
    IS::declareShortcutNames();
    EXPECT_TRUE(KeyboardShortcutRegistry::storedNames().contains(drawer));
    // No modifier was written in this test, so option is what an untouched store gives.
    EXPECT_EQ(recorded(altTab), (KeyboardShortcut{48, Modifier::option}));
}

TEST_F(InitializerShortcutsTest, modifier_key_codes_and_older_modifier_values) {
    // A modifier has one key code for each side of the keyboard, so a set of two modifiers gives
    // four codes.
    EXPECT_EQ(IS::modifierKeyCodes(Modifier::option), (std::set<std::uint16_t>{58, 61}));
    EXPECT_EQ(IS::modifierKeyCodes(Modifier::command | Modifier::shift), (std::set<std::uint16_t>{54, 55, 56, 60}));
    EXPECT_TRUE(IS::modifierKeyCodes(Modifier::capsLock).empty());
    EXPECT_EQ(IS::carbonModifierFlags(Modifier::control), 0x1000u);
    // The Carbon bits add up as 0x800 for option, 0x200 for shift and 0x100 for command, which
    // makes 0xB00.
    EXPECT_EQ(IS::carbonModifierFlags(Modifier::option | Modifier::shift | Modifier::command), 0xB00u);
    EXPECT_EQ(KeyboardShortcut::fromCarbon(13, 0x1000 | 0x100),
              (KeyboardShortcut{13, Modifier::control | Modifier::command}));
    // A bit that belongs to none of the four modifiers is dropped, and the key code is kept.
    EXPECT_EQ(KeyboardShortcut::fromCarbon(13, 0x1), (KeyboardShortcut{13, 0}));
}

} // namespace
} // namespace quayline
