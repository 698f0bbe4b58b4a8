#pragma once

#include "platform/Calendars.h"

#include <QHash>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform::sim {

// A scripted calendar database: statuses and usage keys per entity, prompts held until the test answers,
// calendars with their events (occurrences as given) and task lists with their tasks, fetches that can be held
// at a start, saves that can be made to fail. A connection open while an entity is given full access (by a
// prompt or in the settings) sees nothing of it until it is renewed. Changes notify once per burst, on a later turn.
class SimCalendars : public Calendars {
    Q_OBJECT
public:
    SimCalendars();

    Status status(Entity entity) const override;
    bool hasUsageDescription(Entity entity) const override;
    void requestFullAccess(Entity entity, std::function<void(bool failed)> done) override;
    void renewStore() override;
    QList<Calendar> calendars(Entity entity) const override;
    std::optional<QString> defaultTaskList() const override;
    QList<Event> events(const QDateTime& start, const QDateTime& end) const override;
    QList<Task> incompleteTasks(const std::optional<QStringList>& listIds) const override;
    void setCompleted(const QString& taskId, bool completed, Done done) override;
    void createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                         std::function<void(std::optional<Task>)> done) override;

    // Scripting.
    void setStatus(Entity entity, Status status);
    void setUsageDescription(Entity entity, bool present);
    // Sets the status and answers every waiting request on a later turn; `failed` answers with an error.
    void answerPrompt(Entity entity, Status status, bool failed = false);
    int prompts(Entity entity) const;
    int storesOpened() const;

    void addCalendar(Entity entity, Calendar calendar);
    void setDefaultTaskList(std::optional<QString> id);
    // Added to the calendar or list of that id (empty: none); each notifies a change.
    void addEvent(const QString& calendarId, Event event);
    void addTask(const QString& listId, Task task);
    void removeTask(const QString& taskId);
    std::optional<Task> task(const QString& taskId) const;
    void setSavesFail(bool fail);

    // A fetch of events starting at `start` waits until released.
    void hold(const QDateTime& start);
    void release(const QDateTime& start);
    void releaseAll();
    QList<std::pair<QDateTime, QDateTime>> fetchedRanges() const;
    int taskFetches() const;

private:
    struct Stored {
        QString calendarId;
        Event event;
    };
    struct StoredTask {
        QString listId;
        Task task;
    };
    std::optional<Calendar> calendarOf(Entity entity, const QString& id) const;
    void notifyChanged();
    static int index(Entity entity) { return int(entity); }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    Status m_status[2] = {Status::fullAccess, Status::fullAccess};
    bool m_usage[2] = {true, true};
    // A prompt was granted while this connection was open: it sees nothing of that entity.
    bool m_blind[2] = {false, false};
    int m_prompts[2] = {0, 0};
    int m_storesOpened = 1;
    std::vector<std::function<void(bool)>> m_waiting[2];
    QList<Calendar> m_calendars[2];
    std::optional<QString> m_defaultTaskList;
    QList<Stored> m_events;
    QList<StoredTask> m_tasks;
    bool m_savesFail = false;
    int m_nextTask = 1;
    QList<QDateTime> m_held;
    mutable QList<std::pair<QDateTime, QDateTime>> m_ranges;
    mutable int m_taskFetches = 0;
    bool m_changePending = false;
};

} // namespace platform::sim
