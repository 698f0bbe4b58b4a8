/*
 * Checks the reminder logic that works on plain values: the digest, the list filter, the merge
 * after a fetch, and the style names. A digest takes a list of reminders and a moment, and gives
 * sorted views of that list. Nothing here fetches or waits, and the moment is passed in, so the
 * results do not depend on the day of the run.
 */
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class ReminderDigest : public ::testing::Test {
protected:
    const QTimeZone zone{"Europe/Berlin"};
    // Wednesday 3 June 2026, 15:30 in Berlin.
    const QDateTime now{QDate(2026, 6, 3), QTime(15, 30), zone};

    // Without a time the due moment is midnight and dueHasTime is false. That flag tells a
    // reminder due at some point in the day from one due at 00:00.
    CalendarFamilyReminder dueOn(const char* id, int dayOffset, std::optional<QTime> time = std::nullopt,
                                 bool completed = false) const {
        CalendarFamilyReminder reminder;
        reminder.id = QString::fromLatin1(id);
        reminder.due = QDateTime(now.date().addDays(dayOffset), time.value_or(QTime(0, 0)), zone);
        reminder.dueHasTime = time.has_value();
        reminder.isCompleted = completed;
        return reminder;
    }
    static QStringList ids(const QList<CalendarFamilyReminder>& reminders) {
        QStringList result;
        for (const auto& reminder : reminders)
            result.append(reminder.id);
        return result;
    }
};

TEST_F(ReminderDigest, sorts_by_due_and_splits_overdue_today_next_and_upcoming) {
    CalendarFamilyReminder undated;
    undated.id = QStringLiteral("undated");
    // The input is out of order, and "today" and "today-tie" share one midnight, so the result
    // also shows that equal due times keep their order.
    const CalendarFamilyReminderDigest digest{{
                                                  dueOn("in-eight-days", 8),
                                                  dueOn("in-seven-days", 7),
                                                  undated,
                                                  dueOn("today-later", 0, QTime(18, 0)),
                                                  dueOn("today", 0),
                                                  dueOn("today-tie", 0),
                                                  dueOn("today-passed", 0, QTime(9, 0)),
                                                  dueOn("today-passed-done", 0, QTime(8, 0), true),
                                                  dueOn("yesterday", -1),
                                              },
                                              now};
    // The undated reminder is left out, having nothing to sort by.
    EXPECT_EQ(ids(digest.dated()), (QStringList{"yesterday", "today", "today-tie", "today-passed-done", "today-passed",
                                                "today-later", "in-seven-days", "in-eight-days"}));
    // Overdue means not completed and past: with a time, once that time is over (09:00 against
    // 15:30); without one, once the day is over. So "today", stored as 00:00, is not overdue yet.
    EXPECT_EQ(ids(digest.overdue()), (QStringList{"yesterday", "today-passed"}));
    // Takes in what is due up to the end of today, overdue and completed reminders included.
    EXPECT_EQ(ids(digest.dueToday()),
              (QStringList{"yesterday", "today", "today-tie", "today-passed-done", "today-passed", "today-later"}));
    ASSERT_TRUE(digest.nextReminder());
    // The first in due order that is not completed, even if it is overdue.
    EXPECT_EQ(digest.nextReminder()->id, QStringLiteral("yesterday"));
    // Reaches through the seventh day ahead, 10 June; 11 June is out.
    EXPECT_EQ(ids(digest.upcoming()), (QStringList{"yesterday", "today", "today-tie", "today-passed-done",
                                                   "today-passed", "today-later", "in-seven-days"}));

    // Neither a completed reminder nor an undated one can be the next.
    const CalendarFamilyReminderDigest allDone{{dueOn("done", 0, std::nullopt, true), undated}, now};
    EXPECT_FALSE(allDone.nextReminder());
}

TEST(ReminderLists, a_filter_matches_titles_ignoring_case_and_accents_and_blanks_mean_all) {
    const QStringList lists{QStringLiteral("Café"), QStringLiteral("Work"), QStringLiteral("CAFE"),
                            QStringLiteral(" Cafe")};
    // The filter is trimmed but the list titles are not, so " Cafe" with its leading blank does
    // not match. Matches keep the order and spelling of the lists.
    EXPECT_EQ(listsMatchingFilter(QStringLiteral("  cafe\n"), lists), (QStringList{"Café", "CAFE"}));
    EXPECT_EQ(listsMatchingFilter(QStringLiteral("Home"), lists), QStringList{});
    // std::nullopt means no filter at all, unlike the empty result above, where a name was given
    // and no list bears it.
    EXPECT_EQ(listsMatchingFilter(QStringLiteral(" \t"), lists), std::nullopt);
}

TEST(ReminderMerge, keeps_reminders_checked_off_here_after_the_fetch_drops_them) {
    CalendarFamilyReminder open{QStringLiteral("a"), QStringLiteral("Open")};
    CalendarFamilyReminder done{QStringLiteral("b"), QStringLiteral("Done")};
    done.isCompleted = true;
    CalendarFamilyReminder reopenedElsewhere{QStringLiteral("c"), QStringLiteral("Back")};
    CalendarFamilyReminder staleCopy = reopenedElsewhere;
    staleCopy.isCompleted = true;

    // "b" is missing from the fetch and goes to the end. "c" is in both lists and the fetched copy
    // wins, so a reminder reopened elsewhere does not stay checked off.
    const auto merged = mergeCheckedOff({open, reopenedElsewhere}, {done, staleCopy});
    EXPECT_EQ(merged, (QList<CalendarFamilyReminder>{open, reopenedElsewhere, done}));
}

TEST(RemindersStyleTable, raw_values_round_trip_and_others_give_none) {
    for (RemindersStyle style : {RemindersStyle::today, RemindersStyle::next, RemindersStyle::agenda})
        EXPECT_EQ(remindersStyleFromRaw(remindersStyleRaw(style)), style);
    EXPECT_FALSE(remindersStyleFromRaw(u"Today"));
    EXPECT_EQ(CalendarFamilyReminder{}.displayTitle(), QStringLiteral("Untitled Reminder"));
}

} // namespace
} // namespace quayline
