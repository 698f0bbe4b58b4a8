/*
 * Serves a test's own event list in place of a real calendar: setEvents swaps the list, and
 * events() answers a time span from it. The mutex guards that list, so a swap and a fetch may run
 * on different threads. The access field has no lock, so set it before another thread reads it.
 */
#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace quayline::test {

// A calendar database of given events and a given status, never asking the user; counts its fetches.
class FakeCalendarEventSource : public CalendarEventSource {
public:
    Status status(CalendarFamilyApp) const override { return access; }
    bool hasUsageDescription(CalendarFamilyApp) const override { return false; }
    void requestFullAccess(CalendarFamilyApp, std::function<void(bool)> done) override { done(true); }
    // The span excludes both its edges: a query from 12:00 to 13:00 leaves out an event from 11:00
    // to 12:00 but keeps one from 11:30 to 12:01. Events lacking a start or an end are dropped.
    QList<CalendarStoreEvent> events(const QDateTime& start, const QDateTime& end) const override {
        // Counted before the lock is taken; being atomic, the counter can be read without the
        // mutex.
        ++fetches;
        QMutexLocker lock(&mutex);
        QList<CalendarStoreEvent> inRange;
        for (const CalendarStoreEvent& event : stored)
            if (event.start && event.end && *event.start<end&& * event.end> start) inRange.append(event);
        return inRange;
    }

    void setEvents(QList<CalendarStoreEvent> events) {
        QMutexLocker lock(&mutex);
        stored = std::move(events);
    }

    // A timed event of a calendar of that colour; `notes` may carry a join link.
    static CalendarStoreEvent event(const QString& id, const QDateTime& start, const QDateTime& end,
                                    const QString& title, const QColor& colour = QColor(255, 59, 48),
                                    const QString& notes = {}, bool allDay = false) {
        CalendarStoreEvent stored;
        stored.eventIdentifier = id;
        stored.calendarItemIdentifier = id;
        stored.start = start;
        stored.end = end;
        stored.title = title;
        stored.isAllDay = allDay;
        stored.hasCalendar = true;
        stored.calendarColor = colour;
        stored.calendarTitle = QStringLiteral("Work");
        // Empty notes leave the flag untouched, so they read as no notes at all.
        if (!notes.isEmpty()) {
            stored.hasNotes = true;
            stored.notes = notes;
        }
        return stored;
    }

    Status access = Status::fullAccess;
    mutable std::atomic<int> fetches{0};

private:
    mutable QMutex mutex;
    QList<CalendarStoreEvent> stored;
};

} // namespace quayline::test
