#pragma once

#include "widgets/calendar/CalendarEventsFace.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include <QDate>
#include <QDateTime>
#include <QPalette>
#include <QSizeF>
#include <QString>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// The calendar tile's drawing: today's date and the next events, arranged for the slot's shape.
struct CalendarUpcomingLayout {
    enum class Arrangement { square, tall, wide };

    QSizeF size;
    bool isVertical = false;
    CalendarFamilyEventState state;

    // Longer along the dock than 1.5 times its short side: tall on a vertical dock, wide on a horizontal one.
    static Arrangement arrangement(QSizeF size, bool isVertical);
    // Longer than 2.5 times: three title lines (tall), the date block (wide) and the second event.
    static bool isVeryLong(QSizeF size, bool isVertical);
    // The events not ended at `now`, in the loader's order, the first 3.
    QList<CalendarFamilyEvent> upcomingEvents(const QDateTime& now) const;
    static QString eventTimeText(const CalendarFamilyEvent& event);
    static QString relativeDayText(const QDate& day, const QDate& today);
    QString emptyMessage() const;
    // The date block's lines: the abbreviated weekday in upper case, and the day of the month.
    static QString weekdayText(const QDate& date);
    static QString dayText(const QDate& date);

    void paint(QPainter& painter, const QDateTime& now, const QPalette& palette) const;
};

// The calendar tile's face: the next 30 days of events from live events of its own, loaded once first seen,
// reloaded every five minutes while seen and drawn again each minute (so ended events drop off and "Today" turns
// over).
class CalendarWidgetContent : public CalendarEventsFace {
    Q_OBJECT
public:
    CalendarWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size, bool isVertical,
                          QObject* parent = nullptr);
    ~CalendarWidgetContent() override;

    static CalendarFamilyLiveEvents::Window window();

    CalendarUpcomingLayout layout() const;
    QDate shownDate() const;
    void paint(QPainter& painter, const QSizeF& size) override;
};

} // namespace quayline
