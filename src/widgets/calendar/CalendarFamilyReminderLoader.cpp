/*
 * Turns the store's reminder lists into one published list of items. A refresh asks for access,
 * resolves the list filter, fetches on the pool and returns through the application's event loop
 * to publish, where a generation number discards a fetch overtaken by a newer one. Reminders
 * checked off here are remembered apart from the items, so that they can be merged into a later
 * fetch. The private setters signal only when the value differs.
 */
#include "widgets/calendar/CalendarFamilyReminderLoader.h"

#include "platform/Calendars.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace quayline {

CalendarFamilyReminderLoader::CalendarFamilyReminderLoader(CalendarFamilyStore& store, std::function<QDateTime()> now,
                                                           QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(now)) {
    // The constructor starts no fetch itself: the items stay empty and unloaded until the first
    // refresh() or the store's first change.
    connect(&m_store, &CalendarFamilyStore::changed, this, &CalendarFamilyReminderLoader::refresh);
}

// Matching goes by title, so two lists sharing a matching title are both kept. An empty result
// means the filter names no list, while nullopt means no filter; callers must tell the two apart.
std::optional<QList<CalendarStoreList>> CalendarFamilyReminderLoader::resolvedLists() const {
    const QList<CalendarStoreList> lists = m_store.source().reminderLists();
    QStringList titles;
    for (const CalendarStoreList& list : lists)
        titles.append(list.title);
    const std::optional<QStringList> matching = listsMatchingFilter(m_listFilter, titles);
    if (!matching) return std::nullopt;
    QList<CalendarStoreList> result;
    for (const CalendarStoreList& list : lists)
        if (matching->contains(list.title)) result.append(list);
    return result;
}

void CalendarFamilyReminderLoader::setItems(QList<CalendarFamilyReminder> items) {
    // The whole lists are compared, so a refresh that finds the same reminders in the same order
    // stays silent.
    if (items == m_items) return;
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}

void CalendarFamilyReminderLoader::setLoaded() {
    if (m_hasLoaded) return;
    m_hasLoaded = true;
    Q_EMIT hasLoadedChanged();
}

void CalendarFamilyReminderLoader::setListMissing(bool missing) {
    if (missing == m_listMissing) return;
    m_listMissing = missing;
    Q_EMIT listMissingChanged();
}

void CalendarFamilyReminderLoader::refresh() {
    m_store.requestAccess(CalendarFamilyApp::reminders, [self = QPointer(this)](CalendarFamilyAccess access) {
        // The answer may come after the loader is gone, hence the guarded pointer here and in the
        // other callbacks.
        if (!self) return;
        if (access != self->m_access) {
            self->m_access = access;
            Q_EMIT self->accessChanged();
        }
        if (access != CalendarFamilyAccess::granted) {
            self->setItems({});
            self->setLoaded();
            return;
        }
        self->m_store.store(CalendarFamilyApp::reminders);
        // Counted before the filter is checked, so that a fetch still running for an earlier
        // filter cannot refill the items cleared below for a missing list.
        const qint64 generation = ++self->m_generation;
        const std::optional<QList<CalendarStoreList>> lists = self->resolvedLists();
        self->setListMissing(lists && lists->isEmpty());
        if (self->m_listMissing) {
            self->setItems({});
            self->setLoaded();
            return;
        }
        // Left unset for every list; an empty set of ids never gets this far, since a missing list
        // has already returned.
        std::optional<QStringList> ids;
        if (lists) {
            ids.emplace();
            for (const CalendarStoreList& list : *lists)
                ids->append(list.id);
        }
        // The worker uses only its own share of the source and its copies of the ids; `self` is
        // merely carried along and tested back on the main thread. The lambda is mutable so that
        // the source can be moved on into the queued call.
        platform::Calendars::fetchPool().start([self, source = self->m_store.sharedSource(), ids, generation]() mutable {
            QList<CalendarFamilyReminder> fetched = source->incompleteReminders(ids);
            // The source goes on the main thread, should this fetch hold it last.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, fetched = std::move(fetched), source = std::move(source)]() mutable {
                    if (self) self->publish(generation, std::move(fetched));
                },
                Qt::QueuedConnection);
        });
    });
}

void CalendarFamilyReminderLoader::publish(qint64 generation, QList<CalendarFamilyReminder> fetched) {
    // If refresh 4 is still fetching when refresh 5 starts, publish(4) finds m_generation at 5 and
    // drops its result.
    if (generation != m_generation) return;
    setItems(mergeCheckedOff(std::move(fetched), m_checkedOff.values()));
    setLoaded();
}

void CalendarFamilyReminderLoader::setCompleted(const CalendarFamilyReminder& reminder, bool completed) {
    // Nothing changes here until the source reports the save, so a failed one leaves both the
    // items and m_checkedOff as they were.
    m_store.source().setReminderCompleted(reminder.id, completed,
                                          [self = QPointer(this), reminder, completed](bool saved) {
                                              if (!self || !saved) return;
                                              CalendarFamilyReminder copy = reminder;
                                              copy.isCompleted = completed;
                                              if (completed)
                                                  self->m_checkedOff.insert(copy.id, copy);
                                              else
                                                  self->m_checkedOff.remove(copy.id);
                                              // Edited as a copy because setItems() compares
                                              // against m_items; a change made in place would look
                                              // like no change and emit nothing.
                                              QList<CalendarFamilyReminder> items = self->m_items;
                                              for (CalendarFamilyReminder& item : items)
                                                  if (item.id == copy.id) {
                                                      item = copy;
                                                      self->setItems(std::move(items));
                                                      // The list has just been moved from, so the loop
                                                      // must not go on.
                                                      break;
                                                  }
                                          });
}

void CalendarFamilyReminderLoader::addReminder(const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || m_access != CalendarFamilyAccess::granted) return;
    std::optional<CalendarStoreList> list;
    // A filter that names no list falls back to the default list, just as no filter does.
    if (const auto lists = resolvedLists(); lists && !lists->isEmpty())
        list = lists->front();
    else
        list = m_store.source().defaultReminderList();
    if (!list) return;
    m_store.source().addReminder(trimmed, list->id, m_now().date(),
                                 [self = QPointer(this)](std::optional<CalendarFamilyReminder> added) {
                                     if (!self || !added) return;
                                     // Shown at the end at once, without waiting for a refresh.
                                     QList<CalendarFamilyReminder> items = self->m_items;
                                     items.append(std::move(*added));
                                     self->setItems(std::move(items));
                                 });
}

} // namespace quayline
