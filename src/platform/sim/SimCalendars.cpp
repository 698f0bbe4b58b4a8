/*
 * Keeps calendars, events and tasks in memory behind one mutex, with access status, prompts and
 * waiting callbacks held per entity. requestFullAccess() parks its callback until answerPrompt()
 * sets the status and queues the answer; after a new grant, reads stay empty until renewStore() is
 * called. Edits are made under the lock and then announced through notifyChanged(), which merges
 * them into one queued signal. For tests of slow fetches, hold() makes events() block until the
 * range's start is released.
 */
#include "platform/sim/SimCalendars.h"

#include <QMetaObject>

#include <utility>

namespace platform::sim {

SimCalendars::SimCalendars() = default;

Calendars::Status SimCalendars::status(Entity entity) const {
    std::lock_guard lock(m_mutex);
    return m_status[index(entity)];
}

bool SimCalendars::hasUsageDescription(Entity entity) const {
    std::lock_guard lock(m_mutex);
    return m_usage[index(entity)];
}

void SimCalendars::requestFullAccess(Entity entity, std::function<void(bool failed)> done) {
    std::lock_guard lock(m_mutex);
    auto& waiting = m_waiting[index(entity)];
    // Requests made while one is waiting share its prompt: two calls before an answer give one
    // prompt and two callbacks.
    if (waiting.empty()) ++m_prompts[index(entity)];
    waiting.push_back(std::move(done));
}

void SimCalendars::renewStore() {
    std::lock_guard lock(m_mutex);
    ++m_storesOpened;
    // Both entities are cleared, as one store serves them both.
    m_blind[0] = m_blind[1] = false;
}

// Takes no lock itself, so callers must hold m_mutex. Nullopt means that no calendar of this
// entity has the id.
std::optional<Calendars::Calendar> SimCalendars::calendarOf(Entity entity, const QString& id) const {
    for (const Calendar& calendar : m_calendars[index(entity)])
        if (calendar.id == id) return calendar;
    return std::nullopt;
}

QList<Calendars::Calendar> SimCalendars::calendars(Entity entity) const {
    std::lock_guard lock(m_mutex);
    // Missing access and a store not yet renewed look the same to the caller: an empty list.
    if (m_status[index(entity)] != Status::fullAccess || m_blind[index(entity)]) return {};
    return m_calendars[index(entity)];
}

std::optional<QString> SimCalendars::defaultTaskList() const {
    std::lock_guard lock(m_mutex);
    return m_defaultTaskList;
}

QList<Calendars::Event> SimCalendars::events(const QDateTime& start, const QDateTime& end) const {
    std::unique_lock lock(m_mutex);
    // Noted before the wait, so a test can see that a held fetch has begun.
    m_ranges.append({start, end});
    // The wait gives up the mutex, so release() and edits can get in meanwhile; the events are
    // read afterwards and include those edits. It blocks the calling thread, so the release has to
    // come from another one.
    m_released.wait(lock, [&] { return !m_held.contains(start); });
    QList<Event> result;
    if (m_status[0] != Status::fullAccess || m_blind[0]) return result;
    // Picks events that overlap the range, touching ends excluded: for 10:00 to 11:00, one from
    // 9:00 to 10:00 is left out, and so is one that starts at 11:00. An event without a valid end
    // matches however early it began.
    for (const Stored& stored : m_events)
        if (stored.event.start < end && (!stored.event.end.isValid() || stored.event.end > start)) {
            Event event = stored.event;
            event.calendar = calendarOf(Entity::events, stored.calendarId);
            result.append(std::move(event));
        }
    return result;
}

QList<Calendars::Task> SimCalendars::incompleteTasks(const std::optional<QStringList>& listIds) const {
    std::lock_guard lock(m_mutex);
    // Fetches refused below for lack of access count too.
    ++m_taskFetches;
    QList<Task> result;
    if (m_status[1] != Status::fullAccess || m_blind[1]) return result;
    // No listIds means tasks of all lists; an empty list of ids matches none.
    for (const StoredTask& stored : m_tasks)
        if (!stored.task.isCompleted && (!listIds || listIds->contains(stored.listId))) {
            Task task = stored.task;
            task.list = calendarOf(Entity::tasks, stored.listId);
            result.append(std::move(task));
        }
    return result;
}

void SimCalendars::setCompleted(const QString& taskId, bool completed, Done done) {
    bool saved = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_savesFail)
            for (StoredTask& stored : m_tasks)
                if (stored.task.id == taskId) {
                    stored.task.isCompleted = completed;
                    // Finding the task is what counts as saved, even if it already had this state.
                    // An unknown id reports false.
                    saved = true;
                    break;
                }
    }
    if (saved) notifyChanged();
    // Queued on failure too, so done never runs inside this call. After a save, the changed signal
    // is already in the queue ahead of it.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), saved] { done(saved); }, Qt::QueuedConnection);
}

void SimCalendars::createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                                   std::function<void(std::optional<Task>)> done) {
    std::optional<Task> made;
    {
        std::lock_guard lock(m_mutex);
        // An unknown list fails in the same way as a failing save: done gets nullopt and no change
        // is announced.
        if (!m_savesFail && calendarOf(Entity::tasks, listId)) {
            Task task;
            task.id = QStringLiteral("sim-task-%1").arg(m_nextTask++);
            task.title = title;
            // A due day without a time is kept as the start of that day, with dueHasTime false to
            // tell it from a task due at midnight.
            task.due = day.startOfDay();
            task.dueHasTime = false;
            // Stored before the list is filled in: stored tasks carry only the list's id, and
            // reads look the calendar up anew.
            m_tasks.append({listId, task});
            task.list = calendarOf(Entity::tasks, listId);
            made = task;
        }
    }
    if (made) notifyChanged();
    QMetaObject::invokeMethod(
        this, [done = std::move(done), made] { done(made); }, Qt::QueuedConnection);
}

void SimCalendars::setStatus(Entity entity, Status status) {
    std::lock_guard lock(m_mutex);
    // Access that is newly granted starts blind until renewStore(). Setting fullAccess again when
    // it is already there does not blind the reads.
    if (status == Status::fullAccess && m_status[index(entity)] != Status::fullAccess) m_blind[index(entity)] = true;
    m_status[index(entity)] = status;
}

void SimCalendars::setUsageDescription(Entity entity, bool present) {
    std::lock_guard lock(m_mutex);
    m_usage[index(entity)] = present;
}

void SimCalendars::answerPrompt(Entity entity, Status status, bool failed) {
    std::vector<std::function<void(bool)>> waiting;
    {
        std::lock_guard lock(m_mutex);
        if (status == Status::fullAccess && m_status[index(entity)] != Status::fullAccess)
            m_blind[index(entity)] = true;
        m_status[index(entity)] = status;
        // Emptying the list makes the next request count as a new prompt.
        waiting = std::exchange(m_waiting[index(entity)], {});
    }
    // Queued, so the callbacks run without the mutex held and may call back into this object.
    for (auto& done : waiting)
        QMetaObject::invokeMethod(
            this, [done = std::move(done), failed] { done(failed); }, Qt::QueuedConnection);
}

int SimCalendars::prompts(Entity entity) const {
    std::lock_guard lock(m_mutex);
    return m_prompts[index(entity)];
}

int SimCalendars::storesOpened() const {
    std::lock_guard lock(m_mutex);
    return m_storesOpened;
}

void SimCalendars::addCalendar(Entity entity, Calendar calendar) {
    {
        std::lock_guard lock(m_mutex);
        m_calendars[index(entity)].append(std::move(calendar));
    }
    notifyChanged();
}

void SimCalendars::setDefaultTaskList(std::optional<QString> id) {
    std::lock_guard lock(m_mutex);
    m_defaultTaskList = std::move(id);
}

void SimCalendars::addEvent(const QString& calendarId, Event event) {
    {
        std::lock_guard lock(m_mutex);
        m_events.append({calendarId, std::move(event)});
    }
    notifyChanged();
}

void SimCalendars::addTask(const QString& listId, Task task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.append({listId, std::move(task)});
    }
    notifyChanged();
}

void SimCalendars::removeTask(const QString& taskId) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.removeIf([&](const StoredTask& stored) { return stored.task.id == taskId; });
    }
    // Announced even when no task had the id.
    notifyChanged();
}

std::optional<Calendars::Task> SimCalendars::task(const QString& taskId) const {
    std::lock_guard lock(m_mutex);
    for (const StoredTask& stored : m_tasks)
        if (stored.task.id == taskId) {
            // Reads the stored task whatever the access status, so a test can check it without a
            // grant.
            Task task = stored.task;
            task.list = calendarOf(Entity::tasks, stored.listId);
            return task;
        }
    return std::nullopt;
}

void SimCalendars::setSavesFail(bool fail) {
    std::lock_guard lock(m_mutex);
    // Affects setCompleted() and createTaskDueOn(); the scripting calls that add or remove items
    // still work.
    m_savesFail = fail;
}

void SimCalendars::hold(const QDateTime& start) {
    std::lock_guard lock(m_mutex);
    // Matched by start alone, so fetches with this start wait whatever their end. Call it before
    // the fetch, which checks only when it begins to wait or is woken.
    m_held.append(start);
}

void SimCalendars::release(const QDateTime& start) {
    std::lock_guard lock(m_mutex);
    // One release undoes repeated holds of the same start.
    m_held.removeAll(start);
    // Wakes all waiting fetches, because they share one condition; each checks its own start again
    // and those still held go back to waiting.
    m_released.notify_all();
}

void SimCalendars::releaseAll() {
    std::lock_guard lock(m_mutex);
    m_held.clear();
    m_released.notify_all();
}

QList<std::pair<QDateTime, QDateTime>> SimCalendars::fetchedRanges() const {
    std::lock_guard lock(m_mutex);
    return m_ranges;
}

int SimCalendars::taskFetches() const {
    std::lock_guard lock(m_mutex);
    return m_taskFetches;
}

void SimCalendars::notifyChanged() {
    // Three edits in one turn give a single changed signal.
    if (std::exchange(m_changePending, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the signal, so an edit made by a listener queues another notice instead
            // of being swallowed.
            m_changePending = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

} // namespace platform::sim
