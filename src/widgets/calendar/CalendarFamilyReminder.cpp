/*
 * Holds the rules that sort, filter and merge reminders, without any loading or drawing. The
 * digest's queries all start from dated(), which drops reminders without a due time and sorts the
 * rest, so the later steps can read the due time without checking it. Days are judged in the time
 * zone of the digest's `now`.
 */
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace quayline {

namespace {

// Case and accents folded: decomposed, marks dropped, case folded.
QString folded(const QString& text) {
    // Decomposing splits an accented letter into a base letter and a mark, which the loop can then
    // drop: "Café" and "CAFE" both end as "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) result.append(c);
    return result.toCaseFolded();
}

// The due time must be set. With a time of day, 09:00 has passed at 09:01; without one, the
// reminder passes only when its day is over, so one due today is not yet late.
bool dueHasPassed(const CalendarFamilyReminder& reminder, const QDateTime& now) {
    if (reminder.dueHasTime) return *reminder.due < now;
    return *reminder.due < now.date().startOfDay(now.timeZone());
}

} // namespace

QString CalendarFamilyReminder::displayTitle() const {
    if (!title.isEmpty()) return title;
    //: Reminders widget fallback title
    return QCoreApplication::translate("CalendarFamilyReminder", "Untitled Reminder");
}

std::optional<RemindersStyle> remindersStyleFromRaw(QStringView raw) {
    // Compares with remindersStyleRaw(), so the spellings live in one place. A new style must be
    // added to this list to be recognised.
    for (RemindersStyle style : {RemindersStyle::today, RemindersStyle::next, RemindersStyle::agenda})
        if (raw == remindersStyleRaw(style)) return style;
    return std::nullopt;
}

QString remindersStyleRaw(RemindersStyle style) {
    switch (style) {
    case RemindersStyle::today:
        return QStringLiteral("today");
    case RemindersStyle::next:
        return QStringLiteral("next");
    case RemindersStyle::agenda:
        return QStringLiteral("agenda");
    }
    return {};
}

// None means no filter was given, while an empty list means the filter matched no title. Lists
// whose titles differ only in case or accents all match.
std::optional<QStringList> listsMatchingFilter(const QString& filter, const QStringList& listTitles) {
    const QString name = filter.trimmed();
    if (name.isEmpty()) return std::nullopt;
    const QString key = folded(name);
    QStringList matches;
    for (const QString& title : listTitles)
        if (folded(title) == key) matches.append(title);
    return matches;
}

// The fetched copy wins when an id is in both lists; the others go at the end.
QList<CalendarFamilyReminder> mergeCheckedOff(QList<CalendarFamilyReminder> fetched,
                                              const QList<CalendarFamilyReminder>& checkedOff) {
    QSet<QString> ids;
    for (const CalendarFamilyReminder& reminder : fetched)
        ids.insert(reminder.id);
    for (const CalendarFamilyReminder& reminder : checkedOff)
        if (!ids.contains(reminder.id)) fetched.append(reminder);
    return fetched;
}

QList<CalendarFamilyReminder> CalendarFamilyReminderDigest::dated() const {
    QList<CalendarFamilyReminder> result;
    for (const CalendarFamilyReminder& reminder : items)
        if (reminder.due) result.append(reminder);
    // Stable, so reminders due at the same moment keep their order in items.
    std::stable_sort(result.begin(), result.end(),
                     [](const CalendarFamilyReminder& a, const CalendarFamilyReminder& b) { return *a.due < *b.due; });
    return result;
}

QList<CalendarFamilyReminder> CalendarFamilyReminderDigest::overdue() const {
    QList<CalendarFamilyReminder> result = dated();
    result.removeIf([&](const CalendarFamilyReminder& r) { return r.isCompleted || !dueHasPassed(r, now); });
    return result;
}

// Includes what passed on earlier days as well as today's, completed ones too: on Wednesday, a
// reminder from Monday is still listed.
QList<CalendarFamilyReminder> CalendarFamilyReminderDigest::dueToday() const {
    QList<CalendarFamilyReminder> result = dated();
    result.removeIf([&](const CalendarFamilyReminder& r) {
        return !dueHasPassed(r, now) && r.due->toTimeZone(now.timeZone()).date() != now.date();
    });
    return result;
}

// The earliest open reminder, which may already be overdue.
std::optional<CalendarFamilyReminder> CalendarFamilyReminderDigest::nextReminder() const {
    for (const CalendarFamilyReminder& reminder : dated())
        if (!reminder.isCompleted) return reminder;
    return std::nullopt;
}

QList<CalendarFamilyReminder> CalendarFamilyReminderDigest::upcoming() const {
    // The limit is exclusive and covers today plus seven whole days: on a Monday it is the start
    // of Tuesday next week. There is no lower bound, so overdue and completed reminders stay in.
    QDateTime limit = now.date().addDays(8).startOfDay(now.timeZone());
    if (!limit.isValid()) limit = now;
    QList<CalendarFamilyReminder> result = dated();
    result.removeIf([&](const CalendarFamilyReminder& r) { return !(*r.due < limit); });
    return result;
}

} // namespace quayline
