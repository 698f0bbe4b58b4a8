#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

namespace quayline {

// A month grid for the calendar panels: the month's title between paging chevrons, the weekday letters and one
// cell per day, the selected day and today circled, a dot under days with events. The owner keeps the selected
// day and the shown month; the view tells it of every change.
class CalendarMonthView : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellHeight = 30;
    static constexpr double rowSpacing = 2;
    static constexpr double circleSide = 24;
    static constexpr double dotSide = 4;
    static constexpr double todayOpacity = 0.35;

    CalendarMonthView(QDate selectedDate, QDate displayedMonth, QList<CalendarFamilyEvent> events,
                      std::function<void(QDate)> onOpenDate = {}, QWidget* parent = nullptr);

    // One entry per cell: none before the first day and after the last, up to whole weeks. `firstWeekday` as
    // QLocale gives it. Empty when the month cannot be formed.
    static QList<std::optional<QDate>> monthDays(QDate displayedMonth, Qt::DayOfWeek firstWeekday);
    // The very short weekday names, from the first weekday on.
    static QStringList weekdayLetters(const QLocale& locale);
    static bool eventFallsOnDay(const CalendarFamilyEvent& event, QDate day, const QTimeZone& zone);
    static bool hasEvent(const QList<CalendarFamilyEvent>& events, QDate day, const QTimeZone& zone);
    static QString monthTitle(QDate month, const QLocale& locale);

    QDate selectedDate() const { return m_selected; }
    QDate displayedMonth() const { return m_month; }
    void setEvents(QList<CalendarFamilyEvent> events);
    void setSelectedDate(QDate date);
    void setDisplayedMonth(QDate month);
    // For tests and the keyboard: what a click on a day or a chevron does.
    void tapDay(QDate day);
    void page(int months);
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // Where the parts are drawn, in the view's coordinates.
    QRectF previousButtonRect() const;
    QRectF nextButtonRect() const;
    QRectF cellRect(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedDateChanged(QDate date);
    void displayedMonthChanged(QDate month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double headerHeight() const;
    double weekdayHeight() const;

    QDate m_selected;
    QDate m_month;
    QList<CalendarFamilyEvent> m_events;
    std::function<void(QDate)> m_onOpenDate;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::function<QDate()> m_today;
};

} // namespace quayline
