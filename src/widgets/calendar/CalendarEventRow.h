#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

namespace quayline {

// One event as a panel's list row: its colour bar, title and time line. With the relative state, an event in
// progress says until when, and a finished one is dimmed. No actions.
class CalendarEventRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double finishedOpacity = 0.45;

    // `now` gives the time each drawing uses.
    CalendarEventRow(CalendarFamilyEvent event, bool showsRelativeState, std::function<QDateTime()> now,
                     QWidget* parent = nullptr);

    const CalendarFamilyEvent& event() const { return m_event; }
    static QString timeLine(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now);
    static bool isDimmed(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now);
    static bool isInProgress(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarFamilyEvent m_event;
    bool m_showsRelativeState = false;
    std::function<QDateTime()> m_now;
};

} // namespace quayline
