#pragma once

#include "platform/Calendars.h"

#include <functional>
#include <optional>

// What the calendar server module (the calendars and task lists on libecal) offers the program that opens it.
// Plain classes and C entry points, no Qt meta-objects: the module links neither the program's libraries nor they
// it, so libecal, libedataserver and the libraries they bring (NSS, libsoup, SQLite, libical) are mapped only once
// a calendar or task list is asked for.
namespace platform::x11 {

// The desktop's calendar server as `Calendars` reads and writes it (see EdsCalendars). Every callback runs on the
// thread of the GLib main loop (the program's main thread); the fetches block and are for worker threads.
class ModuleCalendarStore {
public:
    virtual ~ModuleCalendarStore() = default;

    // Asks the server for its sources once; `answered` gets an empty text once they are known, else why not.
    virtual void open(std::function<void(const QString& failure)> answered) = 0;
    virtual QList<Calendars::Calendar> calendars(Calendars::Entity entity) const = 0;
    virtual std::optional<QString> defaultTaskList() const = 0;
    virtual QList<Calendars::Event> events(const QDateTime& start, const QDateTime& end) const = 0;
    virtual QList<Calendars::Task> incompleteTasks(const std::optional<QStringList>& listIds) const = 0;
    virtual void setCompleted(const QString& taskId, bool completed, std::function<void(bool saved)> done) = 0;
    virtual void createTaskDueOn(const QString& title, const QString& listId, const QDate& day,
                                 std::function<void(std::optional<Calendars::Task>)> done) = 0;
};

} // namespace platform::x11

// The module's entry point, looked up by this name; `changed` runs for every change of the calendars or their
// items, here or in another program. The caller owns what it returns.
extern "C" {
using QuaylineMakeCalendarStore = platform::x11::ModuleCalendarStore* (*)(std::function<void()> changed);
}
inline constexpr const char* quaylineMakeCalendarStoreName = "quaylineMakeCalendarStore";
