#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDate>
#include <QSizeF>
#include <QString>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetTimeline;

// The faces of the built-in calendar and daily agenda widgets while no calendar can be read. The calendar shows
// today's weekday and day number, as on a tear-off calendar; the agenda "Today" over the sign that it has no access.
// A long slot adds the accent bar and "No calendar access". It draws again once a minute while it can be seen, so
// the day turns over at midnight.
class CalendarWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    enum class Kind { calendar, dailyAgenda };

    CalendarWidgetContent(Kind kind, const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size,
                          bool isVertical, QObject* parent = nullptr);

    // The two lines of the date block: the abbreviated weekday in upper case and the day of the month.
    static QString weekdayText(const QDate& date);
    static QString dayText(const QDate& date);
    static QString emptyMessage();
    static QString agendaHeader();
    static constexpr const char* noAccessSymbol = "exclamationmark.triangle.fill";
    // Longer along the dock than 1.5 times its thickness.
    static bool isElongated(QSizeF size, bool isVertical);

    QDate shownDate() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    Kind m_kind;
    QSizeF m_size;
    bool m_isVertical = false;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
