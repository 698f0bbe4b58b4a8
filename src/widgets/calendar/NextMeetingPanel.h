#pragma once

#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;

namespace quayline {

class CalendarFamilyAccessRow;
class CalendarFamilyBoundedList;
class CalendarFamilyEventHero;
class CalendarFamilyOpenAppButton;

// The "nextMeeting" panel: the next call in full with its join controls, up to ten later calls of the week, and
// the row that opens the calendar application; the access row without access, a line while loading or with no
// call. A plain view of a state at a time.
class NextMeetingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int laterLimit = 10;

    NextMeetingPanel(CalendarFamilyEventState state, QDateTime now, std::function<void()> dismiss,
                     QWidget* parent = nullptr);

    CalendarFamilyAccessRow* accessRow() const { return m_access; }
    CalendarFamilyEventHero* hero() const { return m_hero; }
    CalendarFamilyBoundedList* laterList() const { return m_later; }
    QLabel* message() const { return m_message; }
    CalendarFamilyOpenAppButton* openCalendar() const { return m_open; }

private:
    CalendarFamilyAccessRow* m_access = nullptr;
    CalendarFamilyEventHero* m_hero = nullptr;
    CalendarFamilyBoundedList* m_later = nullptr;
    QLabel* m_message = nullptr;
    CalendarFamilyOpenAppButton* m_open = nullptr;
};

// The panel's text for loading (before the first load) or for an empty week, in a section of its own.
QLabel* calendarFamilyPanelMessage(const QString& text);
QString calendarFamilyLoadingText();

} // namespace quayline
