/*
 * Checks the sheet that offers widgets to add to a stack, from the choice of definitions down to a
 * click on a card. The two static steps, leaving out what the stack has and then filtering by the
 * search text, are tested on plain data without a window. The view tests then build whole sheets
 * and look at the sections, the messages shown when there are none, and the callback run by a
 * pick.
 */
#include "settingswindow/pages/WidgetStackAddWidgetSheet.h"

#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetGalleryCard.h"
#include "widgets/framework/WidgetPickerSections.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace quayline {
namespace {

// Each entry is a type id, and the instance is made from it alone; the tests below depend on which
// types are present.
WidgetStackConfig sheetStack(const QStringList& types) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("sheet");
    for (const QString& type : types)
        stack.widgetInstances.push_back(WidgetInstance::make(type));
    return stack;
}

bool offers(const std::vector<WidgetDefinition>& definitions, const QString& id) {
    return std::any_of(definitions.begin(), definitions.end(),
                       [&](const WidgetDefinition& definition) { return definition.id == id; });
}

// The keywords are taken by value and moved in, so a caller can pass a braced list or leave them
// out.
WidgetDefinition sheetDefinition(const char* id, const char* name, QStringList keywords = {}) {
    WidgetDefinition definition;
    definition.id = QString::fromLatin1(id);
    definition.name = QString::fromLatin1(name);
    definition.keywords = std::move(keywords);
    return definition;
}

// The trash is held back even from an empty stack, so its absence can't come from the stack
// already having one. The clock shows the ordinary rule: it is offered until the stack contains a
// widget of that type.
TEST(WidgetStackAddWidgetSheetTest, offers_what_the_stack_lacks_but_never_the_trash) {
    const auto forEmpty = WidgetStackAddWidgetSheet::availableDefinitions(sheetStack({}), {});
    EXPECT_TRUE(offers(forEmpty, QStringLiteral("clock")));
    EXPECT_FALSE(offers(forEmpty, QStringLiteral("trash")));
    const auto withClock = WidgetStackAddWidgetSheet::availableDefinitions(
        sheetStack({"clock"}), {sheetDefinition("com.example.hello", "Hello")});
    EXPECT_FALSE(offers(withClock, QStringLiteral("clock")));
    EXPECT_TRUE(offers(withClock, QStringLiteral("com.example.hello")));
    EXPECT_EQ(withClock.back().id, QStringLiteral("com.example.hello")) << "marketplace widgets come last";
}

struct SearchCase {
    const char* name;
    QString search;
    QStringList shown;
    friend void PrintTo(const SearchCase& row, std::ostream* out) { *out << row.name; }
};

class AddWidgetSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(AddWidgetSearchTest, the_search_matches_names_then_keywords_without_case) {
    // The names and keywords differ in where they hold a space: "World Clock" in its name, "power
    // level" in a keyword, and "Hello" nowhere. The search for a single space relies on that.
    const std::vector<WidgetDefinition> available{sheetDefinition("a", "World Clock", {"time"}),
                                                  sheetDefinition("b", "Battery", {"power level"}),
                                                  sheetDefinition("c", "Hello")};
    QStringList shown;
    for (const WidgetDefinition& definition :
         WidgetStackAddWidgetSheet::filteredDefinitions(available, GetParam().search))
        shown << definition.id;
    EXPECT_EQ(shown, GetParam().shown);
}

// A single space finds "a" by name and "b" by keyword but not "c"; trimming the search would turn
// it into the empty one and show all three. "Power" finds "power level", so part of a keyword is
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, AddWidgetSearchTest,
                         testing::Values(SearchCase{"empty_shows_all", "", {"a", "b", "c"}},
                                         SearchCase{"capitals_find_names", "CLOCK", {"a"}},
                                         SearchCase{"a_keyword_finds_its_entry", "Power", {"b"}},
                                         SearchCase{"one_space_is_a_real_search", " ", {"a", "b"}},
                                         SearchCase{"no_match", "zebra", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class AddWidgetSheetViewTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    // Parent of the sheets under test. They are locals of the test body and are destroyed before
    // this member, so the window never tries to delete a child that lives on the stack.
    QWidget window;
};

TEST_F(AddWidgetSheetViewTest, the_empty_states_quote_the_search_and_a_full_stack_keeps_the_checkmark) {
    WidgetStackAddWidgetSheet sheet(sheetStack({}), nullptr, {}, {}, &window);
    EXPECT_EQ(sheet.title(), QStringLiteral("Add Widget"));
    ASSERT_TRUE(sheet.sections());
    sheet.setSearchText(QStringLiteral("zebra"));
    // With no match there are no sections at all rather than an empty one, so callers have to test
    // the pointer before using it.
    EXPECT_FALSE(sheet.sections());
    EXPECT_EQ(sheet.emptyStateTitle(), QStringLiteral("No widgets match \"zebra\""));
    // A stack with every built-in type and no marketplace definitions leaves nothing to offer. The
    // search for "clock" then has no match either, yet the message about the full stack wins over
    // the one quoting the search.
    QStringList every;
    for (const WidgetDefinition& definition : WidgetDefinition::allBuiltIn())
        every << definition.id;
    WidgetStackAddWidgetSheet full(sheetStack(every), nullptr, {}, {}, &window);
    full.setSearchText(QStringLiteral("clock"));
    EXPECT_EQ(full.emptyStateTitle(), QStringLiteral("All widgets have been added"));
}

TEST_F(AddWidgetSheetViewTest, a_pick_hands_the_entry_out_once_and_leaves_the_sheet_as_it_is) {
    std::vector<QString> picked;
    WidgetStackAddWidgetSheet sheet(sheetStack({}), nullptr,
                                    [&](const WidgetDefinition& definition) { picked.push_back(definition.id); }, {},
                                    &window);
    sheet.setSearchText(QStringLiteral("Show Desktop"));
    ASSERT_TRUE(sheet.sections());
    auto* card = qobject_cast<WidgetGalleryCard*>(sheet.sections()->card(QStringLiteral("showDesktop")));
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton);
    // One click gives one call. The sheet keeps its search text afterwards, so closing or
    // resetting it is left to whoever receives the pick.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.front(), QStringLiteral("showDesktop"));
    EXPECT_EQ(sheet.searchText(), QStringLiteral("Show Desktop"));
}

} // namespace
} // namespace quayline
