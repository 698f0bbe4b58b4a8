/*
 * Serves calendars, events and tasks through libecal, with one client per enabled source held in a
 * map. connectSources matches that map to the registry; a new client enters it first and then gets
 * a live view whose signals lead to the change callback. The map is changed under a mutex, and
 * fetches hold it only while they take their own client references, not during their blocking
 * calls. Asynchronous calls carry a heap-allocated Pending through GLib, whose callback checks
 * that the store still exists before using it.
 */
#include "platform/x11/calendar/EdsCalendarStore.h"

#include "platform/Deadline.h"
#include "platform/x11/calendar/EventRecurrence.h"

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::x11 {

namespace {

// Ids are the source's UID and the component's; a source UID names a file, so it has no slash.
QString joinedId(const QString& sourceId, const char* componentId) {
    // A component without a UID gives an id that ends in the slash, which splitId turns back into
    // an empty second part.
    return sourceId + u'/' + QString::fromUtf8(componentId ? componentId : "");
}

// Cuts at the first slash, so a component UID may contain more of them: "work/a/b" gives "work"
// and "a/b". Without a slash, or with nothing before it, both parts are empty, and setCompleted
// takes the empty source as a failure.
std::pair<QString, QString> splitId(const QString& id) {
    const qsizetype slash = id.indexOf(u'/');
    if (slash <= 0) return {};
    return {id.left(slash), id.mid(slash + 1)};
}

// Opens a client without waiting for a remote store to connect: it starts from its cache, and its view reports
// what arrives later.
constexpr guint32 noWait = guint32(-1);

const char* extensionOf(Calendars::Entity entity) {
    return entity == Calendars::Entity::events ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
}

ECalClientSourceType sourceTypeOf(Calendars::Entity entity) {
    return entity == Calendars::Entity::events ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS;
}

Calendars::Calendar calendarOf(ESource* source, Calendars::Entity entity) {
    Calendars::Calendar calendar;
    calendar.id = QString::fromUtf8(e_source_get_uid(source));
    calendar.title = QString::fromUtf8(e_source_get_display_name(source));
    // Asking a source for an extension it lacks would create that extension, so its presence is
    // tested first. Without one the calendar keeps its default colour.
    if (e_source_has_extension(source, extensionOf(entity))) {
        auto* selectable = E_SOURCE_SELECTABLE(e_source_get_extension(source, extensionOf(entity)));
        if (gchar* color = e_source_selectable_dup_color(selectable)) {
            calendar.color = QColor(QString::fromUtf8(color));
            g_free(color);
        }
    }
    return calendar;
}

Calendars::Task taskOf(ICalComponent* component, const Calendars::Calendar& list) {
    Calendars::Task task;
    task.id = joinedId(list.id, i_cal_component_get_uid(component));
    task.list = list;
    task.title = QString::fromUtf8(i_cal_component_get_summary(component));
    ICalTime* due = i_cal_component_get_due(component);
    bool isDate = false;
    // A due date without a time sets isDate, so the task gets a due day with dueHasTime false. A
    // missing or unreadable due time leaves the due field unset.
    const QDateTime when = dateTimeOf(due, &isDate);
    if (due) g_object_unref(due);
    if (when.isValid()) {
        task.due = when;
        task.dueHasTime = !isDate;
    }
    task.isCompleted = i_cal_component_get_status(component) == I_CAL_STATUS_COMPLETED;
    return task;
}

// A fetch's calls, cancelled at the time-out from a thread of its own: the main thread, whose loop a timer would
// need, may itself be waiting for the thread that fetches.
class FetchDeadline {
public:
    GCancellable* cancellable() const { return m_cancellable.get(); }
    // The timer is what cancels this cancellable, so being cancelled means that the time has run
    // out. One deadline covers a whole fetch, not each call in it.
    bool expired() const { return g_cancellable_is_cancelled(m_cancellable.get()); }

private:
    const std::unique_ptr<GCancellable, decltype(&g_object_unref)> m_cancellable{g_cancellable_new(), g_object_unref};
    // After the cancellable, so that it goes first.
    const Deadline m_timer{std::chrono::milliseconds(EdsCalendarStore::fetchTimeoutMs),
                           [cancellable = m_cancellable.get()] { g_cancellable_cancel(cancellable); }};
};

// The server's query for what may occur in [start, end): the events that do, and every recurring one. The server
// would expand a recurring event to answer whether it occurs, without bound; it is expanded here instead.
QByteArray occurrenceQuery(time_t start, time_t end) {
    // The query language takes times as UTC text: the time 0 becomes "19700101T000000Z". Both
    // strings are allocated by the library and freed below, once the query has copied them.
    gchar* from = isodate_from_time_t(start);
    gchar* to = isodate_from_time_t(end);
    const QByteArray query = QByteArray("(or (has-recurrences?) (occur-in-time-range? (make-time \"") + from +
                             "\") (make-time \"" + to + "\")))";
    g_free(from);
    g_free(to);
    return query;
}

} // namespace

// An asynchronous call's state, handed to GLib: whether the backend is still there, and what to call.
struct EdsCalendarStore::Pending {
    // GLib runs the callback of a cancelled call too, possibly after the store is gone. The owner
    // pointer may therefore be used only while this has not expired.
    std::weak_ptr<bool> alive;
    EdsCalendarStore* owner;
    QString sourceId;
    Entity entity = Entity::events;
    bool completed = false;
    Calendar list;
    std::function<void(bool)> done;
    std::function<void(std::optional<Task>)> made;
    // Owned: the destructor drops this reference, so whoever sets it must hand over one of its
    // own.
    ICalComponent* component = nullptr;

    bool ownerAlive() const { return !alive.expired(); }
    ~Pending() {
        if (component) g_object_unref(component);
    }
};

void EdsCalendarStore::stopView(void* view) {
    e_cal_client_view_stop(E_CAL_CLIENT_VIEW(view), nullptr);
}

EdsCalendarStore::EdsCalendarStore(std::function<void()> changed)
    : m_changed(std::move(changed)) {}

EdsCalendarStore::~EdsCalendarStore() {
    // Waits for a fetch that is just copying its client references; the clients are then released
    // and the map is emptied under the same lock.
    std::lock_guard lock(m_mutex);
    for (const Client& client : std::as_const(m_clients))
        releaseClient(client.client, client.view, stopView, this);
    m_clients.clear();
}

void EdsCalendarStore::open(std::function<void(const QString& failure)> answered) {
    openRegistry(std::move(answered));
}

// Brings the clients in line with the enabled sources and can run again at any time: known sources
// get their title and colour refreshed, new ones start to connect, and those no longer enabled are
// dropped.
void EdsCalendarStore::connectSources() {
    QSet<QString> enabled;
    for (Entity entity : {Entity::events, Entity::tasks}) {
        GList* sources = e_source_registry_list_enabled(m_registry, extensionOf(entity));
        for (GList* item = sources; item; item = item->next) {
            ESource* source = E_SOURCE(item->data);
            const QString id = QString::fromUtf8(e_source_get_uid(source));
            enabled.insert(id);
            if (m_clients.contains(id)) {
                std::lock_guard lock(m_mutex);
                // Fetches on worker threads copy this value, so it is replaced under the lock.
                m_clients[id].calendar = calendarOf(source, entity);
                continue;
            }
            // A source whose connection is still under way is not yet in m_clients; this set keeps
            // a second run from connecting to it twice.
            if (m_connecting.contains(id)) continue;
            m_connecting.insert(id);
            // The callback takes ownership of this object, so nothing here deletes it.
            auto* pending = new Pending{m_alive, this, id, entity};
            e_cal_client_connect(
                source, sourceTypeOf(entity), noWait, m_cancellable,
                [](GObject*, GAsyncResult* result, gpointer data) {
                    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                    EClient* client = e_cal_client_connect_finish(result, nullptr);
                    // The finish call comes before this test because it may return a client
                    // reference, which must be dropped even when the store is gone.
                    if (!pending->ownerAlive()) {
                        if (client) g_object_unref(client);
                        return;
                    }
                    if (client)
                        pending->owner->clientConnected(pending->sourceId, pending->entity, E_CAL_CLIENT(client));
                    // Called after a failed connection as well, and after clientConnected has had
                    // its chance to add the client.
                    pending->owner->connectionEnded(pending->sourceId);
                },
                pending);
        }
        // The list holds a reference to each source, so the sources are released along with it.
        g_list_free_full(sources, g_object_unref);
    }
    // keys() returns a separate list, so dropClient can remove entries from the map while the loop
    // runs.
    for (const QString& id : m_clients.keys())
        if (!enabled.contains(id)) dropClient(id);
    noteChange();
}

// Takes over the caller's reference to the client: it ends up in the map, or is dropped when the
// source already has a client.
void EdsCalendarStore::clientConnected(const QString& sourceId, Entity entity, ECalClient* client) {
    ESource* source = e_client_get_source(E_CLIENT(client));
    // Sets the zone for times that name none. A system zone that libical does not know leaves the
    // client's default as it was. The built-in zone belongs to the library and is not released
    // here.
    if (const QByteArray zone = QTimeZone::systemTimeZoneId(); !zone.isEmpty())
        if (ICalTimezone* local = i_cal_timezone_get_builtin_timezone(zone.constData()))
            e_cal_client_set_default_timezone(client, local);
    {
        std::lock_guard lock(m_mutex);
        if (m_clients.contains(sourceId)) {
            g_object_unref(client);
            return;
        }
        // The client is entered without a view, so fetches can use it while the view is still
        // being made.
        m_clients.insert(sourceId, Client{sourceId, entity, calendarOf(source, entity), client, nullptr});
    }
    auto* pending = new Pending{m_alive, this, sourceId, entity};
    // The query "#t" matches every item, so the view reports changes to any of them.
    e_cal_client_get_view(
        client, "#t", m_cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            ECalClientView* view = nullptr;
            // Without a view the client stays in the map and still answers fetches; only the
            // notice of its changes is missing.
            if (!e_cal_client_get_view_finish(E_CAL_CLIENT(object), result, &view, nullptr)) return;
            if (!pending->ownerAlive()) {
                g_object_unref(view);
                return;
            }
            pending->owner->viewReady(pending->sourceId, view);
        },
        pending);
    noteChange();
}

void EdsCalendarStore::viewReady(const QString& sourceId, ECalClientView* view) {
    std::lock_guard lock(m_mutex);
    auto found = m_clients.find(sourceId);
    // While the view was being made the source may have been dropped, or may have got a view
    // already; the new one is then released unused.
    if (found == m_clients.end() || found->view) {
        g_object_unref(view);
        return;
    }
    found->view = view;
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
    // store itself is the signal's user data.
    auto objectsChanged =
        +[](ECalClientView*, gpointer, gpointer self) { static_cast<EdsCalendarStore*>(self)->noteChange(); };
    for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
        g_signal_connect(view, signal, G_CALLBACK(objectsChanged), this);
    // Only whether something changed matters, not what.
    e_cal_client_view_set_flags(view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
    e_cal_client_view_set_fields_of_interest(view, nullptr, nullptr);
    // Started only after the handlers are connected and the flags set. With no flags, the items
    // that already exist are not announced as additions.
    e_cal_client_view_start(view, nullptr);
}

// Removing the entry under the lock means that a fetch either already holds its own reference,
// which keeps the client alive until it finishes, or no longer sees this source.
void EdsCalendarStore::dropClient(const QString& sourceId) {
    std::lock_guard lock(m_mutex);
    const Client client = m_clients.take(sourceId);
    releaseClient(client.client, client.view, stopView, this);
}

void EdsCalendarStore::noteChange() {
    m_changed();
}

QList<Calendars::Calendar> EdsCalendarStore::calendars(Entity entity) const {
    QList<Calendar> result;
    std::lock_guard lock(m_mutex);
    for (const Client& client : m_clients)
        if (client.entity == entity) result.append(client.calendar);
    // Compares titles by character code, so "Zoo" comes before "art".
    std::sort(result.begin(), result.end(), [](const Calendar& a, const Calendar& b) { return a.title < b.title; });
    return result;
}

std::optional<QString> EdsCalendarStore::defaultTaskList() const {
    if (!m_registry) return std::nullopt;
    ESource* source = e_source_registry_ref_default_task_list(m_registry);
    if (!source) return std::nullopt;
    const QString id = QString::fromUtf8(e_source_get_uid(source));
    g_object_unref(source);
    std::lock_guard lock(m_mutex);
    // The default list is reported only while it has a client here, so that createTaskDueOn can
    // find one for the returned id.
    if (!m_clients.contains(id)) return std::nullopt;
    return id;
}

// Adds a reference to each client, so that the caller can block on it without the lock while the
// main thread drops the source. The caller must release every one of them, including those it does
// not use.
QList<std::pair<Calendars::Calendar, ECalClient*>> EdsCalendarStore::referencedClients(Entity entity) const {
    QList<std::pair<Calendar, ECalClient*>> result;
    std::lock_guard lock(m_mutex);
    for (const Client& client : m_clients)
        if (client.entity == entity) result.append({client.calendar, E_CAL_CLIENT(g_object_ref(client.client))});
    return result;
}

// Returns the map's own pointer without adding a reference, unlike referencedClients, so the
// caller must not release it.
ECalClient* EdsCalendarStore::clientOf(const QString& sourceId) const {
    std::lock_guard lock(m_mutex);
    auto found = m_clients.find(sourceId);
    return found == m_clients.end() ? nullptr : found->client;
}

// The server's own expansion (e_cal_client_generate_instances_sync) makes every occurrence of the range before it
// hands over the first: each event is expanded here instead, over the range asked for, stopping at the bounds.
QList<Calendars::Event> EdsCalendarStore::events(const QDateTime& start, const QDateTime& end) const {
    QList<Event> events;
    // Shared by all calendars in this fetch. When it passes, the events gathered so far are
    // returned, with nothing to mark them as incomplete.
    const FetchDeadline deadline;
    const time_t from = time_t(start.toSecsSinceEpoch());
    const time_t to = time_t(end.toSecsSinceEpoch());
    const QByteArray query = occurrenceQuery(from, to);
    ICalTimezone* utc = i_cal_timezone_get_utc_timezone();
    ICalTime* rangeStart = i_cal_time_new_from_timet_with_zone(from, FALSE, utc);
    ICalTime* rangeEnd = i_cal_time_new_from_timet_with_zone(to, FALSE, utc);
    for (auto& [calendar, client] : referencedClients(Entity::events)) {
        // The calendar's own zone of that TZID (the server keeps its VTIMEZONEs apart from the events), else a
        // built-in one.
        const ZoneLookup zones = [client = client, &deadline](const char* tzid) -> ICalTimezone* {
            if (ICalTimezone* zone = e_cal_client_tzlookup_cb(tzid, client, deadline.cancellable(), nullptr))
                return zone;
            return builtInZone(tzid);
        };
        GSList* components = nullptr;
        // The limit and the deadline are tested here instead of ending the outer loop, because
        // each remaining client still has a reference to be released below.
        if (events.size() < mostItems && !deadline.expired() &&
            e_cal_client_get_object_list_sync(client, query.constData(), &components, deadline.cancellable(),
                                              nullptr)) {
            // A first pass over all components gathers the replaced occurrences, because the
            // component that stands in for one may come later in the list than its series.
            // Expansion then works with the complete set.
            QSet<std::pair<QString, qint64>> replaced;
            for (GSList* item = components; item; item = item->next)
                if (auto occurrence = replacedOccurrence(I_CAL_COMPONENT(item->data), zones))
                    replaced.insert(*occurrence);
            for (GSList* item = components; item && events.size() < mostItems && !deadline.expired();
                 item = item->next) {
                // Holds pointers to the result list and the replaced set, so each expansion adds
                // straight to the events of the whole fetch.
                EventsCollection collection{calendar, &events, &replaced};
                // True means that this call has dealt with the component; the others go to
                // libecal's own expansion, which hands each occurrence to collectOccurrence.
                if (expandCostlyRecurrence(I_CAL_COMPONENT(item->data), start, end, zones, collection)) continue;
                e_cal_recur_generate_instances_sync(I_CAL_COMPONENT(item->data), rangeStart, rangeEnd,
                                                    collectOccurrence, &collection, e_cal_client_tzlookup_cb, client,
                                                    e_cal_client_get_default_timezone(client), deadline.cancellable(),
                                                    nullptr);
            }
            g_slist_free_full(components, g_object_unref);
        }
        g_object_unref(client);
    }
    g_object_unref(rangeStart);
    g_object_unref(rangeEnd);
    // The server hands over what overlaps the range by its own reckoning; keep to the half-open range.
    events.removeIf(
        [&](const Event& event) { return !(event.start < end && (event.end > start || event.start >= start)); });
    // For a range from 09:00 to 10:00 the filter above drops an event from 08:00 to 09:00 and one
    // that starts at 10:00. Its second start test keeps an event of no length at 09:00, whose end
    // is not after the range's start.
    return events;
}

// No listIds means every list, while an empty one matches none. Lists that are left out, or
// reached after the limit, still pass through the loop so that their client reference is released.
QList<Calendars::Task> EdsCalendarStore::incompleteTasks(const std::optional<QStringList>& listIds) const {
    QList<Task> tasks;
    const FetchDeadline deadline;
    for (auto& [list, client] : referencedClients(Entity::tasks)) {
        GSList* components = nullptr;
        if ((!listIds || listIds->contains(list.id)) && tasks.size() < mostItems &&
            e_cal_client_get_object_list_as_comps_sync(client, "(not (is-completed?))", &components,
                                                       deadline.cancellable(), nullptr)) {
            for (GSList* item = components; item && tasks.size() < mostItems; item = item->next) {
                // Borrowed from the list's component, so taskOf must copy what it needs before the
                // list is freed.
                ICalComponent* component = e_cal_component_get_icalcomponent(E_CAL_COMPONENT(item->data));
                Task task = taskOf(component, list);
                // Checks the status that taskOf read as well, so a task marked completed is left
                // out even if the server's query let it through.
                if (!task.isCompleted) tasks.append(std::move(task));
            }
            g_slist_free_full(components, g_object_unref);
        }
        g_object_unref(client);
    }
    return tasks;
}

// Fetches the stored task, changes its completion and sends it back, so its other properties are
// kept. An unknown list calls done at once, before this method returns; otherwise done runs from a
// later callback, and not at all once the store is gone.
void EdsCalendarStore::setCompleted(const QString& taskId, bool completed, std::function<void(bool saved)> done) {
    const auto [sourceId, uid] = splitId(taskId);
    ECalClient* client = sourceId.isEmpty() ? nullptr : clientOf(sourceId);
    if (!client) return done(false);
    auto* pending = new Pending{m_alive, this, sourceId, Entity::tasks, completed};
    pending->done = std::move(done);
    e_cal_client_get_object(
        client, uid.toUtf8().constData(), nullptr, m_cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            ICalComponent* component = nullptr;
            if (!e_cal_client_get_object_finish(E_CAL_CLIENT(object), result, &component, nullptr) ||
                !pending->ownerAlive()) {
                if (component) g_object_unref(component);
                if (pending->ownerAlive()) pending->done(false);
                return;
            }
            // The new object takes over the component, which therefore has no release of its own
            // after this point.
            ECalComponent* task = e_cal_component_new_from_icalcomponent(component);
            if (!task) {
                pending->done(false);
                return;
            }
            // Status, percentage and completion time all express the same fact, so they change
            // together; otherwise a program that reads another one of them would disagree.
            // iCalendar requires the completion time in UTC.
            if (pending->completed) {
                e_cal_component_set_status(task, I_CAL_STATUS_COMPLETED);
                e_cal_component_set_percent_complete(task, 100);
                ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
                e_cal_component_set_completed(task, now);
                g_object_unref(now);
            } else {
                e_cal_component_set_status(task, I_CAL_STATUS_NEEDSACTION);
                e_cal_component_set_percent_complete(task, 0);
                e_cal_component_set_completed(task, nullptr);
            }
            // The inner component belongs to the task object released on the next line, so a copy
            // is kept for the save, owned by the Pending.
            pending->component = i_cal_component_clone(e_cal_component_get_icalcomponent(task));
            g_object_unref(task);
            // Ownership passes to the second callback. Without the release, this callback would
            // delete the state on return, while the save still needs it.
            Pending* next = pending.release();
            e_cal_client_modify_object(
                E_CAL_CLIENT(object), next->component, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE,
                next->owner->m_cancellable,
                [](GObject* object, GAsyncResult* result, gpointer data) {
                    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                    const bool saved = e_cal_client_modify_object_finish(E_CAL_CLIENT(object), result, nullptr);
                    if (pending->ownerAlive()) pending->done(saved);
                },
                next);
        },
        pending);
}

void EdsCalendarStore::createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                                       std::function<void(std::optional<Task>)> done) {
    ECalClient* client = clientOf(listId);
    // Fails at once, before anything is allocated, when the list has no client or the day is not
    // valid.
    if (!client || !day.isValid()) return done(std::nullopt);
    ICalComponent* component = i_cal_component_new_vtodo();
    gchar* uid = e_util_generate_uid();
    i_cal_component_set_uid(component, uid);
    g_free(uid);
    i_cal_component_set_summary(component, title.toUtf8().constData());
    ICalTime* due = i_cal_time_new_null_time();
    i_cal_time_set_date(due, day.year(), day.month(), day.day());
    // Marks the due value as a day without a time: 5 March 2024 is stored as 20240305, and taskOf
    // later reports it with dueHasTime false.
    i_cal_time_set_is_date(due, TRUE);
    i_cal_component_set_due(component, due);
    g_object_unref(due);
    auto* pending = new Pending{m_alive, this, listId, Entity::tasks};
    {
        std::lock_guard lock(m_mutex);
        // Copied now because the source may be dropped before the server answers, and the finished
        // task must still name its list.
        pending->list = m_clients.value(listId).calendar;
    }
    pending->made = std::move(done);
    // Hands over the only reference held here; the callback reads the component again to build the
    // task.
    pending->component = component;
    e_cal_client_create_object(
        client, component, E_CAL_OPERATION_FLAG_NONE, m_cancellable,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            gchar* uid = nullptr;
            const bool saved = e_cal_client_create_object_finish(E_CAL_CLIENT(object), result, &uid, nullptr);
            // The server may store the task under a UID of its own. The id built from this
            // component must carry that one, or a later setCompleted would not find the task.
            if (saved && uid) i_cal_component_set_uid(pending->component, uid);
            g_free(uid);
            if (!pending->ownerAlive()) return;
            if (!saved) return pending->made(std::nullopt);
            pending->made(taskOf(pending->component, pending->list));
        },
        pending);
}

} // namespace platform::x11
