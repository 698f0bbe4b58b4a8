/*
 * Checks the previews block of the settings search catalogue, from its totals down to sampled rows
 * compared field by field. Much of the block follows a pattern, and the tests verify it by rule:
 * window action rows are recomputed from WindowAction, and the Reride appearance rows are matched
 * to the switcher rows they derive from. Those rules rest on fixed position ranges (73 to 96, 132
 * to 139, 141 to 160), so a row inserted earlier in the block moves the boundaries used here.
 */
#include "model/WindowAction.h"
#include "settings/store/SwitcherFeatureNames.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/search/SettingsSearchCatalogPreviewRows.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

namespace quayline {
namespace {

const SettingsSearchCatalog::Items& rows() {
    return SettingsSearchCatalog::previewItems();
}

// Takes the 1-based position used throughout these tests: rowAt(1) is element 0 and rowAt(160) the
// last. Position 0 is not valid, as the subtraction would wrap around.
const tunewell::SettingsSearchItem& rowAt(std::size_t position) {
    return rows().at(position - 1);
}

// These two page numbers also appear as literal keys in the per-page tally below, with 48 and 28
// rows, and in the tab field of the exact rows; they have to change together.
constexpr qint64 windowSwitcherTab = 10;
constexpr qint64 rerideTab = 15;

TEST(SettingsSearchCatalogPreviewItems, holds_160_unique_rows_spread_over_six_pages) {
    ASSERT_EQ(rows().size(), 160u);
    QSet<QString> ids;
    std::map<qint64, int> perTab;
    for (const auto& row : rows()) {
        ids.insert(row.id);
        ++perTab[row.tab];
        EXPECT_FALSE(row.title.isEmpty()) << row.id.toStdString();
        EXPECT_FALSE(row.description.isEmpty()) << row.id.toStdString();
        EXPECT_FALSE(row.keywords.isEmpty()) << row.id.toStdString();
        // Presence is tested before the dereference, so a row without a section is reported as a
        // failure and not read through an empty optional.
        EXPECT_TRUE(row.section.has_value() && !row.section->isEmpty()) << row.id.toStdString();
    }
    EXPECT_EQ(ids.size(), 160);
    // The counts add up to the block: 67 + 7 + 2 + 48 + 8 + 28 = 160. A row on a seventh page
    // would add a key and break the equality.
    EXPECT_EQ(perTab, (std::map<qint64, int>{{6, 67}, {7, 7}, {8, 2}, {10, 48}, {11, 8}, {15, 28}}));
}

TEST(SettingsSearchCatalogPreviewItems, ids_stay_unique_across_the_whole_catalog) {
    QSet<QString> ids;
    for (const auto& row : SettingsSearchCatalog::items()) {
        // Looks the id up before inserting it, so the failure names the row that repeats an id
        // already seen. Comparing sizes, as the test above does, would only tell that some id
        // repeats.
        EXPECT_FALSE(ids.contains(row.id)) << row.id.toStdString();
        ids.insert(row.id);
    }
    // Without this pass the uniqueness check would still succeed if the full catalogue left this
    // block out.
    for (const auto& row : rows())
        EXPECT_TRUE(ids.contains(row.id)) << row.id.toStdString();
}

// Positions 73 to 96: one row per window action, in the enumeration's order, each the action's own control.
TEST(SettingsSearchCatalogPreviewItems, generates_one_window_controls_row_per_window_action_in_declaration_order) {
    const std::vector<WindowAction> actions = WindowAction::all();
    // The loop derives positions from this count: 24 actions starting at 73 end at 73 + 23 = 96.
    // With another count the rows after them would shift, so the test stops here.
    ASSERT_EQ(actions.size(), 24u);
    // This row and the one at 97 fence the generated range on both sides, so an extra or missing
    // generated row cannot go unnoticed.
    EXPECT_EQ(rowAt(72).id, QLatin1String("previews.buttonVisibility"));
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const auto& row = rowAt(73 + index);
        const QString raw = actions[index].rawValue();
        // Only the first letter is raised and the rest of the raw value kept: "focus" gives
        // "previews.enableFocusButton".
        EXPECT_EQ(row.id,
                  QLatin1String("previews.enable") + raw.left(1).toUpper() + raw.mid(1) + QLatin1String("Button"));
        EXPECT_EQ(row.title, actions[index].title());
        EXPECT_EQ(row.description, QLatin1String("Show this action on window previews"));
        // The action's own keywords come first and four shared ones follow. For the focus action
        // that is focus, front, raise, activate, then window, action, control, preview. Order
        // counts, because lists are compared element by element.
        const QStringList keywords =
            actions[index].searchKeywords() + QStringList{"window", "action", "control", "preview"};
        EXPECT_EQ(row.keywords, keywords);
        EXPECT_EQ(row.tab, 6);
        EXPECT_EQ(row.section, QLatin1String("Window Controls"));
        // The lookup by action must yield the row found by position; otherwise code that asks for
        // an action's row would get a different id from the one in the list.
        EXPECT_EQ(row.id, settingsSearchPreviewActionItem(actions[index].action()).id);
    }
    EXPECT_EQ(rowAt(97).id, QLatin1String("previews.enabledActions"));
}

// No keyword is exempt here, unlike in the interactions block with its AltGr key. Symbols without
// case, as in "⌘ tab", pass unchanged.
TEST(SettingsSearchCatalogPreviewItems, keywords_are_lower_case) {
    for (const auto& row : rows())
        for (const QString& keyword : row.keywords)
            EXPECT_EQ(keyword, keyword.toLower()) << row.id.toStdString();
}

// Typing "alt tab" or "reride" reaches every row of those pages, whatever language their titles are in.
TEST(SettingsSearchCatalogPreviewItems, switcher_and_reride_rows_lead_with_their_feature_keywords) {
    // Rows are chosen by their page, not by their keywords. Position 45, for example, also leads
    // with "alt tab" and "switcher" but sits on page 8 under another section, so it is skipped.
    for (std::size_t position = 1; position <= rows().size(); ++position) {
        const auto& row = rowAt(position);
        const std::string id = row.id.toStdString();
        if (row.tab == windowSwitcherTab) {
            EXPECT_EQ(row.section, allWindowSwitcherFeatureName()) << id;
            ASSERT_GE(row.keywords.size(), 2) << id;
            // From position 31 on, switcher rows must begin with exactly "alt tab", "switcher".
            // Earlier ones only need "alt tab" among their first two keywords: position 10 starts
            // with "alt tab", "option tab".
            if (position >= 31)
                EXPECT_EQ(row.keywords.mid(0, 2), (QStringList{"alt tab", "switcher"})) << id;
            else
                EXPECT_TRUE(row.keywords.mid(0, 2).contains(QLatin1String("alt tab"))) << id;
        }
        if (row.tab == rerideTab) {
            EXPECT_EQ(row.section, QLatin1String("Reride")) << id;
            // value(0) gives an empty string for an empty list, so a row without keywords fails
            // the comparison instead of reading out of range.
            EXPECT_EQ(row.keywords.value(0), QLatin1String("reride")) << id;
        }
    }
}

TEST(SettingsSearchCatalogPreviewItems, reride_appearance_rows_are_the_switcher_rows_with_a_reride_ending) {
    // Collected over the whole block before the derived rows are examined, so the check does not
    // depend on where each switcher row stands.
    QSet<QString> switcherIds;
    for (const auto& row : rows())
        if (row.tab == windowSwitcherTab) switcherIds.insert(row.id);
    for (std::size_t position = 141; position <= 160; ++position) {
        const QString id = rowAt(position).id;
        // Must hold before the cut below: chopped(7) removes the last seven characters whatever
        // they are, and ".reride" is exactly seven long.
        // "previews.windowSwitcherCompactHideControls.reride" thus becomes the id of the switcher
        // row it mirrors.
        ASSERT_TRUE(id.endsWith(QLatin1String(".reride"))) << id.toStdString();
        EXPECT_TRUE(switcherIds.contains(id.chopped(7))) << id.toStdString();
        EXPECT_EQ(rowAt(position).tab, rerideTab);
    }
    // These eight rows and the twenty above account for the 28 on the Reride page. Position 140,
    // between the two ranges, is the cycle key, which lives on page 8 with an "interactions." id.
    for (std::size_t position = 132; position <= 139; ++position)
        EXPECT_TRUE(rowAt(position).id.startsWith(QLatin1String("reride."))) << position;
}

// The unnamed namespace keeps this type apart from the ExactRow of the interactions tests, which
// has different field types. Here the texts are QStrings already, so the comparisons need no
// decoding.
struct ExactRow {
    const char* name;
    std::size_t position;
    const char* id;
    QString title;
    QString description;
    QStringList keywords;
    qint64 tab;
    QString section;
};

class SettingsSearchCatalogPreviewRow : public testing::TestWithParam<ExactRow> {};

TEST_P(SettingsSearchCatalogPreviewRow, reads_as_its_page_expects) {
    const ExactRow& expected = GetParam();
    const auto& row = rowAt(expected.position);
    EXPECT_EQ(row.id, QLatin1String(expected.id));
    EXPECT_EQ(row.title, expected.title);
    EXPECT_EQ(row.description, expected.description);
    EXPECT_EQ(row.keywords, expected.keywords);
    EXPECT_EQ(row.tab, expected.tab);
    // The row's section is optional; a row without one compares unequal and fails here.
    EXPECT_EQ(row.section, expected.section);
    EXPECT_FALSE(row.icon.has_value());
    EXPECT_EQ(row.priority, 0);
}

// Takes the block's two ends, both ends of the generated range, and rows placed on a page other
// than their feature's own. The expected texts are the untranslated source strings, so these cases
// need a run without a translator that changes them.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsSearchCatalogPreviewRow,
    testing::Values(
        ExactRow{
            "First",
            1,
            "previews.enableWindowPreviews",
            "Window Previews",
            "Show open windows for running apps, with an optional Dock Icon Hover setting on the same page",
            {"preview", "thumbnail", "window", "live preview", "alt tab", "window switcher", "hover", "long press"},
            6,
            "Window Previews"},
        ExactRow{
            "HoverOnInteractionsPage",
            2,
            "interactions.hoverToActivate",
            "Activate on Hover",
            "Hover a dock item to trigger it, including window previews, folder fan-outs, and widgets. Applies "
            "dock-wide, with per-category exceptions.",
            {"hover", "activate", "window previews", "preview hover", "long press", "dock icon", "fan out", "widget"},
            7,
            "Gestures"},
        ExactRow{"SwitcherNamedByFeature",
                 10,
                 "previews.altTabWindowSwitcher",
                 "Alt Tab Window Switcher",
                 "Use the Alt Tab Window Switcher to open window previews from the keyboard",
                 {"alt tab", "option tab", "window switcher", "all windows", "keyboard shortcut", "previews"},
                 10,
                 "Alt Tab Window Switcher"},
        ExactRow{"SwitcherOrderFormatted",
                 31,
                 "previews.windowSwitcherSort",
                 "Switcher Order",
                 "Order windows in the Alt Tab Window Switcher",
                 {"alt tab", "switcher", "sort", "mru", "recent", "creation", "created", "window order"},
                 10,
                 "Alt Tab Window Switcher"},
        ExactRow{"SearchKeyOnShortcutsPage",
                 45,
                 "interactions.windowSwitcherSearchTriggerKey",
                 "Search Trigger Key",
                 "The key that focuses the Alt-Tab search field while the switcher is open",
                 {"alt tab", "switcher", "search", "trigger", "key", "slash", "focus", "keybind", "shortcut"},
                 8,
                 "Window Switching"},
        ExactRow{"FirstGenerated",
                 73,
                 "previews.enableFocusButton",
                 "Focus Window",
                 "Show this action on window previews",
                 {"focus", "front", "raise", "activate", "window", "action", "control", "preview"},
                 6,
                 "Window Controls"},
        ExactRow{"LastGenerated",
                 96,
                 "previews.enableFillBottomRightQuarterButton",
                 "Bottom Right Quarter",
                 "Show this action on window previews",
                 {"tile", "bottom", "right", "quarter", "window", "action", "control", "preview"},
                 6,
                 "Window Controls"},
        ExactRow{"RerideSwitch",
                 132,
                 "reride.enable",
                 "Reride",
                 QString::fromUtf8("While you hold ⌘-Tab, float window previews above the highlighted app in the "
                                   "native macOS switcher"),
                 {"reride", "cmd tab", "command tab", QString::fromUtf8("⌘ tab"), "app switcher", "peek", "previews",
                  "iterate windows"},
                 15,
                 "Reride"},
        ExactRow{"RerideKeyOnShortcutsPage",
                 140,
                 "interactions.rerideCycleKey",
                 "Reride Cycle Windows Key",
                 QString::fromUtf8("The key (with ⌘ held in the native ⌘-Tab switcher) that steps through the "
                                   "highlighted app's windows"),
                 {"reride", "cycle", "iterate", "windows", "key", "shortcut", "cmd tab", "command tab"},
                 8,
                 "Window Switching"},
        ExactRow{"Last",
                 160,
                 "previews.windowSwitcherCompactHideControls.reride",
                 "Hide Reride Compact Window Controls",
                 "Hide window control buttons in compact Reride rows",
                 {"reride", "compact", "hide", "window controls", "buttons"},
                 15,
                 "Reride"}),
    [](const testing::TestParamInfo<ExactRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
