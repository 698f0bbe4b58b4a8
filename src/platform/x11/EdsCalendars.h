#pragma once

#include "platform/Calendars.h"

#include <QHash>
#include <QSet>
#include <QTimer>

#include <memory>
#include <mutex>

typedef struct _ESourceRegistry ESourceRegistry;
typedef struct _ESource ESource;
typedef struct _ECalClient ECalClient;
typedef struct _ECalClientView ECalClientView;
typedef struct _GCancellable GCancellable;

namespace platform::x11 {

// The desktop's calendar server: its source registry lists the calendars and task lists, a client per source
// fetches (blocking `_sync` calls, on workers only) and saves (asynchronously, completing on the GLib loop that
// Qt's main loop runs), and a live view per client reports every change, here or in another program. Access
// is full once the registry answers; without it (no server, no session bus) it is denied, logged once.
class EdsCalendars : public Calendars {
    Q_OBJECT
public:
    EdsCalendars();
    ~EdsCalendars() override;

    Status status(Entity entity) const override;
    bool hasUsageDescription(Entity entity) const override;
    void requestFullAccess(Entity entity, std::function<void(bool failed)> done) override;
    QList<Calendar> calendars(Entity entity) const override;
    std::optional<QString> defaultTaskList() const override;
    QList<Event> events(const QDateTime& start, const QDateTime& end) const override;
    QList<Task> incompleteTasks(const std::optional<QStringList>& listIds) const override;
    void setCompleted(const QString& taskId, bool completed, Done done) override;
    void createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                         std::function<void(std::optional<Task>)> done) override;

    // Most occurrences or tasks one fetch hands over, and how long it may take.
    static constexpr int mostItems = 5000;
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

    void registryReady(ESourceRegistry* registry);
    void registryFailed(const QString& message);
    void connectSources();
    void clientConnected(const QString& sourceId, Entity entity, ECalClient* client);
    void viewReady(const QString& sourceId, ECalClientView* view);
    void dropClient(const QString& sourceId);
    void noteChange();
    // The clients of an entity, referenced, for a worker.
    QList<std::pair<Calendar, ECalClient*>> referencedClients(Entity entity) const;
    ECalClient* clientOf(const QString& sourceId) const;
    GCancellable* boundedCancellable() const;

    enum class State { unasked, asking, answered, failed };
    State m_state = State::unasked;
    std::vector<std::function<void(bool)>> m_waiting;
    ESourceRegistry* m_registry = nullptr;
    GCancellable* m_cancellable = nullptr;
    QHash<QString, Client> m_clients;
    QSet<QString> m_connecting;
    mutable std::mutex m_mutex; // guards the clients' pointers against workers
    QTimer m_changeCoalescer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform::x11
