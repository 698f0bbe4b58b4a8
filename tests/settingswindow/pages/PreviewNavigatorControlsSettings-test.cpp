/*
 * Tests the editor for the preview's keyboard actions: which rows it shows, which keys it refuses,
 * and how it copies each key into the shortcut registry. An edit goes from a row into the
 * settings, whose observers run on the next turn of the event loop, so the tests call settle()
 * before they look at the result. shown() has to come before row(), since it creates the editor
 * the rows belong to.
 */
#include "settingswindow/pages/PreviewNavigatorControlsSettings.h"

#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/PreviewKeyBindingKeys.h"
#include "model/WindowCycleKeyCodes.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsToggle.h"

#include <QComboBox>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Settings changes reach their observers on the next turn of the event loop.
void settle() {
    QCoreApplication::processEvents();
}

using Binding = PreviewKeyboardActionBinding;

// Keeps the order of the stored list, which the sorting test depends on.
std::vector<std::int64_t> storedIds() {
    std::vector<std::int64_t> ids;
    for (const Binding& binding : SettingsStore::read(SettingsKeys::previewKeyboardActionBindings()))
        ids.push_back(binding.id);
    return ids;
}

class PreviewNavigatorControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resolves a name through the registry and passes on only the key code. A name with
        // nothing recorded gives no code.
        setRecordedShortcutKeyCodeLookup([](const QString& name) -> std::optional<std::uint16_t> {
            const auto shortcut = KeyboardShortcutRegistry::shortcut(name);
            return shortcut ? std::optional<std::uint16_t>(shortcut->keyCode) : std::nullopt;
        });
    }
    void TearDown() override { setRecordedShortcutKeyCodeLookup({}); }
    // Calling this again destroys the previous editor, and references to its rows with it.
    PreviewNavigatorControlsSettings& shown() {
        editor = std::make_unique<PreviewNavigatorControlsSettings>(&desktop.platform().keyTap());
        editor->show();
        return *editor;
    }
    // Takes a position in the list, not a binding id. The two differ once the stored order does.
    PreviewNavigatorControlsSettings::PreviewKeyboardActionBindingRow& row(int index) { return *editor->rows()[index]; }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Declared last so that it is destroyed first, while the desktop whose key tap it points to
    // still exists.
    std::unique_ptr<PreviewNavigatorControlsSettings> editor;
};

TEST_F(PreviewNavigatorControlsTest,
       with_nothing_stored_the_defaults_show_nothing_is_written_and_the_keys_are_mirrored) {
    shown();
    ASSERT_EQ(editor->rows().size(), 3u);
    EXPECT_EQ(row(0).binding(), (Binding{0, PreviewAction::close, 12, true}));
    EXPECT_EQ(row(1).binding(), (Binding{1, PreviewAction::minimize, 46, true}));
    EXPECT_EQ(row(2).binding(), (Binding{2, PreviewAction::fullscreen, 3, true}));
    // Asks for the key itself in the persistent data, so defaults that were written out would be
    // caught even though their value is right.
    EXPECT_FALSE(store.domain().persistentSnapshot().contains(SettingsKeys::previewKeyboardActionBindings().name()));
    for (const auto& [id, key] : std::vector<std::pair<int, std::uint16_t>>{{0, 12}, {1, 46}, {2, 3}})
        EXPECT_EQ(KeyboardShortcutRegistry::shortcut(InitializerShortcuts::previewKeyboardActionShortcutName(id)),
                  (KeyboardShortcut{key, 0}));
}

TEST_F(PreviewNavigatorControlsTest, showing_drops_unknown_ids_and_appends_missing_defaults_and_editing_sorts_by_id) {
    // Id 7 is unknown and goes, id 1 is missing and is appended, and the rest keep their places:
    // 2, 7, 0 becomes 2, 0, 1.
    SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(),
                         std::vector<Binding>{{2, PreviewAction::close, 7, true},
                                              {7, PreviewAction::quit, 9, true},
                                              {0, PreviewAction::minimize, 12, true}});
    shown();
    EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{2, 0, 1}));
    // Position 1 holds id 0 here. Only the action is edited, so the new order 0, 1, 2 comes from
    // the sorting done on an edit.
    Binding edited = row(1).binding();
    edited.action = PreviewAction::hide;
    row(1).setBinding(edited);
    settle();
    EXPECT_EQ(storedIds(), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(PreviewNavigatorControlsTest, two_enabled_rows_on_one_key_both_conflict_until_one_is_switched_off) {
    shown();
    Binding second = row(1).binding();
    // 12 is the default key of row 0.
    second.keyCode = 12;
    row(1).setBinding(second);
    settle();
    EXPECT_TRUE(row(0).showsConflict());
    EXPECT_TRUE(row(1).showsConflict());
    // isVisibleTo() looks no further up than the row, so the state of the windows above it does
    // not matter.
    EXPECT_TRUE(row(0).conflictBadge().isVisibleTo(&row(0)));
    EXPECT_EQ(row(0).conflictBadge().title(), QStringLiteral("Conflict"));

    row(1).enabledSwitch().click();
    settle();
    EXPECT_FALSE(row(1).binding().isEnabled);
    EXPECT_FALSE(row(0).showsConflict());
    EXPECT_FALSE(row(1).showsConflict()) << "a disabled row shows no badge even on a colliding key";
    // Row 0 uses key 12 itself and so does the disabled row 1. Neither counts as a conflict.
    EXPECT_FALSE(row(0).keyConflicts(12)) << "the key of a disabled row may be taken";
}

TEST_F(PreviewNavigatorControlsTest, navigation_keys_are_refused_and_the_vertical_arrows_are_free) {
    // Makes 50 a taken key by recording it. 46 is refused below because it is the default key of
    // row 1.
    KeyboardShortcutRegistry::setShortcut(windowCycleBackKeyName(), KeyboardShortcut{50, 0});
    shown();
    for (const std::uint16_t code : {53, 123, 124, 36, 50, 46})
        EXPECT_TRUE(row(0).keyConflicts(code)) << code;
    EXPECT_FALSE(row(0).keyConflicts(126));
    EXPECT_FALSE(row(0).keyConflicts(125));
}

TEST_F(PreviewNavigatorControlsTest, another_action_changes_only_the_action) {
    shown();
    QComboBox& picker = row(0).actionPicker();
    ASSERT_EQ(picker.count(), 24);
    const int index = picker.findData(int(PreviewAction::quit));
    picker.setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which QComboBox sends only for a choice by the
    // user, so the test sends it by hand.
    Q_EMIT picker.activated(index);
    settle();
    // Key 12 and the enabled state stay as they were while close becomes quit.
    EXPECT_EQ(row(0).binding(), (Binding{0, PreviewAction::quit, 12, true}));
    EXPECT_EQ(KeyboardShortcutRegistry::shortcut(InitializerShortcuts::previewKeyboardActionShortcutName(0)),
              (KeyboardShortcut{12, 0}));
}

} // namespace
} // namespace quayline
