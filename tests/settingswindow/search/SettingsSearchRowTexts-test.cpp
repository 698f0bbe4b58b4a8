/*
 * Verifies that catalogue rows pass their texts through translation with the right context and
 * comment. A translator that wraps each text in angle brackets is installed before the catalogue
 * is first read; afterwards a bracketed text proves a lookup took place, and the recorded pairs
 * show which comment it used. The suite setup does this once, and the tests only read the shared
 * translator and the finished rows.
 */
#include "model/WindowAction.h"
#include "settings/store/SwitcherFeatureNames.h"
#include "settingswindow/search/SettingsSearchCatalog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <set>
#include <string>
#include <utility>

namespace quayline {
namespace {

// Marks every text of the main string table it is asked for and keeps each (text, comment) pair, so a row that
// looks its text up under a wrong context or role shows as untranslated.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded counts as empty. This one makes its texts on the fly, so
    // it has to report that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* comment, int) const override {
        // A null string means no translation, so texts of other contexts stay unmarked and are not
        // recorded.
        if (qstrcmp(context, "Quayline") != 0) return {};
        // The comment may be null and a std::string cannot be built from that, so it is stored as
        // an empty string.
        lookups.insert({source, comment ? comment : ""});
        return marked(QString::fromUtf8(source));
    }
    static QString marked(const QString& text) { return QStringLiteral("<") + text + QStringLiteral(">"); }
    // Mutable because translate() is const in the base class yet has to record what it was asked.
    mutable std::set<std::pair<std::string, std::string>> lookups;
};

// The blocks resolve their texts once, at their first read: this executable reads them only after the translator
// is in place.
class SettingsSearchRowTexts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        translator = new MarkingTranslator;
        QCoreApplication::installTranslator(translator);
        // Both blocks are read here, not in the tests, so that all their lookups are recorded even
        // when a single test runs alone.
        SettingsSearchCatalog::interactionsItems();
        SettingsSearchCatalog::previewItems();
    }
    // Matches text and comment together: the right text under another comment does not count.
    // Repeated lookups collapse in the set, so the count is 0 or 1.
    static bool looked(const char* text, const char* comment) {
        return translator->lookups.count({text, comment}) == 1;
    }
    static const tunewell::SettingsSearchItem& interactionsRow(std::size_t position) {
        return SettingsSearchCatalog::interactionsItems().at(position - 1);
    }
    static const tunewell::SettingsSearchItem& previewRow(std::size_t position) {
        return SettingsSearchCatalog::previewItems().at(position - 1);
    }
    // Static because a new fixture object is made for each test, while the translator is set up
    // once for the suite.
    static inline MarkingTranslator* translator = nullptr;
};

TEST_F(SettingsSearchRowTexts, titles_descriptions_and_sections_are_translated_under_their_roles_and_keywords_are_not) {
    const auto& row = interactionsRow(1);
    EXPECT_EQ(row.title, MarkingTranslator::marked("Click Active App"));
    EXPECT_EQ(row.description, MarkingTranslator::marked("What happens when you click a focused app's dock icon"));
    EXPECT_EQ(row.section, MarkingTranslator::marked("Click Behavior"));
    // Keywords stay unmarked, so the English search words keep working in every language.
    EXPECT_EQ(row.keywords.value(0), QLatin1String("click"));
    EXPECT_TRUE(looked("Click Active App", "Settings search title"));
    EXPECT_TRUE(looked("What happens when you click a focused app's dock icon", "Settings search description"));
    EXPECT_TRUE(looked("Click Behavior", "Settings search section"));
    EXPECT_TRUE(looked("Dock Preview Order", "Dock preview sort order search result title"));
    // This text and the one before it are looked up under comments of their own, not the general
    // "Settings search" ones above.
    EXPECT_TRUE(looked("Window Previews", "Window previews settings section"));
}

TEST_F(SettingsSearchRowTexts, the_dock_hidden_shortcut_row_carries_comments_of_its_own) {
    EXPECT_TRUE(looked("Toggle Dock Hidden", "Settings search title for manually hiding or showing the dock"));
    EXPECT_TRUE(looked("Manually hide or show Quayline Pro on all screens",
                       "Settings search description for toggling the dock hidden state"));
    EXPECT_TRUE(looked("Dock Controls", "Settings section for keyboard shortcut recorders"));
    EXPECT_EQ(interactionsRow(43).title, MarkingTranslator::marked("Toggle Dock Hidden"));
}

// One translation of the switcher's name renames its rows everywhere, formatted descriptions included.
TEST_F(SettingsSearchRowTexts, switcher_rows_follow_the_translated_feature_name) {
    const QString name = MarkingTranslator::marked("Alt Tab Window Switcher");
    // The checks below build on this name, so the test stops if the name itself was not
    // translated.
    ASSERT_EQ(allWindowSwitcherFeatureName(), name);
    EXPECT_EQ(interactionsRow(32).title, name);
    EXPECT_EQ(interactionsRow(33).title, MarkingTranslator::marked("Current App Alt-Tab"));
    EXPECT_EQ(previewRow(10).title, name);
    // The name keeps its brackets inside the bracketed sentence: the sentence is translated as a
    // whole and the already translated name is put into it.
    EXPECT_EQ(previewRow(10).description,
              MarkingTranslator::marked("Use the " + name + " to open window previews from the keyboard"));
    EXPECT_EQ(previewRow(31).description, MarkingTranslator::marked("Order windows in the " + name));
    for (const auto& row : SettingsSearchCatalog::previewItems())
        if (row.tab == 10) {
            EXPECT_EQ(row.section, name) << row.id.toStdString();
        }
}

TEST_F(SettingsSearchRowTexts, window_action_rows_take_the_actions_translated_titles) {
    const auto& row = previewRow(73);
    EXPECT_EQ(row.title, WindowAction(PreviewAction::focus).title());
    // The comparison above would also hold if both titles were left untranslated; this literal
    // rules that out.
    EXPECT_EQ(row.title, MarkingTranslator::marked("Focus Window"));
    EXPECT_EQ(row.description, MarkingTranslator::marked("Show this action on window previews"));
    EXPECT_EQ(row.section, MarkingTranslator::marked("Window Controls"));
}

} // namespace
} // namespace quayline
