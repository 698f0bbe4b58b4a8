/*
 * Checks two short header texts, one for processor load and memory and one for the time since the
 * last interaction. Two tables feed the static text functions, which take the switch and the
 * value, and for the elapsed time also the current moment, so no result depends on the real clock.
 * The last test covers the missing results and then drives the widgets through their setters,
 * where a missing text must also bring the size hint down to zero.
 */
#include "panels/previews/LastFocusedInlineText.h"
#include "panels/previews/ProcessStatsInlineText.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// One row of the load and memory table. The name becomes part of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores.
struct StatsTextCase {
    const char* name;
    double cpuPercent;
    std::int64_t memoryBytes;
    const char* expected;
};

class ProcessStatsTexts : public ::testing::TestWithParam<StatsTextCase> {};

TEST_P(ProcessStatsTexts, reads_load_and_memory_two_blanks_apart) {
    const StatsTextCase& c = GetParam();
    EXPECT_EQ(ProcessStatsInlineText::text(true, ProcessStats{c.cpuPercent, c.memoryBytes}),
              QString::fromUtf8(c.expected));
}

// The rows sit on the edges of the format. 1,610,612,736 / 1,073,741,824 gives 1.5 GB. One byte
// short of a gibibyte still counts in megabytes, and 1023.999 rounds up to 1024 MB. Load may pass
// 100, so 250 stays as it is, while 1234.5 is capped at 999.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessStatsTexts,
    ::testing::Values(StatsTextCase{"ten_mebibytes", 12.4, 10'485'760, "CPU 12%  RAM 10 MB"},
                      StatsTextCase{"one_gibibyte", 0, 1'073'741'824, "CPU 0%  RAM 1.0 GB"},
                      StatsTextCase{"one_and_a_half_gibibytes", 12, 1'610'612'736, "CPU 12%  RAM 1.5 GB"},
                      StatsTextCase{"a_byte_short_of_a_gibibyte", 3, 1'073'741'823, "CPU 3%  RAM 1024 MB"},
                      StatsTextCase{"two_and_a_half_cores", 250, 0, "CPU 250%  RAM 0 MB"},
                      StatsTextCase{"load_above_the_cap", 1234.5, 0, "CPU 999%  RAM 0 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A negative secondsAgo puts the interaction after the current moment.
struct ElapsedCase {
    const char* name;
    qint64 secondsAgo;
    const char* expected;
};

class LastFocusedTexts : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(LastFocusedTexts, shows_one_abbreviated_unit_or_now) {
    const ElapsedCase& c = GetParam();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_EQ(LastFocusedInlineText::text(true, now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected));
}

// The largest whole unit is shown and the rest dropped: 90 minutes are 5400 s, one full hour and a
// half, so "1h"; 25 hours are 90,000 s, one day and 3600 s, so "1d". Under 60 s, and for times in
// the future, the text is "now".
INSTANTIATE_TEST_SUITE_P(Cases, LastFocusedTexts,
                         ::testing::Values(ElapsedCase{"fifty_nine_seconds", 59, "now"},
                                           ElapsedCase{"in_the_future", -300, "now"},
                                           ElapsedCase{"one_minute", 60, "1m"},
                                           ElapsedCase{"ninety_minutes", 90 * 60, "1h"},
                                           ElapsedCase{"twenty_five_hours", 25 * 3600, "1d"},
                                           ElapsedCase{"three_days", 3 * 86400 + 7200, "3d"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InlineHeaderTexts, switched_off_or_without_a_value_they_show_nothing_and_take_no_room) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0); // no fades: the end state at once
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_EQ(ProcessStatsInlineText::text(false, ProcessStats{10, 1}), std::nullopt);
    EXPECT_EQ(ProcessStatsInlineText::text(true, std::nullopt), std::nullopt);
    EXPECT_EQ(LastFocusedInlineText::text(false, now, now), std::nullopt);
    EXPECT_EQ(LastFocusedInlineText::text(true, std::nullopt, now), std::nullopt);

    ProcessStatsInlineText stats;
    // No stats have been set yet, so the widget starts without a text and asks for no room.
    EXPECT_EQ(stats.sizeHint(), QSize(0, 0));
    stats.setStats(ProcessStats{12, 1'610'612'736});
    EXPECT_EQ(stats.shownText(), QStringLiteral("CPU 12%  RAM 1.5 GB"));
    EXPECT_GT(stats.sizeHint().width(), 0);
    EXPECT_DOUBLE_EQ(stats.textOpacity(), 1);
    // The stats stay set; turning the text off is enough to remove it and its room.
    stats.setTextEnabled(false);
    EXPECT_EQ(stats.shownText(), std::nullopt);
    EXPECT_EQ(stats.sizeHint(), QSize(0, 0));

    // The clock is passed in and stands still, so 120 seconds back is exactly "2m".
    LastFocusedInlineText focused([now] { return now; });
    focused.setLastInteractionTime(now.addSecs(-120));
    EXPECT_EQ(focused.shownText(), QStringLiteral("2m"));
    focused.setLastInteractionTime(std::nullopt);
    EXPECT_EQ(focused.sizeHint(), QSize(0, 0));
}

} // namespace
} // namespace quayline
