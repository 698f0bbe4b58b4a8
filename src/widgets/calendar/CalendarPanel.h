#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

namespace quayline {

class CalendarMonthView;
class WidgetPanel;

// The panel of the calendar and clock tiles: a month grid over the displayed month's events and the events of the
// selected day. It opens on today, loads the shown month at once and again whenever the month changes (selecting a
// day loads nothing); a click on the selected day closes the panel and opens the calendar app at that day.
class CalendarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 280;
    static constexpr double maximumWidth = 360;

    // `store` none: the calendar family's shared store, if any. `openDate` none: the preferred calendar app.
    CalendarPanel(std::function<QDateTime()> now, std::function<void()> onDismiss,
                  CalendarFamilyStore* store = nullptr, std::function<void(const QDateTime&)> openDate = {},
                  QWidget* parent = nullptr);
    ~CalendarPanel() override;

    // The events touching the day of `selected` (a zero-length event only on the day it starts), in order.
    static QList<CalendarFamilyEvent> selectedDayEvents(const QList<CalendarFamilyEvent>& events,
                                                        const QDate& selected, const QTimeZone& zone);
    // The full weekday, the abbreviated month and the day number.
    static QString dayHeader(const QDate& day);

    QDate selectedDate() const { return m_selected; }
    QDate displayedMonth() const { return m_month; }
    CalendarMonthView* monthView() const { return m_grid; }
    CalendarFamilyEventLoader* loader() const { return m_loader.get(); }
    // The selected day's section, or the access row's; none for a day without events.
    QWidget* daySection() const { return m_daySection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadMonth();
    void rebuild();

    std::function<QDateTime()> m_now;
    std::function<void()> m_onDismiss;
    std::function<void(const QDateTime&)> m_openDate;
    std::unique_ptr<CalendarFamilyEventLoader> m_loader;
    QDate m_selected;
    QDate m_month;
    WidgetPanel* m_panel = nullptr;
    CalendarMonthView* m_grid = nullptr;
    QWidget* m_daySection = nullptr;
};

} // namespace quayline
