/*
 * Gives the search engine small catalogs and queries and compares the hits, as pairs of id and
 * score, with what is expected in order. The scoring tests call update() to search at once, while
 * the debounce tests let a simulated clock run through the wait after a keystroke. The weights can
 * be read off the scoring cases, and the remaining tests cover the filter, the limit on results
 * and clearing the query.
 */
#include "tunewell/SettingsSearch.h"

#include "SettingsSearchSimClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// The fields that few cases need come last with empty defaults. The priority is added to the score
// of a match.
SettingsSearchItem item(const QString& id, const QString& title, const QString& description = {},
                        const QStringList& keywords = {}, qint64 priority = 0) {
    SettingsSearchItem entry;
    entry.id = id;
    entry.title = title;
    entry.description = description;
    entry.keywords = keywords;
    entry.priority = priority;
    return entry;
}

using Hits = std::vector<std::pair<QString, qint64>>;

// Keeps only id and score, so one comparison covers which entries hit, their scores and their
// order.
Hits hitsOf(const SettingsSearchEngine& engine) {
    Hits hits;
    for (const SettingsSearchResult& result : engine.results())
        hits.emplace_back(result.item.id, result.score);
    return hits;
}

// One catalog and query with the exact hits; an empty expectation means that nothing may match.
struct ScoringCase {
    const char* name;
    std::vector<SettingsSearchItem> items;
    QString query;
    Hits expected; // in order
};

void PrintTo(const ScoringCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsSearchScoringTest : public ::testing::TestWithParam<ScoringCase> {};

TEST_P(SettingsSearchScoringTest, scores_filters_and_orders_the_hits) {
    SettingsSearchEngine engine(GetParam().items);
    engine.setQuery(GetParam().query);
    // Searches right away instead of waiting for the typing pause, so these cases need no clock.
    engine.update();
    EXPECT_EQ(hitsOf(engine), GetParam().expected);
}

constexpr qint64 maxScore = std::numeric_limits<qint64>::max();

// Each query word scores 10 where it begins the title, 6 elsewhere in it, 4 at the start of a
// keyword's word and 3 in the description; a query equal to the whole title adds 30. "dock trash"
// on "Dock Trash" gives 10 + 6 + 30 = 46, and "dock size" on "Icon Size" with the keyword "dock"
// gives 4 + 6 = 10. Priority comes on top: 10 - 20 = -10 is still a hit, and maxScore - 5 + 40
// stops at maxScore instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SettingsSearchScoringTest,
    ::testing::Values(
        ScoringCase{"title_prefix_outranks_title_inside",
                    {item("inside", "Icon Size"), item("prefix", "Size of Icons")},
                    "size",
                    {{"prefix", 10}, {"inside", 6}}},
        ScoringCase{"whole_title_bonus_needs_the_complete_title",
                    {item("size", "Dock Size"), item("dock", "Dock")},
                    "dock",
                    {{"dock", 40}, {"size", 10}}},
        ScoringCase{"title_keyword_and_description_weights",
                    {item("desc", "Magnify", "Dock icon size"), item("keyword", "Icon Size", {}, {"dock"}),
                     item("title", "Dock Size")},
                    "dock size",
                    {{"title", 46}, {"keyword", 10}, {"desc", 6}}},
        ScoringCase{"keyword_words_are_split_at_spaces_and_matched_by_prefix_only",
                    {item("switching", "Desk Grid", {}, {"Window Switching"}), item("desc", "Other", "twitching")},
                    "itch",
                    {{"desc", 3}}},
        ScoringCase{"keyword_word_after_the_space_matches",
                    {item("switching", "Desk Grid", {}, {"Window Switching"})},
                    "swit",
                    {{"switching", 4}}},
        ScoringCase{"every_word_must_match",
                    {item("one", "Dock Size"), item("both", "Dock Trash")},
                    "dock trash",
                    {{"both", 46}}},
        ScoringCase{"extra_blanks_around_and_between_words_change_nothing",
                    {item("size", "Dock Size")},
                    QStringLiteral("\t\u00a0 dock   size \u2003"),
                    {{"size", 46}}},
        ScoringCase{"a_line_break_is_part_of_a_word_and_not_trimmed", {item("size", "Dock Size")}, "dock\n", {}},
        ScoringCase{
            "words_split_at_the_plain_space_only", {item("size", "Dock Size")}, QStringLiteral("dock\u00a0size"), {}},
        ScoringCase{"lower_casing_is_unicode_aware",
                    {item("grosse", "ÉCRAN Größe")},
                    QStringLiteral("écran größe"),
                    {{"grosse", 46}}},
        ScoringCase{"equal_scores_sort_by_title_ignoring_case_then_catalog_order",
                    {item("banana", "Banana x"), item("apple2", "apple x"), item("cherry", "cherry x"),
                     item("apple1", "apple x")},
                    "x",
                    {{"apple2", 6}, {"apple1", 6}, {"banana", 6}, {"cherry", 6}}},
        ScoringCase{"negative_priority_lowers_a_hit_without_removing_it",
                    {item("low", "Dock Size", {}, {}, -20), item("plain", "Dock Trash")},
                    "dock",
                    {{"plain", 10}, {"low", -10}}},
        ScoringCase{"priority_overflow_saturates",
                    {item("huge", "Dock", {}, {}, maxScore - 5), item("plain", "Dock")},
                    "dock",
                    {{"huge", maxScore}, {"plain", 40}}},
        ScoringCase{"blank_query_has_no_hits", {item("size", "Dock Size")}, " \t ", {}}),
    [](const ::testing::TestParamInfo<ScoringCase>& info) { return std::string(info.param.name); });

TEST(SettingsSearchEngineTest, the_filter_hides_entries_and_is_asked_only_about_matches) {
    QStringList asked;
    // With its priority of 100 the hidden entry would lead the results, so its absence shows the
    // filter at work. "Trash" does not match the query and never reaches the filter.
    SettingsSearchEngine engine(
        {item("hidden", "Dock", {}, {}, 100), item("shown", "Dock Size"), item("other", "Trash")},
        [&](const SettingsSearchItem& entry) {
            asked << entry.id;
            return entry.id != QLatin1String("hidden");
        });
    engine.setQuery("dock");
    engine.update();
    EXPECT_EQ(hitsOf(engine), (Hits{{"shown", 10}}));
    EXPECT_EQ(asked, (QStringList{"hidden", "shown"}));
}

TEST(SettingsSearchEngineTest, keeps_the_best_forty_of_fifty_five_hits) {
    std::vector<SettingsSearchItem> items;
    // The index as priority gives every row its own score, 10 + i, with the best ones last in the
    // catalog. The forty best are 54 down to 15, so cutting the list before sorting it would keep
    // the wrong rows.
    for (int i = 0; i < 55; ++i)
        items.push_back(item(QString::number(i), QStringLiteral("Row %1").arg(i), {}, {}, i));
    SettingsSearchEngine engine(items);
    engine.setQuery("row");
    engine.update();
    ASSERT_EQ(engine.results().size(), 40u);
    EXPECT_EQ(engine.results().front().item.id, "54");
    EXPECT_EQ(engine.results().back().item.id, "15");
}

class SettingsSearchDebounceTest : public ::testing::Test {
protected:
    SettingsSearchDebounceTest() {
        // Notes each announcement with its time and number of hits; emptying the results is
        // announced too, with 0 hits.
        QObject::connect(&engine, &SettingsSearchEngine::resultsChanged,
                         [this] { searches.emplace_back(clock.now(), engine.results().size()); });
    }

    // Declared ahead of the engine, so it is there before the engine is built and until after it
    // is destroyed.
    test::SettingsSearchSimClock clock;
    SettingsSearchEngine engine{{item("abc", "abc"), item("abd", "abd")}};
    std::vector<std::pair<std::chrono::milliseconds, std::size_t>> searches; // when, how many hits
};

TEST_F(SettingsSearchDebounceTest, a_burst_of_keystrokes_runs_one_search_after_the_last) {
    const auto start = clock.now();
    engine.setQuery("a");
    clock.advance(50ms);
    engine.setQuery("ab");
    clock.advance(50ms);
    engine.setQuery("abc");
    // Each keystroke starts the wait of 130 ms anew. The last one comes at 100 ms, so at 229
    // nothing has run yet and the search falls at 230.
    clock.advance(129ms);
    EXPECT_TRUE(searches.empty());
    clock.advance(1ms);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].first - start, 230ms);
    EXPECT_EQ(hitsOf(engine), (Hits{{"abc", 40}}));
    // Shows that the earlier texts "a" and "ab" left no search of their own behind.
    clock.advance(1s);
    EXPECT_EQ(searches.size(), 1u);
}

TEST_F(SettingsSearchDebounceTest, clearing_cancels_the_pending_search_and_empties_at_once) {
    engine.setQuery("ab");
    // Longer than the wait, so the search for "ab" has run and there are two hits to clear.
    clock.advance(200ms);
    ASSERT_EQ(engine.results().size(), 2u);
    engine.setQuery("abc");
    clock.advance(50ms);
    engine.setQuery("");
    // The first entry is the search for "ab", the second the emptying; "abc" was only 50 ms into
    // its wait.
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches.back().second, 0u) << "emptied without waiting";
    clock.advance(1s);
    EXPECT_EQ(searches.size(), 2u) << "the pending search never runs";
    EXPECT_TRUE(engine.results().empty());
}

TEST_F(SettingsSearchDebounceTest, blanks_alone_empty_the_results_at_once_and_stay_in_the_query) {
    engine.setQuery("ab");
    clock.advance(200ms);
    int queryChanges = 0;
    QObject::connect(&engine, &SettingsSearchEngine::queryChanged, [&] { ++queryChanges; });
    engine.setQuery(" \t");
    EXPECT_TRUE(engine.results().empty());
    EXPECT_EQ(engine.query(), " \t");
    // Goes by the text as typed: blanks count as a query although they can find nothing.
    EXPECT_TRUE(engine.hasQuery());
    engine.setQuery(" \t");
    EXPECT_EQ(queryChanges, 1) << "an equal text does nothing";
}

TEST_F(SettingsSearchDebounceTest, a_pending_search_of_a_released_engine_does_nothing) {
    auto* doomed = new SettingsSearchEngine({item("abc", "abc")});
    doomed->setQuery("abc");
    // Deleted while its search is still waiting. The test passes if the clock can run past that
    // time without a crash.
    delete doomed;
    clock.advance(1s);
    SUCCEED();
}

} // namespace
} // namespace tunewell
