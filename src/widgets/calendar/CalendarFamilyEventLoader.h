#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace platform {
class Calendars;
class Platform;
} // namespace platform

namespace quayline {

enum class CalendarFamilyApp { calendar, reminders };
enum class CalendarFamilyAccess { unknown, granted, denied };

// The user's calendars as the loaders read them.
class CalendarEventSource {
public:
    enum class Status { notDetermined, restricted, denied, fullAccess, writeOnly };

    virtual ~CalendarEventSource() = default;
    virtual Status status(CalendarFamilyApp app) const = 0;
    // Whether the application says why it asks; without that it never asks.
    virtual bool hasUsageDescription(CalendarFamilyApp app) const = 0;
    // Asks the user; `done` runs on the main thread with whether the request failed.
    virtual void requestFullAccess(CalendarFamilyApp app, std::function<void(bool failed)> done) = 0;
    // The events that overlap the range; blocks, from any thread but the main one.
    virtual QList<CalendarStoreEvent> events(const QDateTime& start, const QDateTime& end) const = 0;
    // A new connection to the database, for an entity that was given full access since the last one.
    virtual void renewStore() {}

    // Reminders: the lists (main thread), the incomplete reminders of some lists or of all (none), blocking
    // like `events`, and the saves, whose `done` runs on the main thread.
    virtual QList<CalendarStoreList> reminderLists() const { return {}; }
    virtual std::optional<CalendarStoreList> defaultReminderList() const { return std::nullopt; }
    virtual QList<CalendarFamilyReminder> incompleteReminders(const std::optional<QStringList>& listIds) const {
        Q_UNUSED(listIds);
        return {};
    }
    virtual void setReminderCompleted(const QString& id, bool completed, std::function<void(bool saved)> done) {
        Q_UNUSED(id);
        Q_UNUSED(completed);
        done(false);
    }
    // A reminder due on `day` without a time; `done` gets its record, or none when it was not saved.
    virtual void addReminder(const QString& title, const QString& listId, const QDate& day,
                             std::function<void(std::optional<CalendarFamilyReminder>)> done) {
        Q_UNUSED(title);
        Q_UNUSED(listId);
        Q_UNUSED(day);
        done(std::nullopt);
    }
};

// The calendar events and reminders of the desktop's calendars facility, in the loaders' terms.
class PlatformCalendarSource : public CalendarEventSource {
public:
    explicit PlatformCalendarSource(std::shared_ptr<platform::Calendars> calendars);

    Status status(CalendarFamilyApp app) const override;
    bool hasUsageDescription(CalendarFamilyApp app) const override;
    void requestFullAccess(CalendarFamilyApp app, std::function<void(bool failed)> done) override;
    QList<CalendarStoreEvent> events(const QDateTime& start, const QDateTime& end) const override;
    void renewStore() override;
    QList<CalendarStoreList> reminderLists() const override;
    std::optional<CalendarStoreList> defaultReminderList() const override;
    QList<CalendarFamilyReminder> incompleteReminders(const std::optional<QStringList>& listIds) const override;
    void setReminderCompleted(const QString& id, bool completed, std::function<void(bool saved)> done) override;
    void addReminder(const QString& title, const QString& listId, const QDate& day,
                     std::function<void(std::optional<CalendarFamilyReminder>)> done) override;

    platform::Calendars& calendars() const { return *m_calendars; }

private:
    std::shared_ptr<platform::Calendars> m_calendars;
};

// The one road to the calendars: access per entity, asked of the user at most once at a time however many
// loaders want it, and the change signal that reloads every loader. Main thread.
class CalendarFamilyStore : public QObject {
    Q_OBJECT
public:
    explicit CalendarFamilyStore(CalendarEventSource& source, QObject* parent = nullptr);
    // Over the platform's calendars, following their change signal.
    explicit CalendarFamilyStore(std::shared_ptr<platform::Calendars> calendars, QObject* parent = nullptr);

    // The process's store over the installed platform, made on first use; none before an install.
    static CalendarFamilyStore* shared();
    // Nothing installed drops the store (the container does, before the platform goes).
    static void install(const platform::Platform* platform);

    CalendarEventSource& source() const { return *m_source; }
    // For fetches on other threads, which hold it while they run.
    std::shared_ptr<CalendarEventSource> sharedSource() const { return m_source; }
    void requestAccess(CalendarFamilyApp app, std::function<void(CalendarFamilyAccess)> done);
    // The source a loader of `app` fetches from: renewed first when `app` has been given full access since the
    // entities with full access were last taken (when the store was made, or last renewed).
    CalendarEventSource& store(CalendarFamilyApp app);

Q_SIGNALS:
    // The calendar database changed, here or in another application.
    void changed();

private:
    void takeFullAccessEntities();

    std::shared_ptr<CalendarEventSource> m_source;
    QHash<CalendarFamilyApp, QList<std::function<void(CalendarFamilyAccess)>>> m_pending;
    QSet<CalendarFamilyApp> m_fullAccessEntities;
};

// What a live view hands its content: the loader's state.
struct CalendarFamilyEventState {
    QList<CalendarFamilyEvent> events;
    CalendarFamilyAccess access = CalendarFamilyAccess::unknown;
    bool hasLoaded = false;
    friend bool operator==(const CalendarFamilyEventState&, const CalendarFamilyEventState&) = default;
};

// Keeps the events of a date window current and sorted by start. Fetches and converts off the main thread;
// of overlapping loads only the newest started publishes. Main thread.
class CalendarFamilyEventLoader : public QObject {
    Q_OBJECT
public:
    // `now` gives the wall time whose day the relative windows count from.
    CalendarFamilyEventLoader(CalendarFamilyStore& store, std::function<QDateTime()> now, QColor accent,
                              QObject* parent = nullptr);

    CalendarFamilyAccess access() const { return m_access; }
    const QList<CalendarFamilyEvent>& events() const { return m_events; }
    bool hasLoaded() const { return m_hasLoaded; }

    void refresh();
    // Today and `days` following days, from `pastDays` days before today.
    void load(int days, int pastDays);
    void load(const QDateTime& start, const QDateTime& end);

    // The range the current window covers at `now`, or none when it cannot be formed.
    std::optional<std::pair<QDateTime, QDateTime>> range(const QDateTime& now) const;

Q_SIGNALS:
    void accessChanged();
    void eventsChanged();
    void hasLoadedChanged();

private:
    void setLoaded();
    void publish(qint64 generation, QList<CalendarFamilyEvent> events);

    CalendarFamilyStore& m_store;
    std::function<QDateTime()> m_now;
    QColor m_accent;
    CalendarFamilyAccess m_access = CalendarFamilyAccess::unknown;
    QList<CalendarFamilyEvent> m_events;
    bool m_hasLoaded = false;
    struct Relative {
        int days = 7;
        int pastDays = 0;
    };
    struct Fixed {
        QDateTime start, end;
    };
    std::variant<Relative, Fixed> m_window = Relative{};
    qint64 m_generation = 0;
};

} // namespace quayline
