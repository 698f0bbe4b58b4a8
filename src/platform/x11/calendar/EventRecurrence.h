#pragma once

#include "platform/Calendars.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <glib.h>

typedef struct _ICalComponent ICalComponent;
typedef struct _ICalTime ICalTime;
typedef struct _ICalTimezone ICalTimezone;
typedef struct _GCancellable GCancellable;

namespace platform::x11 {

// The occurrences of one fetch: at most mostItems in all and occurrencesPerEvent of any one event, so that a rule
// that repeats every second neither takes the whole list nor keeps the expansion going.
struct EventsCollection {
    static constexpr int mostItems = 5000;
    static constexpr int occurrencesPerEvent = 500;

    Calendars::Calendar calendar;
    QList<Calendars::Event>* events;
    // Occurrences that an instance saved on its own (a RECURRENCE-ID) replaces: the uid and the start it replaces.
    const QSet<std::pair<QString, qint64>>* replaced = nullptr;
    int ofThisEvent = 0;

    bool isFull() const { return events->size() >= mostItems || ofThisEvent >= occurrencesPerEvent; }
};

// The zone a TZID names (the calendar's own definition, else a built-in zone of that name), or none.
using ZoneLookup = std::function<ICalTimezone*(const char* tzid)>;

// A built-in zone of that name (a location such as "Europe/Berlin", or libical's own prefixed ids), or none.
ICalTimezone* builtInZone(const char* tzid);

// A time as the component wrote it: a DATE is the local start of its day, a floating time local, others exact.
QDateTime dateTimeOf(ICalTime* time, bool* isDate = nullptr);

// The uid and start of the occurrence that a saved instance (one with a RECURRENCE-ID) replaces; none for others.
std::optional<std::pair<QString, qint64>> replacedOccurrence(ICalComponent* component, const ZoneLookup& zones);

// The occurrences of an event in [rangeStart, rangeEnd) whose rule would cost libecal's expansion far more than
// the bounds let through (it makes every occurrence from the first one on before it hands over any): rules that
// repeat within the hour, and rules whose BYHOUR, BYMINUTE and BYSECOND lists make several occurrences a day. Weekly
// rules with BYSETPOS too, whose positions libecal leaves out. They are stepped through here up to the collection's bounds, with their EXDATE and RDATE and in the zone their TZID
// names. False, adding nothing, for any other event: libecal expands it.
bool expandCostlyRecurrence(ICalComponent* component, const QDateTime& rangeStart, const QDateTime& rangeEnd,
                            const ZoneLookup& zones, EventsCollection& collection);

// libecal's instance callback (ECalRecurInstanceCb) adding to the EventsCollection that `data` points to.
gboolean collectOccurrence(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data,
                           GCancellable* cancellable, GError** error);

} // namespace platform::x11
