#pragma once

#include "platform/Calendars.h"

#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

namespace platform::x11 {

class ModuleCalendarStore;

// The desktop's calendar server, through the calendar module (platform/x11/calendar), which is opened on the first
// request for access: until then no calendar library is mapped and nothing is known. Access is full once the
// server's source registry answers; without it (no server, no session bus, no module) it is denied, logged once.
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

private:
    enum class State { unasked, asking, answered, failed };
    void answered(const QString& failure);
    void answer(State state);

    State m_state = State::unasked;
    std::vector<std::function<void(bool)>> m_waiting;
    std::unique_ptr<ModuleCalendarStore> m_ownedStore;
    // The store once made, for the workers that fetch while the main thread makes it.
    std::atomic<ModuleCalendarStore*> m_store = nullptr;
    QTimer m_changeCoalescer;
};

} // namespace platform::x11
