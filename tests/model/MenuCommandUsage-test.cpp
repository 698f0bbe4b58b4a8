/*
 * Checks the per-app record of menu command runs and the list of pinned commands, both kept in the
 * settings store. The tests change the records through the static MenuCommandUsage calls, then
 * read them back through those calls, through typed settings reads, or as raw values in the
 * temporary store's domain. Fixture setup gives every test a new store member.
 */
#include "model/MenuCommandKeys.h"
#include "model/MenuCommandUsage.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

const QString editor = QStringLiteral("org.example.editor");

class MenuCommandUsageTest : public testing::Test {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_F(MenuCommandUsageTest, counts_runs_per_title_and_menu_and_lists_them_by_falling_count) {
    // Arguments run app, title, menu, whereas togglePin below takes title, menu, app. All are
    // strings, so a swapped order would still compile.
    MenuCommandUsage::recordCommandRun(editor, QStringLiteral("Save"), QStringLiteral("File"));
    MenuCommandUsage::recordCommandRun(editor, QStringLiteral("Copy"), QStringLiteral("Edit"));
    // The same title under another menu is a separate command with its own count.
    MenuCommandUsage::recordCommandRun(editor, QStringLiteral("Save"), QStringLiteral("Other"));
    MenuCommandUsage::recordCommandRun(editor, QStringLiteral("Copy"), QStringLiteral("Edit"));

    // Stored entries stay in the order of their first run: Copy reaches 2 but keeps second place.
    // Sorting happens on reading.
    const auto stored = SettingsStore::read(SettingsKeys::menuBarCommandUsage());
    const std::vector<CommandUsageEntry> expectedStored{{QStringLiteral("Save"), QStringLiteral("File"), 1},
                                                        {QStringLiteral("Copy"), QStringLiteral("Edit"), 2},
                                                        {QStringLiteral("Save"), QStringLiteral("Other"), 1}};
    EXPECT_EQ(stored.at(editor), expectedStored);

    // Copy leads with 2 runs; the two Save entries tie at 1, and the one recorded first takes the
    // last place.
    const std::vector<CommandUsageEntry> topTwo{{QStringLiteral("Copy"), QStringLiteral("Edit"), 2},
                                                {QStringLiteral("Save"), QStringLiteral("File"), 1}};
    EXPECT_EQ(MenuCommandUsage::recentCommands(editor, 2), topTwo);
    EXPECT_TRUE(MenuCommandUsage::recentCommands(QStringLiteral("org.example.none"), 5).empty());
}

TEST_F(MenuCommandUsageTest, toggling_a_pin_appends_or_removes_it_and_drops_an_empty_app) {
    MenuCommandUsage::togglePin(QStringLiteral("Save"), QStringLiteral("File"), editor);
    MenuCommandUsage::togglePin(QStringLiteral("Find"), QStringLiteral("Edit"), editor);
    EXPECT_EQ(MenuCommandUsage::pinnedCommands(editor),
              (std::vector<PinnedCommandEntry>{{QStringLiteral("Save"), QStringLiteral("File")},
                                               {QStringLiteral("Find"), QStringLiteral("Edit")}}));

    // A second toggle with the same title, menu and app removes the pin. After the last one the
    // app's own entry goes too, so the map is empty instead of holding an empty list.
    MenuCommandUsage::togglePin(QStringLiteral("Save"), QStringLiteral("File"), editor);
    MenuCommandUsage::togglePin(QStringLiteral("Find"), QStringLiteral("Edit"), editor);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::menuBarPinnedCommands()).empty());

    // Clearing the key first lets the absent value below prove that a toggle with an empty app
    // identifier writes nothing.
    SettingsStore::remove(SettingsKeys::menuBarPinnedCommands());
    MenuCommandUsage::togglePin(QStringLiteral("Save"), QStringLiteral("File"), QString());
    EXPECT_FALSE(m_store.domain().persistentValue(SettingsKeys::menuBarPinnedCommands().name()));
}

TEST_F(MenuCommandUsageTest, stored_form_is_a_dictionary_of_json_texts) {
    MenuCommandUsage::recordCommandRun(editor, QStringLiteral("Save"), QStringLiteral("File"));
    const auto stored = m_store.domain().persistentValue(SettingsKeys::menuBarCommandUsage().name());
    ASSERT_TRUE(stored && stored->dictionary());
    const auto& entries = *stored->dictionary()->at(editor).array();
    ASSERT_EQ(entries.size(), 1u);
    // Keys come out sorted, unlike the title, menu, count order of the entry's fields.
    EXPECT_EQ(entries[0].toString(), QStringLiteral(R"({"count":1,"menuTitle":"File","title":"Save"})"));
}

} // namespace
} // namespace quayline
