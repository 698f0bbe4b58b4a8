#pragma once

#include "widgets/calendar/CalendarEventsFace.h"
#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include <QDateTime>
#include <QList>
#include <QPalette>
#include <QSizeF>
#include <QString>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// Today's events on the agenda tile: the derived lists and the drawing, all from the events and the time given.
struct DailyAgendaLayout {
    enum class Face { square, tall, wide };

    QSizeF size;
    bool isVertical = false;
    QList<CalendarFamilyEvent> events;
    CalendarFamilyAccess access = CalendarFamilyAccess::unknown;

    // All-day events first, then by start; equal ones keep their order.
    static QList<CalendarFamilyEvent> sortForAgenda(QList<CalendarFamilyEvent> events);
    static bool isFinished(const CalendarFamilyEvent& event, const QDateTime& now);
    static bool isInProgress(const CalendarFamilyEvent& event, const QDateTime& now);
    // All-day or not ended yet, in agenda order.
    static QList<CalendarFamilyEvent> remainingEvents(const QList<CalendarFamilyEvent>& sorted, const QDateTime& now);
    static int eventLimit(QSizeF size, bool isVertical);
    // The first rows still to come; when fewer remain than there are rows, the day's last events fill them.
    static QList<CalendarFamilyEvent> visibleEvents(const QList<CalendarFamilyEvent>& sorted, const QDateTime& now,
                                                    int limit);
    static Face face(QSizeF size, bool isVertical);

    static QString headerText();
    static QString timeLabel(const CalendarFamilyEvent& event, const QDateTime& now);
    static QString emptyText(CalendarFamilyAccess access);

    void paint(QPainter& painter, const QDateTime& now, const QPalette& palette) const;
};

// The agenda tile's face: today's events from live events of its own, loaded once the face is first seen,
// reloaded every five minutes while seen and on every calendar change, and drawn again each minute.
class DailyAgendaWidgetContent : public CalendarEventsFace {
    Q_OBJECT
public:
    DailyAgendaWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size, bool isVertical,
                             QObject* parent = nullptr);
    ~DailyAgendaWidgetContent() override;

    static CalendarFamilyLiveEvents::Window window();

    DailyAgendaLayout layout() const;
    void paint(QPainter& painter, const QSizeF& size) override;
};

} // namespace quayline
