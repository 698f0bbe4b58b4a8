#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/MeetingLink.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;

namespace quayline {

// A panel's list rows: a short list at its natural height, one of more than `scrollThreshold` rows in a scrolling
// area `maxHeight` high with hidden scroll bars. Every row is always there; only the presentation changes.
class CalendarFamilyBoundedList : public QWidget {
    Q_OBJECT
public:
    CalendarFamilyBoundedList(int count, int scrollThreshold, double maxHeight, QList<QWidget*> content,
                              QWidget* parent = nullptr);

    bool scrolls() const { return m_scroll != nullptr; }
    QScrollArea* scrollArea() const { return m_scroll; }
    const QList<QWidget*>& rows() const { return m_rows; }

private:
    QScrollArea* m_scroll = nullptr;
    QList<QWidget*> m_rows;
};

// A meeting link's two buttons: "Join …" in the provider's colour, which opens the link and closes the panel, and
// one that copies the link and shows a checkmark for 1.5 seconds. Main thread.
class CalendarFamilyJoinControls : public QWidget {
    Q_OBJECT
public:
    static constexpr double copiedSeconds = 1.5;

    CalendarFamilyJoinControls(MeetingLink meeting, std::function<void()> dismiss, QWidget* parent = nullptr);
    ~CalendarFamilyJoinControls() override;

    QAbstractButton* joinButton() const { return m_join; }
    QAbstractButton* copyButton() const { return m_copy; }
    bool copied() const { return m_copied; }
    static QString joinTitle(MeetingProvider provider);

private:
    void join();
    void copy();
    void setCopied(bool copied);

    MeetingLink m_meeting;
    std::function<void()> m_dismiss;
    QAbstractButton* m_join = nullptr;
    QAbstractButton* m_copy = nullptr;
    bool m_copied = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The large card of one event at the top of a panel: its colour bar, title, day and time, how soon or how long,
// its place, people and calendar, and the join controls of its call.
class CalendarFamilyEventHero : public QWidget {
    Q_OBJECT
public:
    CalendarFamilyEventHero(CalendarFamilyEvent event, QDateTime now, std::function<void()> dismiss,
                            QWidget* parent = nullptr);

    struct Detail {
        QString symbol;
        QString text;
        bool operator==(const Detail&) const = default;
    };

    const CalendarFamilyEvent& event() const { return m_event; }
    QString dayAndTimeText() const;
    bool isRunning() const;
    // Place, people and calendar, each only when known.
    QList<Detail> details() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* relativeLabel() const { return m_relative; }
    CalendarFamilyJoinControls* joinControls() const { return m_controls; }

private:
    CalendarFamilyEvent m_event;
    QDateTime m_now;
    QLabel* m_title = nullptr;
    QLabel* m_relative = nullptr;
    CalendarFamilyJoinControls* m_controls = nullptr;
};

} // namespace quayline
