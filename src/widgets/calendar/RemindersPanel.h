#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace quayline {

class CalendarFamilyBoundedList;

// The reminders tile's panel: what its style is about (due today, or the coming week), each reminder checked off
// or reopened with one click, a field that adds a reminder due today, and the button that opens the reminders
// application. Draws what it is given and calls only its actions; the add field's text lives as long as the panel.
class RemindersPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 300;
    static constexpr double maximumWidth = 360;
    static constexpr int scrollThreshold = 9;
    static constexpr double listMaxHeight = 300;

    struct State {
        RemindersStyle style = RemindersStyle::today;
        QList<CalendarFamilyReminder> items;
        QDateTime now;
        CalendarFamilyAccess access = CalendarFamilyAccess::unknown;
        bool hasLoaded = false;
        bool listMissing = false;
    };
    struct Actions {
        std::function<void(const CalendarFamilyReminder&)> onToggle;
        std::function<void(const QString&)> onAdd;
        std::function<void()> dismiss;
    };

    RemindersPanel(State state, Actions actions, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return m_state; }
    // The reminders listed, in order: due today for .today, else the coming week; completed ones stay.
    static QList<CalendarFamilyReminder> listed(const State& state);
    static QString emptyText(const State& state);
    static QString headerText(RemindersStyle style);

    // What is on show, for tests.
    CalendarFamilyBoundedList* list() const { return m_list; }
    QLabel* emptyLabel() const { return m_empty; }
    QLineEdit* addField() const { return m_field; }
    QWidget* accessRow() const { return m_accessRow; }
    QList<QWidget*> rows() const;
    // Submits the add field as Return does.
    void submit();

private:
    void rebuild();

    State m_state;
    Actions m_actions;
    QString m_draft;
    // The panel asks for the keyboard once, as it first shows its field; a rebuild keeps the field's focus.
    bool m_keyboardAsked = false;
    QWidget* m_body = nullptr;
    CalendarFamilyBoundedList* m_list = nullptr;
    QLabel* m_empty = nullptr;
    QLineEdit* m_field = nullptr;
    QWidget* m_accessRow = nullptr;
};

} // namespace quayline
