/*
 * Turns the platform's calendar records into the widgets' own types and keeps a sorted list of
 * events for a date window. A load sets the window and calls refresh, which asks the store for
 * access, has it renew its source if full access is new, and then fetches on a pool thread. The
 * result returns to the main thread through a queued call, where publish takes it only if no newer
 * fetch has started. The store's changed signal runs refresh again, so first loads and later
 * updates share one path.
 */
#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include "platform/Calendars.h"
#include "platform/Platform.h"
#include "widgets/audio/LiveWidgetModels.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>

namespace quayline {

namespace {

const QString storeModelId = QStringLiteral("calendarFamilyStore");

// Hands out a reference to the static pointer, so install can assign through it and shared can
// read it. It is null until something is installed.
const platform::Platform*& installedPlatform() {
    static const platform::Platform* platform = nullptr;
    return platform;
}

platform::Calendars::Entity entityOf(CalendarFamilyApp app) {
    return app == CalendarFamilyApp::calendar ? platform::Calendars::Entity::events
                                              : platform::Calendars::Entity::tasks;
}

// An invalid colour becomes none here, so callers test one optional instead of asking the colour
// whether it is valid.
std::optional<CalendarStoreList> listOf(const std::optional<platform::Calendars::Calendar>& calendar) {
    if (!calendar) return std::nullopt;
    return CalendarStoreList{calendar->id, calendar->title,
                             calendar->color.isValid() ? std::optional(calendar->color) : std::nullopt};
}

CalendarFamilyReminder reminderOf(const platform::Calendars::Task& task) {
    CalendarFamilyReminder reminder;
    reminder.id = task.id;
    reminder.title = task.title;
    reminder.due = task.due;
    // A time flag without a due date is dropped, so dueHasTime being true implies that due is set.
    reminder.dueHasTime = task.due && task.dueHasTime;
    const auto list = listOf(task.list);
    reminder.listTitle = list ? list->title : QString();
    // The system's orange where the list has no colour of its own.
    reminder.listColor = list && list->color ? *list->color : QColor(255, 149, 0);
    reminder.isCompleted = task.isCompleted;
    return reminder;
}

} // namespace

PlatformCalendarSource::PlatformCalendarSource(std::shared_ptr<platform::Calendars> calendars)
    : m_calendars(std::move(calendars)) {}

CalendarEventSource::Status PlatformCalendarSource::status(CalendarFamilyApp app) const {
    // The cast goes by number, so both enums must give the same state the same value. Reordering
    // the enumerators of one alone would silently turn one status into another.
    return Status(int(m_calendars->status(entityOf(app))));
}

bool PlatformCalendarSource::hasUsageDescription(CalendarFamilyApp app) const {
    return m_calendars->hasUsageDescription(entityOf(app));
}

void PlatformCalendarSource::requestFullAccess(CalendarFamilyApp app, std::function<void(bool failed)> done) {
    m_calendars->requestFullAccess(entityOf(app), std::move(done));
}

void PlatformCalendarSource::renewStore() {
    m_calendars->renewStore();
}

QList<CalendarStoreEvent> PlatformCalendarSource::events(const QDateTime& start, const QDateTime& end) const {
    QList<CalendarStoreEvent> events;
    for (const platform::Calendars::Event& occurrence : m_calendars->events(start, end)) {
        CalendarStoreEvent event;
        event.eventIdentifier = occurrence.id;
        event.start = occurrence.start;
        event.end = occurrence.end;
        event.title = occurrence.title;
        event.isAllDay = occurrence.isAllDay;
        // Without a calendar, hasCalendar, the colour and the title keep the defaults of
        // CalendarStoreEvent.
        if (const auto calendar = listOf(occurrence.calendar)) {
            event.hasCalendar = true;
            event.calendarColor = calendar->color;
            event.calendarTitle = calendar->title;
        }
        event.location = occurrence.location;
        event.url = occurrence.url;
        // Absent and empty notes both count as having none, while the notes field below still
        // carries the difference.
        event.hasNotes = occurrence.notes && !occurrence.notes->isEmpty();
        event.notes = occurrence.notes;
        event.attendeeCount = occurrence.attendeeCount;
        events.append(std::move(event));
    }
    return events;
}

QList<CalendarStoreList> PlatformCalendarSource::reminderLists() const {
    QList<CalendarStoreList> lists;
    for (const auto& list : m_calendars->calendars(platform::Calendars::Entity::tasks))
        lists.append(*listOf(list));
    return lists;
}

// The platform gives only an id, so the list is looked up among all task lists. The result is none
// both when there is no default and when its id matches no list.
std::optional<CalendarStoreList> PlatformCalendarSource::defaultReminderList() const {
    const std::optional<QString> id = m_calendars->defaultTaskList();
    if (!id) return std::nullopt;
    for (const CalendarStoreList& list : reminderLists())
        if (list.id == *id) return list;
    return std::nullopt;
}

QList<CalendarFamilyReminder>
PlatformCalendarSource::incompleteReminders(const std::optional<QStringList>& listIds) const {
    QList<CalendarFamilyReminder> reminders;
    for (const platform::Calendars::Task& task : m_calendars->incompleteTasks(listIds))
        reminders.append(reminderOf(task));
    return reminders;
}

void PlatformCalendarSource::setReminderCompleted(const QString& id, bool completed,
                                                  std::function<void(bool saved)> done) {
    m_calendars->setCompleted(id, completed, std::move(done));
}

void PlatformCalendarSource::addReminder(const QString& title, const QString& listId, const QDate& day,
                                         std::function<void(std::optional<CalendarFamilyReminder>)> done) {
    m_calendars->createTaskDueOn(title, listId, day,
                                 [done = std::move(done)](std::optional<platform::Calendars::Task> task) {
                                     // An unsaved task is passed on as none, so reminderOf is
                                     // never given an empty record.
                                     done(task ? std::optional(reminderOf(*task)) : std::nullopt);
                                 });
}

// The deleter does nothing: the caller keeps ownership, and the source must outlive this store and
// every fetch that holds sharedSource. No change signal is connected here, unlike in the
// constructor below.
CalendarFamilyStore::CalendarFamilyStore(CalendarEventSource& source, QObject* parent)
    : QObject(parent)
    , m_source(&source, [](CalendarEventSource*) {}) {
    takeFullAccessEntities();
}

CalendarFamilyStore::CalendarFamilyStore(std::shared_ptr<platform::Calendars> calendars, QObject* parent)
    : QObject(parent)
    , m_source(std::make_shared<PlatformCalendarSource>(calendars)) {
    takeFullAccessEntities();
    connect(calendars.get(), &platform::Calendars::changed, this, &CalendarFamilyStore::changed);
}

// Gives null before an install, so callers have to check. The factory captures the platform
// pointer and takes its shared calendars when the store is made.
CalendarFamilyStore* CalendarFamilyStore::shared() {
    const platform::Platform* platform = installedPlatform();
    if (!platform) return nullptr;
    return LiveWidgetModels::model<CalendarFamilyStore>(
        storeModelId, [platform] { return std::make_unique<CalendarFamilyStore>(platform->sharedCalendars()); });
}

void CalendarFamilyStore::install(const platform::Platform* platform) {
    if (!platform) LiveWidgetModels::remove(storeModelId);
    installedPlatform() = platform;
}

// Builds the set anew instead of adding to it, so an entity whose full access is gone by now drops
// out and a later grant counts as new again.
void CalendarFamilyStore::takeFullAccessEntities() {
    QSet<CalendarFamilyApp> entities;
    for (CalendarFamilyApp app : {CalendarFamilyApp::calendar, CalendarFamilyApp::reminders})
        if (m_source->status(app) == CalendarEventSource::Status::fullAccess) entities.insert(app);
    m_fullAccessEntities = entities;
}

CalendarEventSource& CalendarFamilyStore::store(CalendarFamilyApp app) {
    // If the store was made without access and the user then grants calendar, the first call here
    // finds it absent from the set, renews the source and takes the set again. The next call finds
    // it there and returns at once, without even asking for the status.
    if (!m_fullAccessEntities.contains(app) && m_source->status(app) == CalendarEventSource::Status::fullAccess) {
        m_source->renewStore();
        takeFullAccessEntities();
    }
    return *m_source;
}

void CalendarFamilyStore::requestAccess(CalendarFamilyApp app, std::function<void(CalendarFamilyAccess)> done) {
    using Status = CalendarEventSource::Status;
    const Status status = m_source->status(app);
    // A settled status is answered before this method returns, so callers must be ready for a
    // synchronous callback. Restricted and write-only count as denied, since only full access lets
    // the loaders read.
    if (status != Status::notDetermined)
        return done(status == Status::fullAccess ? CalendarFamilyAccess::granted : CalendarFamilyAccess::denied);
    if (!m_source->hasUsageDescription(app)) return done(CalendarFamilyAccess::denied);
    auto& waiting = m_pending[app];
    waiting.append(std::move(done));
    // Only the first caller starts a request. If three loaders ask in turn, the list grows to 1, 2
    // and 3, and the single answer serves all three.
    if (waiting.size() > 1) return;
    m_source->requestFullAccess(app, [this, self = QPointer(this), app](bool failed) {
        if (!self) return;
        CalendarFamilyAccess access = CalendarFamilyAccess::denied;
        if (!failed) {
            // The status is read again after the request instead of being inferred from it. If it
            // is still undetermined, the answer is unknown rather than denied, and a later call
            // may ask again.
            const Status after = m_source->status(app);
            access = after == Status::fullAccess      ? CalendarFamilyAccess::granted
                     : after == Status::notDetermined ? CalendarFamilyAccess::unknown
                                                      : CalendarFamilyAccess::denied;
        }
        // Taking the list out before running it lets a callback call requestAccess again: that
        // call starts a new list instead of growing the one being walked.
        for (const auto& callback : m_pending.take(app))
            callback(access);
    });
}

// The store is held by reference and must outlive the loader. Nothing is fetched until a load, a
// refresh or a change signal; without a load the default relative window applies.
CalendarFamilyEventLoader::CalendarFamilyEventLoader(CalendarFamilyStore& store, std::function<QDateTime()> now,
                                                     QColor accent, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(now))
    , m_accent(accent) {
    connect(&m_store, &CalendarFamilyStore::changed, this, &CalendarFamilyEventLoader::refresh);
}

void CalendarFamilyEventLoader::load(int days, int pastDays) {
    m_window = Relative{days, pastDays};
    refresh();
}

void CalendarFamilyEventLoader::load(const QDateTime& start, const QDateTime& end) {
    m_window = Fixed{start, end};
    refresh();
}

// A relative window is worked out from the day of `now` on each call, so it moves on at midnight.
// With days 7 and pastDays 1 on 10 March, it runs from the start of 9 March to the start of 18
// March, which covers the 17th in full.
std::optional<std::pair<QDateTime, QDateTime>> CalendarFamilyEventLoader::range(const QDateTime& now) const {
    if (const auto* fixed = std::get_if<Fixed>(&m_window)) return std::pair{fixed->start, fixed->end};
    const auto& relative = std::get<Relative>(m_window);
    const QDate today = now.date();
    const QDate first = today.addDays(-qint64(relative.pastDays));
    const QDate last = today.addDays(qint64(relative.days) + 1);
    // Asking for the start of each day, rather than adding 24-hour steps, keeps the bounds right
    // across daylight saving changes.
    const QDateTime start = first.startOfDay(now.timeZone());
    const QDateTime end = last.startOfDay(now.timeZone());
    if (!start.isValid() || !end.isValid()) return std::nullopt;
    return std::pair{start, end};
}

// Goes one way only: once loaded, the loader stays so through later refreshes, and the signal is
// sent a single time.
void CalendarFamilyEventLoader::setLoaded() {
    if (m_hasLoaded) return;
    m_hasLoaded = true;
    Q_EMIT hasLoadedChanged();
}

void CalendarFamilyEventLoader::refresh() {
    m_store.requestAccess(CalendarFamilyApp::calendar, [self = QPointer(this)](CalendarFamilyAccess access) {
        if (!self) return;
        if (access != self->m_access) {
            self->m_access = access;
            Q_EMIT self->accessChanged();
        }
        // A refusal empties the list and still counts as loaded, so a view can tell an answer
        // without events from one still awaited.
        if (access != CalendarFamilyAccess::granted) {
            if (!self->m_events.isEmpty()) {
                self->m_events.clear();
                Q_EMIT self->eventsChanged();
            }
            self->setLoaded();
            return;
        }
        // Called for its side effect: a source that has just been given access is renewed before
        // the fetch below reads from it.
        self->m_store.store(CalendarFamilyApp::calendar);
        // Numbers the fetch. If fetches 5 and 6 overlap and 5 ends last, publish compares 5 with
        // the current 6 and drops it.
        const qint64 generation = ++self->m_generation;
        const auto range = self->range(self->m_now());
        if (!range) return;
        platform::Calendars::fetchPool().start([self, source = self->m_store.sharedSource(), accent = self->m_accent,
                                              range = *range, generation]() mutable {
            QList<CalendarFamilyEvent> events;
            for (const CalendarStoreEvent& stored : source->events(range.first, range.second))
                if (auto event = CalendarFamilyEvent::from(stored, accent)) events.append(std::move(*event));
            // Events with equal starts keep the order in which the source gave them, so the sort
            // itself never makes unchanged data look different in publish.
            std::stable_sort(
                events.begin(), events.end(),
                [](const CalendarFamilyEvent& a, const CalendarFamilyEvent& b) { return a.start < b.start; });
            // The loader may be gone by now: hand over to the main thread, which alone reads the pointer and
            // lets go of the source, should this fetch hold it last.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, events = std::move(events), source = std::move(source)]() mutable {
                    if (self) self->publish(generation, std::move(events));
                },
                Qt::QueuedConnection);
        });
    });
}

void CalendarFamilyEventLoader::publish(qint64 generation, QList<CalendarFamilyEvent> events) {
    if (generation != m_generation) return;
    // An equal list sends no signal, which spares the views a redraw when a database change did
    // not touch this window. The loaded flag follows the events, so its listeners already see the
    // new list.
    if (events != m_events) {
        m_events = std::move(events);
        Q_EMIT eventsChanged();
    }
    setLoaded();
}

} // namespace quayline
