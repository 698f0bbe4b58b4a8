#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quayline {

// A list of reminders (or a calendar) as the store names it.
struct CalendarStoreList {
    QString id;
    QString title;
    std::optional<QColor> color;
    friend bool operator==(const CalendarStoreList&, const CalendarStoreList&) = default;
};

// One reminder of the user's lists. Due without a time means due for its whole day.
struct CalendarFamilyReminder {
    QString id;
    QString title;
    std::optional<QDateTime> due;
    bool dueHasTime = false;
    QString listTitle;
    QColor listColor;
    bool isCompleted = false;

    QString displayTitle() const;

    friend bool operator==(const CalendarFamilyReminder&, const CalendarFamilyReminder&) = default;
};

enum class RemindersStyle { today, next, agenda };
std::optional<RemindersStyle> remindersStyleFromRaw(QStringView raw);
QString remindersStyleRaw(RemindersStyle style);

// The lists a filter names: every title equal to the trimmed filter with case and accents ignored; none
// when the filter is blank, which means every list.
std::optional<QStringList> listsMatchingFilter(const QString& filter, const QStringList& listTitles);

// The fetched reminders, then those completed here that the fetch no longer returns (it never returns
// completed ones), so that a reminder checked off stays in view, marked.
QList<CalendarFamilyReminder> mergeCheckedOff(QList<CalendarFamilyReminder> fetched,
                                              const QList<CalendarFamilyReminder>& checkedOff);

// The widget's lists of the reminders at a reference time, in the time zone of that time.
struct CalendarFamilyReminderDigest {
    QList<CalendarFamilyReminder> items;
    QDateTime now;

    // The reminders with a due date, by due date; ties keep their order.
    QList<CalendarFamilyReminder> dated() const;
    QList<CalendarFamilyReminder> overdue() const;
    // Due on the reference day or already past, completed or not.
    QList<CalendarFamilyReminder> dueToday() const;
    std::optional<CalendarFamilyReminder> nextReminder() const;
    // Due before the eighth day after the reference day, overdue ones included.
    QList<CalendarFamilyReminder> upcoming() const;

    friend bool operator==(const CalendarFamilyReminderDigest&, const CalendarFamilyReminderDigest&) = default;
};

} // namespace quayline
