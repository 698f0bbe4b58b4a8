#pragma once

#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace quayline {

class CalendarFamilyAccessRow;
class CalendarFamilyBoundedList;
class CalendarFamilyOpenAppButton;

// The "weekCalendar" panel: the next seven days from today, each day that has events as a header with its events
// (all-day ones first), and the row that opens the calendar application. A plain view of a state at a time.
class WeekAgendaPanel : public QWidget {
    Q_OBJECT
public:
    struct DayGroup {
        QDateTime day;
        QList<CalendarFamilyEvent> events;
    };

    WeekAgendaPanel(CalendarFamilyEventState state, QDateTime now, std::function<void()> dismiss,
                    QWidget* parent = nullptr);

    static QList<DayGroup> dayGroups(const QList<CalendarFamilyEvent>& events, const QDateTime& now);
    // Each group's header and rows.
    static int rowCount(const QList<DayGroup>& groups);

    CalendarFamilyAccessRow* accessRow() const { return m_access; }
    CalendarFamilyBoundedList* list() const { return m_list; }
    QLabel* message() const { return m_message; }
    CalendarFamilyOpenAppButton* openCalendar() const { return m_open; }

private:
    CalendarFamilyAccessRow* m_access = nullptr;
    CalendarFamilyBoundedList* m_list = nullptr;
    QLabel* m_message = nullptr;
    CalendarFamilyOpenAppButton* m_open = nullptr;
};

} // namespace quayline
