#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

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
};

// The one road to the calendars: access per entity, asked of the user at most once at a time however many
// loaders want it, and the change signal that reloads every loader. Main thread.
class CalendarFamilyStore : public QObject {
    Q_OBJECT
public:
    explicit CalendarFamilyStore(CalendarEventSource& source, QObject* parent = nullptr);

    CalendarEventSource& source() const { return m_source; }
    void requestAccess(CalendarFamilyApp app, std::function<void(CalendarFamilyAccess)> done);

Q_SIGNALS:
    // The calendar database changed, here or in another application.
    void changed();

private:
    CalendarEventSource& m_source;
    QHash<CalendarFamilyApp, QList<std::function<void(CalendarFamilyAccess)>>> m_pending;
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
