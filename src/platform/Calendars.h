#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QThreadPool;

#include <functional>
#include <optional>

namespace platform {

// The user's calendars and task lists: events of a range with their recurrences expanded, the incomplete
// to-dos, and the few writes the widgets make. Access state, prompts and saves are main-thread calls that
// complete on the main thread; the fetches block and are for worker threads only, which hold the facility
// (a shared pointer) while they run.
class Calendars : public QObject {
    Q_OBJECT
public:
    enum class Entity { events, tasks };
    enum class Status { notDetermined, restricted, denied, fullAccess, writeOnly };

    struct Calendar {
        QString id;
        QString title;
        // Invalid when the calendar has none.
        QColor color;
        friend bool operator==(const Calendar&, const Calendar&) = default;
    };

    // One occurrence of an event.
    struct Event {
        // The source's id and the component's, with the occurrence's start where it recurs.
        QString id;
        // None for an event of no calendar.
        std::optional<Calendar> calendar;
        QString title;
        QDateTime start;
        QDateTime end;
        bool isAllDay = false;
        std::optional<QString> location;
        std::optional<QUrl> url;
        std::optional<QString> notes;
        int attendeeCount = 0;
        friend bool operator==(const Event&, const Event&) = default;
    };

    struct Task {
        QString id;
        std::optional<Calendar> list;
        QString title;
        std::optional<QDateTime> due;
        bool dueHasTime = false;
        bool isCompleted = false;
        friend bool operator==(const Task&, const Task&) = default;
    };

    using Done = std::function<void(bool succeeded)>;

    virtual ~Calendars() = default;

    virtual Status status(Entity entity) const = 0;
    // Whether the application says why it asks; without that it never asks.
    virtual bool hasUsageDescription(Entity entity) const = 0;
    // Asks the user; `done` runs on the main thread with whether the request itself failed.
    virtual void requestFullAccess(Entity entity, std::function<void(bool failed)> done) = 0;
    // A new connection to the database; one made before access was given may see nothing.
    virtual void renewStore() {}

    // The calendars (events) or task lists (tasks) known now. Main thread.
    virtual QList<Calendar> calendars(Entity entity) const = 0;
    // The task list new tasks go to, or none.
    virtual std::optional<QString> defaultTaskList() const = 0;

    // Blocking fetches, off the main thread: the occurrences that overlap [start, end), and the incomplete
    // to-dos of the given lists (every list when `listIds` is none).
    virtual QList<Event> events(const QDateTime& start, const QDateTime& end) const = 0;
    virtual QList<Task> incompleteTasks(const std::optional<QStringList>& listIds) const = 0;
    // The threads the fetches run on: never Qt's global pool, whose threads Qt's own painting waits for, so a
    // server that is slow to answer cannot hold up a frame.
    static QThreadPool& fetchPool();

    // Saves; `done` runs on the main thread once the save has completed or failed.
    virtual void setCompleted(const QString& taskId, bool completed, Done done) = 0;
    // A task due on `day` (the caller's today) without a time; `done` gets its record, or none when it was not
    // saved.
    virtual void createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                                 std::function<void(std::optional<Task>)> done) = 0;

Q_SIGNALS:
    // The database changed, here or in another application; one signal for a burst of changes.
    void changed();
};

} // namespace platform
