#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace quayline {

// Keeps the incomplete reminders of every list, or of the lists a filter names, current; reminders completed
// here stay in view, marked, until reopened. Fetches off the main thread; of overlapping refreshes only the
// newest started publishes. Main thread.
class CalendarFamilyReminderLoader : public QObject {
    Q_OBJECT
public:
    // `now` gives the wall time whose day a new reminder is due on.
    CalendarFamilyReminderLoader(CalendarFamilyStore& store, std::function<QDateTime()> now, QObject* parent = nullptr);

    CalendarFamilyAccess access() const { return m_access; }
    const QList<CalendarFamilyReminder>& items() const { return m_items; }
    bool hasLoaded() const { return m_hasLoaded; }
    // A filter is set and names no list.
    bool listMissing() const { return m_listMissing; }
    const QString& listFilter() const { return m_listFilter; }
    // Takes effect at the next refresh.
    void setListFilter(const QString& filter) { m_listFilter = filter; }

    void refresh();
    // Saves the reminder's completion; once saved, its copy in `items` follows.
    void setCompleted(const CalendarFamilyReminder& reminder, bool completed);
    // A reminder due today in the first list the filter names, else the default list; blank titles are ignored.
    void addReminder(const QString& title);
    // The lists the filter selects; none when it selects every list.
    std::optional<QList<CalendarStoreList>> resolvedLists() const;

Q_SIGNALS:
    void accessChanged();
    void itemsChanged();
    void hasLoadedChanged();
    void listMissingChanged();

private:
    void setItems(QList<CalendarFamilyReminder> items);
    void setLoaded();
    void setListMissing(bool missing);
    void publish(qint64 generation, QList<CalendarFamilyReminder> fetched);

    CalendarFamilyStore& m_store;
    std::function<QDateTime()> m_now;
    CalendarFamilyAccess m_access = CalendarFamilyAccess::unknown;
    QList<CalendarFamilyReminder> m_items;
    bool m_hasLoaded = false;
    bool m_listMissing = false;
    QString m_listFilter;
    qint64 m_generation = 0;
    QHash<QString, CalendarFamilyReminder> m_checkedOff;
};

} // namespace quayline
