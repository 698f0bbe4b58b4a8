/*
 * Tests the habit tracker's list of habits, its ticks per day, the streaks worked out from them,
 * the limit on its history and the layout its dock view picks. Ticks are kept as lists of habit
 * names under a day key, and toggle, streak, bestStreak and doneCount are each given the day they
 * work on, so the tests use fixed dates instead of the clock. Some tests go through the store with
 * toggle, others fill a HabitTrackerState directly and pass it to the calculations.
 */
#include "widgets/wellness/HabitTrackerViews.h"
#include "widgets/wellness/HabitTrackerWidget.h"

#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/wellness/WellnessFace.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUuid>

namespace quayline {
namespace {

class HabitTrackerTest : public ::testing::Test {
protected:
    HabitTrackerStore& store() const { return *HabitTrackerWidget::store(instanceId); }
    // nullopt leaves the option unstored, so the descriptor's default list applies; a list, even
    // an empty one, is stored as given.
    WidgetOptionValues options(std::optional<QStringList> habits) const {
        WidgetOptionValues values;
        values.descriptors = HabitTrackerWidget().optionDescriptors();
        if (habits) values.stored[QStringLiteral("habits")] = WidgetOptionValue::fromStrings(*habits);
        return values;
    }

    test::TemporarySettingsStore settings;
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDate today{2026, 3, 10};
};

TEST_F(HabitTrackerTest, the_habit_list_is_trimmed_without_blanks_or_repeats_and_defaults_to_three) {
    EXPECT_EQ(HabitTrackerWidget::habits(options(std::nullopt)), (QStringList{"Exercise", "Read", "Meditate"}));
    // Repeats are found after trimming, so " Read\n" and "Read" are one habit, while case still
    // counts and "read" stays a second one.
    EXPECT_EQ(HabitTrackerWidget::habits(options(QStringList{" Read\n", "Read", "   ", "read"})),
              (QStringList{"Read", "read"}));
    WidgetOptionValues wrongKind = options(std::nullopt);
    wrongKind.stored[QStringLiteral("habits")] = WidgetOptionValue::fromString(QStringLiteral("Read"));
    // A stored value of the wrong kind gives no habits at all, not the three defaults, which are
    // for an option that was never stored.
    EXPECT_TRUE(HabitTrackerWidget::habits(wrongKind).isEmpty());
    EXPECT_EQ(HabitTrackerWidget::tooltipText({}, {}, today), QStringLiteral("Habits"));
}

TEST_F(HabitTrackerTest, a_second_tick_unticks_and_leaves_the_state_as_before) {
    const HabitTrackerState before = store().value();
    HabitTrackerWidget::toggle(QStringLiteral("Read"), today, store());
    EXPECT_TRUE(HabitTrackerWidget::isDone(QStringLiteral("Read"), today, store().value()));
    HabitTrackerWidget::toggle(QStringLiteral("Exercise"), today, store());
    EXPECT_EQ(HabitTrackerWidget::tooltipText({"Exercise", "Read", "Meditate"}, store().value(), today),
              QStringLiteral("2 of 3 habits done today"));
    // A tick is accepted for a name outside the list, as after a habit has been removed from it;
    // the count covers only the names passed in.
    HabitTrackerWidget::toggle(QStringLiteral("Gone"), today, store());
    EXPECT_EQ(HabitTrackerWidget::doneCount({"Exercise", "Read", "Meditate"}, today, store().value()), 2)
        << "names no longer listed are not counted";
    for (const char* name : {"Read", "Exercise", "Gone"})
        HabitTrackerWidget::toggle(QString::fromLatin1(name), today, store());
    // Compares the state as a whole, so unticking has to undo everything ticking wrote, in
    // whatever order the habits are unticked.
    EXPECT_EQ(store().value(), before);
}

TEST_F(HabitTrackerTest, a_streak_counts_back_from_yesterday_until_today_is_ticked) {
    const QString habit = QStringLiteral("Read");
    for (int back = 1; back <= 3; ++back)
        HabitTrackerWidget::toggle(habit, today.addDays(-back), store());
    // Today is not ticked yet but still can be, so it does not break the streak and counting
    // starts from yesterday. Two days on, neither that day nor the one before it is ticked, and
    // the streak is 0.
    EXPECT_EQ(HabitTrackerWidget::streak(habit, today, store().value()), 3);
    HabitTrackerWidget::toggle(habit, today, store());
    EXPECT_EQ(HabitTrackerWidget::streak(habit, today, store().value()), 4);
    EXPECT_EQ(HabitTrackerWidget::streak(habit, today.addDays(2), store().value()), 0) << "a whole missed day ends it";
}

TEST_F(HabitTrackerTest, the_best_streak_is_the_longest_of_the_habits_streaks) {
    const QStringList habits{"Read", "Run", "Swim", "Cook"};
    HabitTrackerState state;
    // Read: today and the 5 days before; Run: the 9 days up to yesterday; Swim: 12 days, ending two days ago.
    for (int back = 0; back <= 5; ++back)
        state.done[dayKeyString(today.addDays(-back))].append("Read");
    for (int back = 1; back <= 9; ++back)
        state.done[dayKeyString(today.addDays(-back))].append("Run");
    for (int back = 2; back <= 13; ++back)
        state.done[dayKeyString(today.addDays(-back))].append("Swim");
    // Checks bestStreak against the plain maximum of the single streaks as the day moves back. On
    // day 0 Read has 6, Run 9 and Swim 0, which gives 9; on day 1 Swim's 12 days end on the day
    // before and win with 12.
    for (int day = 0; day < 4; ++day) {
        const QDate at = today.addDays(-day);
        int expected = 0;
        for (const QString& habit : habits)
            expected = std::max(expected, HabitTrackerWidget::streak(habit, at, state));
        EXPECT_EQ(HabitTrackerWidget::bestStreak(habits, at, state), expected) << day;
    }
    EXPECT_EQ(HabitTrackerWidget::bestStreak(habits, today, state), 9);
    // Run's 9 is left out because Run is not in the list passed, and Swim's run ended too early to
    // count today, which leaves Read's 6.
    EXPECT_EQ(HabitTrackerWidget::bestStreak({"Read", "Swim"}, today, state), 6) << "only listed habits count";
    EXPECT_EQ(HabitTrackerWidget::bestStreak({"Cook"}, today, state), 0);
}

// What the face and the hover text work out on each paint stays quick with thousands of habits done every day.
TEST_F(HabitTrackerTest, five_thousand_habits_are_listed_and_counted_quickly) {
    QStringList option;
    for (int i = 0; i < 5000; ++i)
        option << QStringLiteral("Daily habit %1").arg(i, 4, 10, QChar(u'0')); // alike up to the last digits
    // Makes 10,000 entries, so removing repeats is part of the measured work; the result must be
    // the first 5,000 in their order.
    option << option; // each named twice
    HabitTrackerState state;
    const QStringList everyone = option.mid(0, 5000);
    for (int back = 1; back <= 100; ++back)
        state.done[dayKeyString(today.addDays(-back))] = everyone;
    state.done[dayKeyString(today)] = {QStringLiteral("Daily habit 0003")};
    // Gives one habit the longest streak: 0007 was done on each of the last 110 days up to
    // yesterday. 0003 is the one ticked today, but it reaches only 101 days, as it is missing from
    // day 101 back.
    for (int back = 101; back <= 110; ++back)
        state.done[dayKeyString(today.addDays(-back))] = {QStringLiteral("Daily habit 0007")};

    // Started after the data is built, so the bound covers the widget's calls and not the setup.
    QElapsedTimer timer;
    timer.start();
    const QStringList habits = HabitTrackerWidget::habits(options(option));
    EXPECT_EQ(habits, everyone);
    EXPECT_EQ(HabitTrackerWidget::bestStreak(habits, today, state), 110);
    EXPECT_EQ(HabitTrackerWidget::doneCount(habits, today, state), 1);
    // A generous bound: walking each habit alone through every day's list took several seconds here.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(HabitTrackerTest, a_23_hour_day_counts_as_one_day) {
    // The spring change in Berlin: 29 March 2026 has 23 hours.
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const QDate changeDay(2026, 3, 29);
    // Confirms that the time zone data in use has the change, without which the test would run on
    // an ordinary day.
    ASSERT_EQ(QDateTime(changeDay, QTime(0, 0), berlin).secsTo(QDateTime(changeDay.addDays(1), QTime(0, 0), berlin)),
              23 * 3600);
    // Ticks 30, 29 and 28 March. Stepping back 24 hours from midnight on the 30th would land at
    // 23:00 on the 28th and skip the 29th; stepping by calendar date does not.
    for (int back = 0; back < 3; ++back)
        HabitTrackerWidget::toggle(QStringLiteral("Read"), changeDay.addDays(1 - back), store());
    EXPECT_EQ(HabitTrackerWidget::streak(QStringLiteral("Read"), changeDay.addDays(1), store().value()), 3);
}

TEST_F(HabitTrackerTest, four_hundred_days_stay_and_the_four_hundred_and_first_cuts_to_370) {
    HabitTrackerState state;
    // 399 days back plus today makes 400 days.
    const QDate first = today.addDays(-399);
    for (int i = 0; i < 400; ++i)
        state.done[dayKeyString(first.addDays(i))] = {QStringLiteral("Read")};
    store().setValue(state);
    EXPECT_EQ(HabitTrackerWidget::streak(QStringLiteral("Read"), today, store().value()), 400);
    // Adds a second name to a day that already has an entry, so the number of days does not grow.
    HabitTrackerWidget::toggle(QStringLiteral("Other"), today, store());
    EXPECT_EQ(store().value().done.size(), 400u) << "exactly 400 days are kept";
    // Tomorrow is the 401st day. The cut goes down to 370 rather than 400, so the next 30 new days
    // fit without another one. The streak of 370 shows that the newest days are those kept.
    HabitTrackerWidget::toggle(QStringLiteral("Read"), today.addDays(1), store());
    EXPECT_EQ(store().value().done.size(), 370u);
    EXPECT_EQ(HabitTrackerWidget::streak(QStringLiteral("Read"), today.addDays(1), store().value()), 370);
}

TEST_F(HabitTrackerTest, a_damaged_entry_is_the_empty_history) {
    // Each case breaks the expected shape: a day holding a string instead of a list, a list
    // holding a number, and no "done" at all.
    for (const char* json : {R"({"done": {"2026-01-01": "Read"}})", R"({"done": {"2026-01-01": [1]}})", R"({})"})
        EXPECT_FALSE(HabitTrackerState::fromJson(QJsonDocument::fromJson(json).object())) << json;
}

struct HabitFaceCase {
    QSizeF size;
    bool vertical;
    int habits;
    HabitTrackerDockView::Arrangement arrangement;
};

class HabitFaceArrangementTest : public ::testing::TestWithParam<HabitFaceCase> {};

TEST_P(HabitFaceArrangementTest, follows_the_slot_and_the_number_of_habits) {
    QStringList habits;
    for (int i = 0; i < GetParam().habits; ++i)
        habits << QStringLiteral("H%1").arg(i);
    const HabitTrackerDockView view{habits, {}, QDate(2026, 3, 10), {GetParam().size, GetParam().vertical}};
    EXPECT_EQ(view.arrangement(), GetParam().arrangement);
}

using H = HabitTrackerDockView::Arrangement;
// The pairs sit on either side of each limit: a slot of 132 by 44 lists 6 habits and sums up 7,
// one of 88 by 44 lists 3 and sums up 4, and an upright one of 44 by 132 lists 5 and sums up 6.
// The square slot shows the ring even for 3.
INSTANTIATE_TEST_SUITE_P(Slots, HabitFaceArrangementTest,
                         ::testing::Values(HabitFaceCase{{44, 44}, false, 0, H::empty},
                                           HabitFaceCase{{44, 44}, false, 3, H::ringSummary},
                                           HabitFaceCase{{132, 44}, false, 6, H::wideList},
                                           HabitFaceCase{{132, 44}, false, 7, H::wideSummary},
                                           HabitFaceCase{{88, 44}, false, 3, H::wideList},
                                           HabitFaceCase{{88, 44}, false, 4, H::wideSummary},
                                           HabitFaceCase{{44, 132}, true, 5, H::tallList},
                                           HabitFaceCase{{44, 132}, true, 6, H::tallSummary}));

TEST(HabitCheckCircleTest, a_small_mark_keeps_a_ring_of_one_point) {
    EXPECT_EQ((HabitCheckCircle{QStringLiteral("Read"), false, 10}).ringWidth(), 1);
    // In the same proportion a mark of 10 would get a ring of 0.6, which is why the smaller one
    // needs the lower limit of 1.
    EXPECT_EQ((HabitCheckCircle{QStringLiteral("Read"), false, 40}).ringWidth(), 2.4);
}

} // namespace
} // namespace quayline
