/*
 * Checks the picker that offers widgets as cards, from the grouping of definitions into sections
 * to the single card and the finished grid. Definitions are sorted into one section per category,
 * with those lacking a category under a marketplace heading, while a search puts them all into one
 * grid without headings. The sections get their cards from a factory, so the grouping tests use
 * plain labels and the layout test uses real cards. Lookups by widget id then tie each definition
 * to the card made for it.
 */
#include "widgets/framework/WidgetPickerSections.h"

#include "model/ProfileKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetPickerCard.h"
#include "widgets/framework/WidgetTintedFace.h"

#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The name differs from the id, so a card that showed the id as its title would fail. An empty
// category marks a widget that belongs in the marketplace section.
WidgetDefinition definition(const QString& id, std::optional<BuiltInWidgetCategory> category) {
    WidgetDefinition made;
    made.id = id;
    made.name = id + QStringLiteral(" name");
    made.iconSymbol = QStringLiteral("clock");
    made.category = category;
    return made;
}

const WidgetDefinition clock = definition(QStringLiteral("clock"), BuiltInWidgetCategory::clocks);
const WidgetDefinition timer = definition(QStringLiteral("timer"), BuiltInWidgetCategory::clocks);
const WidgetDefinition weather = definition(QStringLiteral("weather"), BuiltInWidgetCategory::weather);
const WidgetDefinition sun = definition(QStringLiteral("sun"), BuiltInWidgetCategory::weather);
const WidgetDefinition battery = definition(QStringLiteral("battery"), BuiltInWidgetCategory::system);
const WidgetDefinition bundle = definition(QStringLiteral("com.example.bundle"), std::nullopt);

// There is one header per section and one list of ids per grid, both in display order. During a
// search the headers are empty, though there may still be one grid.
struct PickerCase {
    const char* name;
    std::vector<WidgetDefinition> definitions;
    bool isSearching;
    QStringList headers;
    std::vector<QStringList> grids;
};

class WidgetPickerSectionsTest : public testing::TestWithParam<PickerCase> {};

TEST_P(WidgetPickerSectionsTest, groups_by_category_in_order_or_shows_one_grid_while_searching) {
    const PickerCase& row = GetParam();
    // Counts the factory's calls, which must match the number of definitions: one card for each,
    // none built twice or left out.
    int cards = 0;
    WidgetPickerSections view(row.definitions, row.isSearching,
                              [&](const WidgetDefinition& shown) {
                                  ++cards;
                                  return new QLabel(shown.id);
                              },
                              {{120}, {120}});
    EXPECT_EQ(view.headerTexts(), row.headers);
    EXPECT_EQ(view.gridIds(), row.grids);
    EXPECT_EQ(cards, int(row.definitions.size()));
}

// Sections follow a fixed category order, while widgets inside a section keep the order given:
// battery, timer, weather, clock becomes timer and clock, then weather, then battery. The
// marketplace comes last even when its widget is given first. No definitions means no headers and
// no grids, searching or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetPickerSectionsTest,
    testing::Values(PickerCase{"nothing", {}, false, {}, {}}, PickerCase{"nothing_searching", {}, true, {}, {}},
                    PickerCase{
                        "weather_only", {weather, sun}, false, {QStringLiteral("WEATHER")}, {{"weather", "sun"}}},
                    PickerCase{"marketplace_last",
                               {bundle, clock},
                               false,
                               {QStringLiteral("CLOCKS & TIME"), QStringLiteral("MARKETPLACE")},
                               {{"clock"}, {"com.example.bundle"}}},
                    PickerCase{"interleaved_keep_their_order",
                               {battery, timer, weather, clock},
                               false,
                               {QStringLiteral("CLOCKS & TIME"), QStringLiteral("WEATHER"), QStringLiteral("SYSTEM")},
                               {{"timer", "clock"}, {"weather"}, {"battery"}}},
                    PickerCase{"searching_one_grid_in_given_order",
                               {bundle, battery, clock},
                               true,
                               {},
                               {{"com.example.bundle", "battery", "clock"}}}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

TEST(WidgetPickerSectionsUpdateTest, a_definition_taken_away_leaves_its_section_and_an_emptied_section_goes) {
    WidgetPickerSections view({clock, weather}, false,
                              [](const WidgetDefinition& shown) { return new QLabel(shown.id); }, {{}});
    // The same view is updated in place. With its only widget gone, the clock section must lose
    // its header, and looking up the removed card must give null.
    view.setDefinitions({weather}, false);
    EXPECT_EQ(view.headerTexts(), QStringList{QStringLiteral("WEATHER")});
    EXPECT_EQ(view.card(QStringLiteral("clock")), nullptr);
    EXPECT_NE(view.card(QStringLiteral("weather")), nullptr);
}

TEST(WidgetPickerCardTest, shows_the_category_or_marketplace_and_a_click_picks) {
    test::TemporarySettingsStore settings;
    int picks = 0;
    // The card reports a pick only through this callback, so the counter shows how many picks one
    // click causes.
    WidgetPickerCard card(bundle, [&] { ++picks; });
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.title(), bundle.name);
    EXPECT_EQ(card.subtitle(), QStringLiteral("Marketplace"));
    EXPECT_EQ(card.addLabel()->text(), QStringLiteral("Add"));
    auto* face = qobject_cast<WidgetTintedFace*>(card.preview());
    // The cast gives null for a preview of another class; the assertion ends the test before the
    // pointer is used.
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->id(), bundle.id);
    // A click on the preview counts as a click on the card.
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    EXPECT_EQ(picks, 1);

    // This card is given an empty callback, which is enough because the test only reads its
    // subtitle.
    WidgetPickerCard clockCard(clock, {});
    EXPECT_EQ(clockCard.subtitle(), QStringLiteral("Clocks & Time"));
}

TEST(WidgetPickerCardTest, the_add_label_follows_the_custom_accent_colour) {
    test::TemporarySettingsStore settings;
    WidgetPickerCard card(clock, [] {});
    QPalette palette = card.palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    // While no custom accent has been written, the label takes its colour from the card's palette
    // highlight.
    card.setPalette(palette);
    EXPECT_EQ(card.addLabel()->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0});
    // The written accent replaces the palette's highlight. No events are handled between the write
    // and this check, so the label must be up to date as soon as the write returns.
    EXPECT_EQ(card.addLabel()->palette().color(QPalette::WindowText), QColor::fromRgbF(1, 0, 0, 1));
}

} // namespace
} // namespace quayline

// Every built-in widget's card at the sheet's width, browsing and searching: the cards are of one size, in two
// columns that line up across the sections.
class WidgetPickerGridTest : public testing::TestWithParam<bool> {};

TEST_P(WidgetPickerGridTest, lays_equal_cards_in_aligned_columns) {
    test::TemporarySettingsStore store;
    std::vector<WidgetDefinition> definitions = WidgetDefinition::allBuiltIn();
    // Adds a widget without a category, so that the marketplace section takes part in the
    // alignment too.
    definitions.push_back(bundle);
    WidgetPickerSections view(definitions, GetParam(),
                              [](const WidgetDefinition& shown) { return new WidgetPickerCard(shown, [] {}); },
                              {{10}, {10}});
    view.resize(520, view.sizeHint().height());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The sets keep distinct values only, so their sizes tell how many different left edges,
    // widths and heights occur among all cards.
    QSet<int> lefts;
    QSet<int> widths;
    QSet<int> heights;
    for (const WidgetDefinition& shown : definitions) {
        const QWidget* card = view.card(shown.id);
        ASSERT_TRUE(card) << shown.id.toStdString();
        // Positions are taken relative to the whole view, because coordinates relative to separate
        // parents could not be compared across sections.
        lefts.insert(card->mapTo(&view, QPoint()).x());
        widths.insert(card->width());
        heights.insert(card->height());
    }
    EXPECT_EQ(lefts.size(), 2) << "two columns";
    EXPECT_EQ(widths.size(), 1) << "one card width";
    EXPECT_EQ(heights.size(), 1) << "one card height";
    const int width = *widths.begin();
    // With a view 520 wide, a card must be between 250 and 260 wide, which leaves at most 20
    // pixels outside the two columns.
    EXPECT_GE(2 * width, 520 - 20) << "the columns share the width";
    EXPECT_LE(2 * width, 520);
}

// Bool() runs the test with false, for browsing, and with true, for searching.
INSTANTIATE_TEST_SUITE_P(Modes, WidgetPickerGridTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "searching" : "browsing");
                         });
