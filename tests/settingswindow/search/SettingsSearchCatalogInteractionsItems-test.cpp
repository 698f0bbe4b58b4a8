/*
 * Checks the interactions block of the settings search catalogue at three levels: the block as a
 * whole, single rows compared field by field, and rows found by running a search engine over the
 * block. The tests keep no state between them, so each can run alone. Row order is part of what is
 * checked: the exact-row, section and feature-name tests pick rows by place, so adding or moving a
 * row in the catalogue shifts the positions expected here.
 */
#include "settings/store/SwitcherFeatureNames.h"
#include "settingswindow/search/SettingsSearchCatalog.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

namespace quayline {
namespace {

// Indexing this list directly is 0-based, while the tables below count from 1: rows()[31] is the
// row at position 32.
const SettingsSearchCatalog::Items& rows() {
    return SettingsSearchCatalog::interactionsItems();
}

TEST(SettingsSearchCatalogInteractionsItems,
     holds_48_unique_rows_over_the_interactions_shortcuts_and_appearance_pages) {
    ASSERT_EQ(rows().size(), 48u);
    // Repeated ids collapse in the set, so its size matches the row count only when no id occurs
    // twice.
    QSet<QString> ids;
    std::map<qint64, int> perTab;
    int interactions = 0, appearance = 0, folders = 0;
    for (const auto& row : rows()) {
        ids.insert(row.id);
        ++perTab[row.tab];
        // Each startsWith result adds 0 or 1. The expected tallies 43 + 4 + 1 make 48, which
        // together with the row count leaves no room for an id with a fourth prefix.
        interactions += row.id.startsWith(QLatin1String("interactions."));
        appearance += row.id.startsWith(QLatin1String("appearance."));
        folders += row.id.startsWith(QLatin1String("folders."));
        EXPECT_FALSE(row.title.isEmpty()) << row.id.toStdString();
        EXPECT_FALSE(row.description.isEmpty()) << row.id.toStdString();
        EXPECT_FALSE(row.keywords.isEmpty()) << row.id.toStdString();
        // The section is optional, so has_value() must come first: it keeps the dereference from
        // running on an empty one.
        EXPECT_TRUE(row.section.has_value() && !row.section->isEmpty()) << row.id.toStdString();
    }
    EXPECT_EQ(ids.size(), 48);
    // The whole map is compared, so a row on a page other than 5, 7 or 8 adds a key and fails.
    // Moving one row between pages changes two counts while the sum, 5 + 27 + 16 = 48, stays the
    // same.
    EXPECT_EQ(perTab, (std::map<qint64, int>{{5, 5}, {7, 27}, {8, 16}}));
    EXPECT_EQ(interactions, 43);
    EXPECT_EQ(appearance, 4);
    EXPECT_EQ(folders, 1);
}

TEST(SettingsSearchCatalogInteractionsItems, keywords_are_lower_case_but_for_the_name_of_the_altgr_key) {
    for (const auto& row : rows())
        for (const QString& keyword : row.keywords)
            if (keyword != QLatin1String("AltGr")) {
                EXPECT_EQ(keyword, keyword.toLower()) << row.id.toStdString();
            }
    // Index 38 is position 39. This keeps the exemption above in use: were the key respelled
    // "altgr", the loop would still pass and only this line would fail.
    EXPECT_TRUE(rows()[38].keywords.contains(QLatin1String("AltGr")));
}

TEST(SettingsSearchCatalogInteractionsItems, the_switcher_shortcut_rows_are_titled_with_the_shared_feature_names) {
    EXPECT_EQ(rows()[31].id, QLatin1String("interactions.altTabWindowSwitcherShortcut"));
    // The title is compared with the shared function's result, not a literal, so renaming the
    // feature needs no change here, but a row with its own copy of the name fails.
    EXPECT_EQ(rows()[31].title, allWindowSwitcherFeatureName());
    EXPECT_EQ(rows()[32].id, QLatin1String("interactions.currentAppAltTabWindowSwitcherShortcut"));
    EXPECT_EQ(rows()[32].title, currentAppSwitcherFeatureName());
}

// One expected row. The text fields hold UTF-8 bytes and are decoded when compared; name serves
// only as the test case's suffix.
struct ExactRow {
    const char* name;
    std::size_t position; // 1-based, as the rows are counted on the page
    const char* id;
    const char* title;
    const char* description;
    QStringList keywords;
    qint64 tab;
    const char* section;
};

class SettingsSearchCatalogInteractionsRow : public testing::TestWithParam<ExactRow> {};

TEST_P(SettingsSearchCatalogInteractionsRow, reads_as_its_page_expects) {
    const ExactRow& expected = GetParam();
    // Converts the 1-based position to an index, so position 1 reads element 0. A position of 0
    // would wrap to the largest std::size_t.
    const auto& row = rows().at(expected.position - 1);
    EXPECT_EQ(row.id, QLatin1String(expected.id));
    // Titles and descriptions may hold accented letters such as the é in "App Exposé". Read as
    // Latin-1, its two UTF-8 bytes would become two characters and the comparison would fail; ids
    // are plain ASCII, so Latin-1 suffices for them.
    EXPECT_EQ(row.title, QString::fromUtf8(expected.title));
    EXPECT_EQ(row.description, QString::fromUtf8(expected.description));
    EXPECT_EQ(row.keywords, expected.keywords);
    EXPECT_EQ(row.tab, expected.tab);
    // Comparing an optional with a plain string is also a presence check, since an empty optional
    // never equals a value.
    EXPECT_EQ(row.section, QString::fromUtf8(expected.section));
    EXPECT_FALSE(row.icon.has_value());
    EXPECT_EQ(row.priority, 0);
}

// Samples the first and last rows plus rows whose page, section or spelling differs from their
// neighbours'. The last argument turns name into the case's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsSearchCatalogInteractionsRow,
    testing::Values(
        ExactRow{"First",
                 1,
                 "interactions.clickActiveApp",
                 "Click Active App",
                 "What happens when you click a focused app's dock icon",
                 {"click", "show", "hide", "minimize", "cycle", "nothing", "off", "disable"},
                 7,
                 "Click Behavior"},
        ExactRow{"DropWithAccentedKeywords",
                 20,
                 "interactions.externalDropBehavior",
                 "Dropping Files on the Dock",
                 "Choose whether dragging a file onto the dock opens the file tray, opens it with an app, spring-loads "
                 "App Exposé for the app, or pins it to the dock",
                 {"drag", "drop", "file", "open with", "app", "file tray", "pin", "add to dock", "native dock",
                  "inject", "expose", "exposé", "app exposé"},
                 7,
                 "Gestures"},
        ExactRow{"FolderRowOnAppearancePage",
                 23,
                 "folders.clickShowsContents",
                 "Click Opens Folder Contents",
                 "Click a pinned folder to browse it in a panel instead of opening it in Finder",
                 {"folder", "click", "contents", "browse", "panel", "finder", "open", "fan out"},
                 5,
                 "Folders"},
        ExactRow{"ToggleDockHidden",
                 43,
                 "interactions.toggleDockHidden",
                 "Toggle Dock Hidden",
                 "Manually hide or show Quayline Pro on all screens",
                 {"hide", "hidden", "fullscreen", "auto-hide", "shortcut", "keyboard shortcut"},
                 8,
                 "Dock Controls"},
        ExactRow{"WindowActionsOnShortcutsPage",
                 44,
                 "interactions.hideActiveWindow",
                 "Hide Active Window",
                 "Shortcut that hides only the focused window of the active app",
                 {"hide", "window", "command h", "cmd h", "minimize", "shortcut", "keybind", "hotkey"},
                 8,
                 "Window Actions"},
        ExactRow{"Last",
                 48,
                 "interactions.panelDismissDelay",
                 "Panel Hide Delay",
                 "How long a preview or menu panel waits after the pointer leaves it before closing",
                 {"dismiss", "hide", "delay", "preview", "panel", "menu", "instant", "close"},
                 7,
                 "Gestures"}),
    [](const testing::TestParamInfo<ExactRow>& info) { return std::string(info.param.name); });

// Sections come per row: the same heading returns in a second run further down the block.
TEST(SettingsSearchCatalogInteractionsItems, sections_follow_each_row_across_separate_runs) {
    // A missing section becomes an empty string, which matches none of the headings below, so it
    // shows as a failed comparison instead of an exception.
    const auto sectionAt = [](std::size_t position) { return rows().at(position - 1).section.value_or(QString()); };
    // Positions 13 and 20 belong to an earlier run than 46 and 48; the rows from 40 to 45 that are
    // checked here carry other headings.
    for (std::size_t position : {13, 20, 46, 48})
        EXPECT_EQ(sectionAt(position), QLatin1String("Gestures")) << position;
    // The Window Switching rows at 34 and 37 split this heading, so a section applied to the whole
    // span from 30 to 39 would fail.
    for (std::size_t position : {30, 31, 38, 39})
        EXPECT_EQ(sectionAt(position), QLatin1String("Keyboard Shortcuts")) << position;
    for (std::size_t position : {40, 42, 45})
        EXPECT_EQ(sectionAt(position), QLatin1String("Dock Controls")) << position;
    for (std::size_t position : {34, 37})
        EXPECT_EQ(sectionAt(position), QLatin1String("Window Switching")) << position;
    EXPECT_EQ(sectionAt(9), QLatin1String("Window Actions"));
    EXPECT_EQ(sectionAt(12), QLatin1String("Window Actions"));
}

// A search text and the complete set of row ids it must return. A set is used because the order of
// results is not under test.
struct KeywordQuery {
    const char* name;
    const char* query;
    QSet<QString> ids;
};

class SettingsSearchCatalogInteractionsQuery : public testing::TestWithParam<KeywordQuery> {};

// Words users type that the rows' titles and descriptions do not hold.
TEST_P(SettingsSearchCatalogInteractionsQuery, finds_rows_through_their_keywords) {
    // Only this block is searched, and no availability filter is passed, so rows from other blocks
    // cannot appear in the expected sets.
    tunewell::SettingsSearchEngine engine(rows());
    engine.setQuery(QString::fromUtf8(GetParam().query));
    engine.update();
    QSet<QString> found;
    for (const auto& result : engine.results())
        found.insert(result.item.id);
    // Equality works both ways: a missing row fails, and so does an extra one. Giving another row
    // the keyword "hotkey" therefore means extending the first case below.
    EXPECT_EQ(found, GetParam().ids);
}

// The two Exposé cases expect the same single row, whose keywords list both "expose" and "exposé".
INSTANTIATE_TEST_SUITE_P(
    Queries, SettingsSearchCatalogInteractionsQuery,
    testing::Values(KeywordQuery{"Hotkey",
                                 "hotkey",
                                 {"interactions.showCommandShortcuts", "interactions.keyboardShortcuts",
                                  "interactions.shortcutConflicts", "interactions.altTabWindowSwitcherShortcut",
                                  "interactions.currentAppAltTabWindowSwitcherShortcut",
                                  "interactions.directProfileShortcuts", "interactions.openControlPanelDrawer",
                                  "interactions.hideActiveWindow"}},
                    KeywordQuery{"ExposeWithoutAccent", "expose", {"interactions.externalDropBehavior"}},
                    KeywordQuery{"ExposeWithAccent", "exposé", {"interactions.externalDropBehavior"}}),
    [](const testing::TestParamInfo<KeywordQuery>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
