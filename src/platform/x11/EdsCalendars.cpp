/*
 * Serves calendars, events and tasks from a store that a separately loaded module makes on the
 * first access request. requestFullAccess() queues its callback, makes the store and opens it; the
 * answer settles m_state and runs the queue. Reads and saves go to the store through the atomic
 * m_store, and come back empty or failed while it is null. The store's change notices pass through
 * a timer into the changed signal.
 */
#include "platform/x11/EdsCalendars.h"

#include "platform/x11/ProgramModule.h"
#include "platform/x11/calendar/CalendarModuleInterface.h"

#include <QDebug>

#include <mutex>
#include <utility>

namespace platform::x11 {

namespace {

QuaylineMakeCalendarStore storeMaker() {
    // The static keeps the outcome of the first attempt, so a module that failed to open is not
    // tried again in this process.
    static const std::optional<ProgramModule> module =
        ProgramModule::open(QStringLiteral("quayline-calendar.so"), {quaylineMakeCalendarStoreName},
                            "Calendars: the calendar module cannot be opened, calendar access is off.");
    return module ? reinterpret_cast<QuaylineMakeCalendarStore>(module->entryPoint(quaylineMakeCalendarStoreName))
                  : nullptr;
}

bool logOnce() {
    static std::once_flag once;
    bool first = false;
    std::call_once(once, [&] { first = true; });
    return first;
}

} // namespace

EdsCalendars::EdsCalendars() {
    m_changeCoalescer.setSingleShot(true);
    // A running timer is not restarted, so notices at 0, 40 and 90 ms give one signal at about 100
    // ms, and a steady stream of them cannot postpone it.
    m_changeCoalescer.setInterval(100);
    connect(&m_changeCoalescer, &QTimer::timeout, this, &Calendars::changed);
}

// The store goes first: its pending calls then find it gone and call nothing here.
EdsCalendars::~EdsCalendars() {
    m_store = nullptr;
    m_ownedStore.reset();
}

Calendars::Status EdsCalendars::status(Entity) const {
    switch (m_state) {
    case State::answered:
        return Status::fullAccess;
    case State::failed:
        return Status::denied;
    default:
        return Status::notDetermined;
    }
}

bool EdsCalendars::hasUsageDescription(Entity) const {
    return true;
}

void EdsCalendars::requestFullAccess(Entity, std::function<void(bool failed)> done) {
    if (m_state == State::answered || m_state == State::failed) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    // Requests made while the first is pending only join the queue, and one answer serves them
    // all.
    m_waiting.push_back(std::move(done));
    if (m_state == State::asking) return;
    m_state = State::asking;
    const QuaylineMakeCalendarStore make = storeMaker();
    if (!make) {
        // Opening it said why.
        QMetaObject::invokeMethod(
            this, [this] { answer(State::failed); }, Qt::QueuedConnection);
        return;
    }
    m_ownedStore.reset(make([this] {
        if (!m_changeCoalescer.isActive()) m_changeCoalescer.start();
    }));
    // Published before open() answers, so reads can reach the store while status() still says
    // notDetermined.
    m_store = m_ownedStore.get();
    m_ownedStore->open([this](const QString& failure) { answered(failure); });
}

void EdsCalendars::answered(const QString& failure) {
    // The failure is tested first, so a success does not use up the one log line, which all
    // instances share.
    if (!failure.isEmpty() && logOnce())
        qWarning().noquote() << "Calendars: no calendar server, calendar access is off:" << failure;
    answer(failure.isEmpty() ? State::answered : State::failed);
}

void EdsCalendars::answer(State state) {
    m_state = state;
    // The queue is emptied before the calls, so a callback that asks again does not change the
    // list being walked; m_state is already settled, so its request is answered from there.
    for (auto& done : std::exchange(m_waiting, {}))
        done(false);
}

QList<Calendars::Calendar> EdsCalendars::calendars(Entity entity) const {
    // One load serves both the test and the call, since m_store may be set by the main thread in
    // between.
    const ModuleCalendarStore* store = m_store;
    return store ? store->calendars(entity) : QList<Calendar>();
}

std::optional<QString> EdsCalendars::defaultTaskList() const {
    const ModuleCalendarStore* store = m_store;
    return store ? store->defaultTaskList() : std::nullopt;
}

QList<Calendars::Event> EdsCalendars::events(const QDateTime& start, const QDateTime& end) const {
    const ModuleCalendarStore* store = m_store;
    return store ? store->events(start, end) : QList<Event>();
}

QList<Calendars::Task> EdsCalendars::incompleteTasks(const std::optional<QStringList>& listIds) const {
    const ModuleCalendarStore* store = m_store;
    return store ? store->incompleteTasks(listIds) : QList<Task>();
}

// Saves complete on a later turn of the main loop, also where they fail at once.
void EdsCalendars::setCompleted(const QString& taskId, bool completed, Done done) {
    auto later = [this, done = std::move(done)](bool saved) {
        QMetaObject::invokeMethod(
            this, [done, saved] { done(saved); }, Qt::QueuedConnection);
    };
    if (ModuleCalendarStore* store = m_store) return store->setCompleted(taskId, completed, std::move(later));
    // Without a store the save is reported as failed, on the same queued path as a real answer.
    later(false);
}

void EdsCalendars::createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                                   std::function<void(std::optional<Task>)> done) {
    auto later = [this, done = std::move(done)](std::optional<Task> task) {
        QMetaObject::invokeMethod(
            this, [done, task = std::move(task)] { done(task); }, Qt::QueuedConnection);
    };
    if (ModuleCalendarStore* store = m_store) return store->createTaskDueOn(title, listId, day, std::move(later));
    later(std::nullopt);
}

} // namespace platform::x11
