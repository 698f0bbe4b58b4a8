/*
 * Checks how stored settings and recorded shortcuts become the key bindings and key meanings that
 * are in force. The functions effectiveBindings and navigationCommand get literal arguments, while
 * Config::current is read through a temporary settings store that belongs to each fixture test.
 * Recorded shortcuts come from a shared lookup that a scoped object installs and clears, so that
 * object has to stay alive while the configuration is read.
 */
#include "model/PreviewKeyBindingKeys.h"
#include "model/WindowCycleKeyCodes.h"
#include "model/WindowPreviewKeyboardConfig.h"

#include "settings/store/ClickKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <map>

namespace quayline {
namespace {

using Binding = PreviewKeyboardActionBinding;
using Command = PreviewNavigationCommand;
using Config = WindowPreviewKeyboardConfig;
// macOS virtual key codes. The bare numbers 12, 46 and 3 used further down are the Q, M and F
// keys.
constexpr std::uint16_t escape = 53, left = 123, right = 124, down = 125, up = 126, returnKey = 36;

// Recorded shortcuts for the duration of a test.
class RecordedShortcuts {
public:
    // The lookup keeps its own copy of the map. A name that is not in the map gives no value,
    // which reads as "not recorded".
    explicit RecordedShortcuts(std::map<QString, std::uint16_t> keyCodes) {
        setRecordedShortcutKeyCodeLookup([keyCodes](const QString& name) -> std::optional<std::uint16_t> {
            const auto found = keyCodes.find(name);
            if (found == keyCodes.end()) return std::nullopt;
            return found->second;
        });
    }
    // An empty function clears the lookup and does not bring back an earlier one. With two of
    // these objects alive at once, the first to go would also end the recording of the other.
    ~RecordedShortcuts() { setRecordedShortcutKeyCodeLookup({}); }
};

// One row: the bindings put in, the confirm and back keys, and the ids that must remain. A key
// given as nullopt does not exist and therefore reserves nothing.
struct EffectiveCase {
    std::string name;
    std::vector<Binding> bindings;
    std::optional<std::uint16_t> confirm;
    std::optional<std::uint16_t> back;
    std::vector<std::int64_t> keptIds;
};

class EffectiveBindingsTest : public testing::TestWithParam<EffectiveCase> {};

TEST_P(EffectiveBindingsTest, keeps_only_the_bindings_in_force) {
    const auto& c = GetParam();
    std::vector<std::int64_t> ids;
    for (const Binding& binding : Config::effectiveBindings(c.bindings, c.confirm, c.back)) {
        EXPECT_TRUE(binding.isEnabled);
        ids.push_back(binding.id);
    }
    // Compared as a vector, so the surviving bindings must also keep their input order.
    EXPECT_EQ(ids, c.keptIds);
}

// Every binding made here is enabled and has the same action, so the rows can differ only in id
// and key.
Binding on(std::int64_t id, std::uint16_t key) {
    return {id, PreviewAction::close, key, true};
}

// In first_binding_of_a_key_wins, ids 0 and 1 share key 12: id 0 claims it, id 1 is dropped and id
// 2 on key 3 stays, giving {0, 2}. In disabled_never_in_force the disabled id 0 claims nothing, so
// id 1 still gets key 12. The first field becomes part of the test name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bindings, EffectiveBindingsTest,
    testing::Values(
        EffectiveCase{"confirm_key_is_reserved", {on(0, returnKey), on(1, 46)}, returnKey, std::nullopt, {1}},
        EffectiveCase{"escape_and_arrows_always_reserved",
                      {on(0, escape), on(1, left), on(2, right), on(3, up), on(4, down), on(5, 12)},
                      std::nullopt,
                      std::nullopt,
                      {5}},
        EffectiveCase{"back_key_is_reserved", {on(0, 12), on(1, 46)}, std::nullopt, 46, {0}},
        EffectiveCase{"first_binding_of_a_key_wins", {on(0, 12), on(1, 12), on(2, 3)}, returnKey, std::nullopt, {0, 2}},
        EffectiveCase{
            "disabled_never_in_force", {{0, PreviewAction::close, 12, false}, on(1, 12)}, returnKey, std::nullopt, {1}},
        EffectiveCase{"at_most_three", {on(0, 1), on(1, 2), on(2, 3), on(3, 4)}, returnKey, std::nullopt, {0, 1, 2}}),
    [](const testing::TestParamInfo<EffectiveCase>& info) { return info.param.name; });

TEST(WindowPreviewKeyboardConfigTest, classifies_keys_arrows_first_then_back_confirm_and_escape) {
    EXPECT_EQ(Config::navigationCommand(left, std::nullopt, std::nullopt), Command::previous);
    EXPECT_EQ(Config::navigationCommand(right, std::nullopt, std::nullopt), Command::next);
    EXPECT_EQ(Config::navigationCommand(up, std::nullopt, std::nullopt), Command::up);
    EXPECT_EQ(Config::navigationCommand(down, std::nullopt, std::nullopt), Command::down);
    EXPECT_EQ(Config::navigationCommand(returnKey, returnKey, std::nullopt), Command::confirm);
    EXPECT_EQ(Config::navigationCommand(returnKey, std::nullopt, std::nullopt), Command::other);
    EXPECT_EQ(Config::navigationCommand(escape, returnKey, std::nullopt), Command::dismiss);
    // The back key is looked at before Escape, so an Escape key set as the back key steps to the
    // previous window instead of dismissing.
    EXPECT_EQ(Config::navigationCommand(escape, returnKey, escape), Command::previous);
    // An arrow keeps its meaning even when it is also the confirm key.
    EXPECT_EQ(Config::navigationCommand(up, up, std::nullopt), Command::up);
    EXPECT_EQ(Config::navigationCommand(12, returnKey, 12), Command::previous);
    // With one key in both roles, back wins over confirm.
    EXPECT_EQ(Config::navigationCommand(12, 12, 12), Command::previous);
}

class KeyboardConfigSettingsTest : public testing::Test {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_F(KeyboardConfigSettingsTest, fresh_installation_gives_the_built_in_bindings_and_return_as_confirm_key) {
    const Config dock = Config::current(PreviewContext::dockPreview);
    EXPECT_TRUE(dock.shortcutsEnabled);
    EXPECT_FALSE(dock.previewsEnabled);
    EXPECT_EQ(dock.activationMode, WindowCycleActivationMode::onKeyRelease);
    EXPECT_EQ(dock.confirmKeyCode, returnKey);
    EXPECT_EQ(dock.backKeyCode, std::nullopt);
    EXPECT_EQ(dock.actionBindings, Binding::defaultBindings());
}

TEST_F(KeyboardConfigSettingsTest, each_surface_reads_its_own_switch) {
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    // Only the Alt-Tab switch is on at this point. The other two surfaces must stay false, which
    // would fail if they shared a switch.
    EXPECT_FALSE(Config::current(PreviewContext::dockPreview).previewsEnabled);
    EXPECT_TRUE(Config::current(PreviewContext::altTabWindowSwitcher).previewsEnabled);
    EXPECT_FALSE(Config::current(PreviewContext::reride).previewsEnabled);
    SettingsStore::write(SettingsKeys::enableReride(), true);
    SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), false);
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode::onConfirmation);
    const Config reride = Config::current(PreviewContext::reride);
    EXPECT_TRUE(reride.previewsEnabled);
    EXPECT_FALSE(reride.shortcutsEnabled);
    EXPECT_EQ(reride.activationMode, WindowCycleActivationMode::onConfirmation);
    EXPECT_TRUE(Config::current(PreviewContext::dockPreview).previewsEnabled);
}

// The stored ids 2 and 0 come first and the missing default, id 1, follows them. Id 0 is disabled
// and drops out, which leaves {2, 1}.
TEST_F(KeyboardConfigSettingsTest, stored_bindings_are_merged_but_not_written_back) {
    const std::vector<Binding> stored{{2, PreviewAction::fullscreen, 3, true}, {0, PreviewAction::quit, 12, false}};
    SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(), stored);
    const Config config = Config::current(PreviewContext::altTabWindowSwitcher);
    EXPECT_EQ(config.actionBindings,
              (std::vector<Binding>{{2, PreviewAction::fullscreen, 3, true}, {1, PreviewAction::minimize, 46, true}}));
    // Reading the raw setting again shows that merging and filtering change only the returned
    // configuration.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::previewKeyboardActionBindings()), stored);
}

TEST_F(KeyboardConfigSettingsTest, confirm_and_back_keys_follow_the_recorded_shortcuts_and_the_switch) {
    SettingsStore::write(SettingsKeys::windowCycleConfirmKeyCode(), 49);
    EXPECT_EQ(currentWindowCycleConfirmKeyCode(), 49);
    {
        // The recorded key 12 takes precedence over the stored confirm key 49. The braces end the
        // recording before the last check.
        const RecordedShortcuts recorded({{windowCycleConfirmKeyName(), 12}, {windowCycleBackKeyName(), 46}});
        const Config config = Config::current(PreviewContext::dockPreview);
        EXPECT_EQ(config.confirmKeyCode, 12);
        EXPECT_EQ(config.backKeyCode, 46);
        // Q and M are taken by the confirm and back keys, so only F stays in force.
        EXPECT_EQ(config.actionBindings, (std::vector<Binding>{{2, PreviewAction::fullscreen, 3, true}}));
        // The switch beats the recording too: key 12 is still recorded, yet there is no confirm
        // key.
        SettingsStore::write(SettingsKeys::windowCycleConfirmKeyDisabled(), true);
        EXPECT_EQ(Config::current(PreviewContext::dockPreview).confirmKeyCode, std::nullopt);
    }
    // The recording is gone and no back key was stored, so there is no value to fall back on.
    EXPECT_EQ(currentWindowCycleBackKeyCode(), std::nullopt);
}

TEST_F(KeyboardConfigSettingsTest, recorder_refuses_return_enter_delete_and_tab_besides_the_reserved_keys) {
    SettingsStore::write(SettingsKeys::windowCycleConfirmKeyCode(), 49);
    // The set contains 49 because it is the current confirm key, and 36 although Return no longer
    // confirms.
    const std::set<std::uint16_t> refused = Binding::reservedKeyCodes();
    EXPECT_EQ(refused, (std::set<std::uint16_t>{36, 48, 49, 51, 53, 76, 123, 124, 125, 126}));
    // The configuration itself lets Return through once it is not the confirm key.
    EXPECT_EQ(Config::effectiveBindings({on(0, returnKey)}, 49, std::nullopt).size(), 1u);

    // A recorded back key joins the refused keys as soon as the lookup is installed.
    const RecordedShortcuts recorded({{windowCycleBackKeyName(), 7}});
    EXPECT_TRUE(Binding::reservedKeyCodes().contains(7));
}

} // namespace
} // namespace quayline
