#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace quayline {

class SpringValueAnimation;

// A month grid for the calendar panels: the month's title between paging chevrons, the weekday letters and one
// cell per day, the selected day and today circled, a dot under days with events. The owner keeps the selected
// day and the shown month; the view tells it of every change. A new selection moves on a quick spring and a page
// turn eases: circles come and go fading and growing from half their size, and a new title rolls in from below
// (both at the animation speed, at once from 3.99 on).
class CalendarMonthView : public QWidget {
    Q_OBJECT
public:
    static constexpr double cellHeight = 30;
    static constexpr double rowSpacing = 2;
    static constexpr double circleSide = 24;
    static constexpr double dotSide = 4;
    static constexpr double todayOpacity = 0.35;
    static constexpr double selectionResponse = 0.15; // seconds
    static constexpr double selectionDamping = 0.85;
    static constexpr double pagingDuration = 0.2; // seconds
    // Where an inserted circle starts and a removed one ends, against its full size.
    static constexpr double transitionScale = 0.5;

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

    // Whether a selection or page change is still moving; 1 at rest, from 0 when a change starts.
    bool isAnimating() const;
    double transitionProgress() const { return m_progress; }

Q_SIGNALS:
    void selectedDateChanged(QDate date);
    void displayedMonthChanged(QDate month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The circled cells and their fill opacity against the accent colour.
    using Circles = QMap<int, double>;

    double headerHeight() const;
    double weekdayHeight() const;
    Circles circles() const;
    // Remembers what is drawn now, so that the change about to be made moves from it.
    void beginTransition();
    void startSpring();
    void startEase();
    void setProgress(double progress);

    QDate m_selected;
    QDate m_month;
    QList<CalendarFamilyEvent> m_events;
    std::function<void(QDate)> m_onOpenDate;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::function<QDate()> m_today;
    Circles m_fromCircles;
    QString m_fromTitle;
    double m_progress = 1;
    SpringValueAnimation* m_spring = nullptr;
    QVariantAnimation* m_ease = nullptr;
};

} // namespace quayline
