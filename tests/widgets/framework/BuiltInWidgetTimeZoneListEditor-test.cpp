/*
 * Checks how time zone identifiers become city names, how those names are searched, and how
 * picking a result changes a bound list. The name and search tests pass explicit inputs to static
 * functions. The editor tests bind to a local list through lambdas that capture by reference, so
 * the list is declared before the editor and outlives it.
 */
#include "widgets/framework/BuiltInWidgetTimeZoneListEditor.h"

#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

struct CityCase {
    const char* identifier;
    const char* city;
};

class TimeZoneCityNameTest : public testing::TestWithParam<CityCase> {};

TEST_P(TimeZoneCityNameTest, is_the_last_piece_with_blanks_for_underscores) {
    EXPECT_EQ(BuiltInWidgetTimeZoneListEditor::cityName(QString::fromUtf8(GetParam().identifier)),
              QString::fromUtf8(GetParam().city));
}

// Covers a three-part identifier, of which only the last part counts; one without a slash; a
// trailing slash, where the empty last piece is skipped and "Berlin" is used; and a lone slash,
// which has no piece at all and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Identifiers, TimeZoneCityNameTest,
                         testing::Values(CityCase{"America/Argentina/Buenos_Aires", "Buenos Aires"},
                                         CityCase{"UTC", "UTC"}, CityCase{"Europe/Berlin/", "Berlin"},
                                         CityCase{"/", "/"}));

TEST(TimeZoneSearchTest, searches_city_names_only_ignoring_case_and_blanks_around) {
    const QStringList known{QStringLiteral("America/New_York"), QStringLiteral("America/Chicago"),
                            QStringLiteral("Europe/Amsterdam"), QStringLiteral("America/Santo_Domingo")};
    // The blank and tab in front and the blank behind are dropped and case is ignored, so the
    // query acts as "york" and is found in "New York".
    EXPECT_EQ(BuiltInWidgetTimeZoneListEditor::searchResults(QStringLiteral(" \tYORK "), {}, known),
              QStringList{QStringLiteral("America/New_York")});
    // The region is not searched.
    EXPECT_EQ(BuiltInWidgetTimeZoneListEditor::searchResults(QStringLiteral("america"), {}, known), QStringList());
    // "am" also occurs in the region of the three American zones; only Amsterdam has it in the
    // city.
    EXPECT_EQ(BuiltInWidgetTimeZoneListEditor::searchResults(QStringLiteral("am"), {}, known),
              QStringList{QStringLiteral("Europe/Amsterdam")});
    // Blanks alone count as no query and give no results, not every zone.
    EXPECT_EQ(BuiltInWidgetTimeZoneListEditor::searchResults(QStringLiteral("   "), {}, known), QStringList());
}

TEST(TimeZoneSearchTest, shows_the_first_six_unchosen_matches_in_the_systems_order) {
    // The system's own list varies, so the expected matches are collected here with the same
    // city-name function instead of being written out.
    const QStringList known = BuiltInWidgetTimeZoneListEditor::knownIdentifiers();
    QStringList all;
    for (const QString& identifier : known)
        if (BuiltInWidgetTimeZoneListEditor::cityName(identifier).contains(u'a', Qt::CaseInsensitive))
            all << identifier;
    // Indices up to 6 are read below, and the limit shows only if matches are left over: nine or
    // more, less one chosen, leaves at least eight for six places.
    ASSERT_GT(all.size(), 8);
    // Choosing the second match leaves a hole near the front, so index 1 is skipped and index 6
    // moves up into the sixth place.
    const QStringList chosen{all[1]};
    const QStringList results = BuiltInWidgetTimeZoneListEditor::searchResults(QStringLiteral("A"), chosen, known);
    EXPECT_EQ(results, (QStringList{all[0], all[2], all[3], all[4], all[5], all[6]}));
}

TEST(BuiltInWidgetTimeZoneListEditorTest, picking_a_result_appends_it_and_empties_the_search) {
    QStringList identifiers{QStringLiteral("Europe/Paris")};
    std::vector<QStringList> writes;
    BuiltInWidgetTimeZoneListEditor editor(QStringLiteral("Zones"), {[&] { return identifiers; },
                                                                     [&](const QStringList& changed) {
                                                                         identifiers = changed;
                                                                         writes.push_back(changed);
                                                                     }});
    editor.show();
    QTest::keyClicks(editor.queryField(), QStringLiteral("york"));
    ASSERT_EQ(editor.shownResults(), QStringList{QStringLiteral("America/New_York")});
    editor.resultButton(0)->click();
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("Europe/Paris"), QStringLiteral("America/New_York")}));
    EXPECT_EQ(editor.queryField()->text(), QString());
    EXPECT_TRUE(editor.shownResults().isEmpty());
    EXPECT_EQ(editor.rowCount(), 2);

    // Chosen zones are no longer offered.
    QTest::keyClicks(editor.queryField(), QStringLiteral("york"));
    EXPECT_TRUE(editor.shownResults().isEmpty());

    editor.removeButton(0)->click();
    EXPECT_EQ(identifiers, QStringList{QStringLiteral("America/New_York")});
    // One write for the pick and one for the removal; typing a search writes nothing.
    EXPECT_EQ(writes.size(), 2u);
}

TEST(BuiltInWidgetTimeZoneListEditorTest, keeps_a_zone_the_system_does_not_know) {
    QStringList identifiers{QStringLiteral("Mars/Olympus_Mons")};
    // No setter is given, as this test only looks at what is shown.
    BuiltInWidgetTimeZoneListEditor editor(QStringLiteral("Zones"), {[&] { return identifiers; }, {}});
    ASSERT_EQ(editor.rowCount(), 1);
    QStringList texts;
    for (const QLabel* label : editor.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Olympus Mons")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Mars/Olympus_Mons")));
}

} // namespace
} // namespace quayline
