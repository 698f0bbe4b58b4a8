#pragma once

#include "widgets/calendar/MeetingLink.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace quayline {

// An event as the calendar store hands it over, before it becomes a view's record.
struct CalendarStoreEvent {
    QString eventIdentifier;
    QString calendarItemIdentifier;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<QString> title;
    bool isAllDay = false;
    bool hasCalendar = false;
    std::optional<QColor> calendarColor;
    QString calendarTitle;
    std::optional<QString> location;
    std::optional<QUrl> url;
    bool hasNotes = false;
    std::optional<QString> notes;
    int attendeeCount = 0;
};

// The one event record of every calendar view. Made off the main thread; the labels are for the main thread
// and use the current locale, in the time zone of the reference time they are given.
struct CalendarFamilyEvent {
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    QColor color;
    std::optional<QString> location;
    QString calendarTitle;
    std::optional<MeetingLink> meeting;
    int attendeeCount = 0;

    // None when the store event lacks a start or an end. `accent` colours events of no calendar or colour.
    static std::optional<CalendarFamilyEvent> from(const CalendarStoreEvent& event, const QColor& accent);

    QString displayTitle() const;
    std::optional<QString> displayLocation() const;
    QString relativeLabel(const QDateTime& now) const;
    QString compactLabel(const QDateTime& now) const;
    QString timeRangeLabel() const;

    friend bool operator==(const CalendarFamilyEvent&, const CalendarFamilyEvent&) = default;
};

// The key part of an event's id for a start: seconds since 1 January 2001 UTC, in the shortest decimal that
// reads back exactly, whole numbers with one decimal zero.
QString referenceSecondsText(const QDateTime& start);

// "Today", "Tomorrow", a weekday within the week ahead, else month and day.
QString relativeDayLabel(const QDateTime& date, const QDateTime& now, bool abbreviatedWeekday);

// Hours and minutes: abbreviated with one unit ("45m", "2h"), or short with up to two ("1 hr, 5 min").
QString compactDurationText(qint64 seconds);
QString durationText(qint64 seconds);

} // namespace quayline
