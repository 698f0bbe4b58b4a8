#pragma once

#include "platform/x11/calendar/CalendarModuleInterface.h"
#include "platform/x11/calendar/EdsSourceStore.h"
#include "platform/x11/calendar/EventRecurrence.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <mutex>

typedef struct _ESource ESource;
typedef struct _ECalClient ECalClient;
typedef struct _ECalClientView ECalClientView;
typedef struct _GCancellable GCancellable;

namespace platform::x11 {

// The desktop's calendar server: its source registry lists the calendars and task lists, a client per source
// fetches (blocking `_sync` calls, on workers only, costly recurrences expanded here over the range asked for) and
// saves (asynchronously, completing on the GLib loop that Qt's main loop runs), and a live view per client reports
// every change, here or in another program.
class EdsCalendarStore : public ModuleCalendarStore, private EdsSourceStore {
public:
    using Entity = Calendars::Entity;
    using Calendar = Calendars::Calendar;
    using Event = Calendars::Event;
    using Task = Calendars::Task;

    explicit EdsCalendarStore(std::function<void()> changed);
    ~EdsCalendarStore() override;

    void open(std::function<void(const QString& failure)> answered) override;
    QList<Calendar> calendars(Entity entity) const override;
    std::optional<QString> defaultTaskList() const override;
    QList<Event> events(const QDateTime& start, const QDateTime& end) const override;
    QList<Task> incompleteTasks(const std::optional<QStringList>& listIds) const override;
    void setCompleted(const QString& taskId, bool completed, std::function<void(bool saved)> done) override;
    void createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                         std::function<void(std::optional<Task>)> done) override;

    // Most occurrences or tasks one fetch hands over, most occurrences of one event, and how long a fetch may take
    // (counted on a thread of its own).
    static constexpr int mostItems = EventsCollection::mostItems;
    static constexpr int occurrencesPerEvent = EventsCollection::occurrencesPerEvent;
    static constexpr int fetchTimeoutMs = 10000;

private:
    struct Client {
        QString sourceId;
        Entity entity;
        Calendar calendar;
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
    };
    struct Pending;

    void connectSources() override;
    static void stopView(void* view);
    void clientConnected(const QString& sourceId, Entity entity, ECalClient* client);
    void viewReady(const QString& sourceId, ECalClientView* view);
    void dropClient(const QString& sourceId);
    void noteChange();
    // The clients of an entity, referenced, for a worker.
    QList<std::pair<Calendar, ECalClient*>> referencedClients(Entity entity) const;
    ECalClient* clientOf(const QString& sourceId) const;
    GCancellable* boundedCancellable() const;

    std::function<void()> m_changed;
    QHash<QString, Client> m_clients;
    mutable std::mutex m_mutex; // guards the clients' pointers against workers
};

} // namespace platform::x11
