/*
 * Builds the agenda once, in the constructor, from a snapshot of events and a time. The events are
 * grouped by day, then one of three things goes above the button that opens the calendar: an
 * access row, a bounded list or a message. The members for the two pieces not built stay null, so
 * callers of the accessors must check them. Day membership comes from WeekCalendarView::fallsOn,
 * which keeps this list and the week face in agreement.
 */
#include "widgets/calendar/WeekAgendaPanel.h"

#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/calendar/NextMeetingPanel.h"
#include "widgets/calendar/WeekCalendarView.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

QLabel* headerLabel(const QString& text, QFont::Weight weight, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgetFont(WidgetTextStyle::caption, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The two dates compare correctly because dayGroups() builds each day in the time zone of `now`.
// The stretch at the end keeps both labels at the left edge.
QWidget* dayHeader(const QDateTime& day, const QDateTime& now) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 6, 0, 2);
    row->setSpacing(6);
    const bool today = day.date() == now.date();
    const QPalette palette = header->palette();
    row->addWidget(
        headerLabel(relativeDayLabel(day, now, false), QFont::Bold,
                    today ? calendarFamilyAccentColor() : widgetForeground(palette, WidgetForeground::primary)));
    row->addWidget(headerLabel(QLocale().toString(day.date(), QStringLiteral("MMM d")), QFont::Normal,
                               widgetForeground(palette, WidgetForeground::secondary)));
    row->addStretch(1);
    return header;
}

} // namespace

// An event that crosses midnight is listed under every day it touches: one from 22:00 today to
// 02:00 tomorrow appears in both groups. Days without events are dropped, so the result holds zero
// to seven groups, in date order.
QList<WeekAgendaPanel::DayGroup> WeekAgendaPanel::dayGroups(const QList<CalendarFamilyEvent>& events,
                                                            const QDateTime& now) {
    QList<DayGroup> groups;
    const QDate today = now.date();
    for (int i = 0; i < 7; ++i) {
        // Each start is derived from the date instead of adding 24 hours, since a day with a clock
        // change lasts 23 or 25 hours and may not begin at 00:00.
        const QDateTime day = today.addDays(i).startOfDay(now.timeZone());
        if (!day.isValid()) continue;
        DayGroup group{day, {}};
        for (const CalendarFamilyEvent& event : events)
            if (WeekCalendarView::fallsOn(event, day)) group.events.append(event);
        // The sort is stable, so all-day events with the same start, or timed ones that begin
        // together, keep the order they came in.
        std::stable_sort(group.events.begin(), group.events.end(),
                         [](const CalendarFamilyEvent& a, const CalendarFamilyEvent& b) {
                             if (a.isAllDay != b.isAllDay) return a.isAllDay;
                             return a.start < b.start;
                         });
        if (!group.events.isEmpty()) groups.append(std::move(group));
    }
    return groups;
}

// Must match the rows the constructor builds, one header plus one row per event: two days with 3
// and 1 events give 4 + 2 = 6.
int WeekAgendaPanel::rowCount(const QList<DayGroup>& groups) {
    int rows = 0;
    for (const DayGroup& group : groups)
        rows += int(group.events.size()) + 1;
    return rows;
}

WeekAgendaPanel::WeekAgendaPanel(CalendarFamilyEventState state, QDateTime now, std::function<void()> dismiss,
                                 QWidget* parent)
    : QWidget(parent) {
    QList<QWidget*> sections;
    const QList<DayGroup> groups = dayGroups(state.events, now);
    // Denied access is tested before the groups, so events still held in the state are not listed
    // once access is denied.
    if (state.access == CalendarFamilyAccess::denied) {
        m_access = new CalendarFamilyAccessRow(CalendarFamilyApp::calendar, false);
        sections.append(new WidgetPanelSection(std::nullopt, false, m_access));
    } else if (!groups.isEmpty()) {
        QList<QWidget*> rows;
        for (const DayGroup& group : groups) {
            rows.append(dayHeader(group.day, now));
            for (const CalendarFamilyEvent& event : group.events)
                rows.append(new CalendarFamilyPanelEventRow(event, now, false));
        }
        m_list = new CalendarFamilyBoundedList(rowCount(groups), 11, 360, rows);
        //: Week calendar panel header
        sections.append(
            new WidgetPanelSection(QCoreApplication::translate("WeekCalendarWidget", "Next 7 Days"), false, m_list));
    } else {
        // An empty list means "nothing this week" only after a load has finished; before that the
        // loading text is shown.
        m_message = calendarFamilyPanelMessage(
            state.hasLoaded
                //: Up Next panel empty state
                ? QCoreApplication::translate("WeekCalendarWidget", "Nothing on your calendar this week.")
                : calendarFamilyLoadingText());
        sections.append(new WidgetPanelSection(std::nullopt, false, m_message));
    }
    // This is the only use of `dismiss`, so it can be moved into the button.
    m_open = new CalendarFamilyOpenAppButton(
        //: Button that opens the Calendar app
        QCoreApplication::translate("CalendarFamily", "Open Calendar"), CalendarFamilyApp::calendar,
        std::move(dismiss));
    sections.append(new WidgetPanelSection(std::nullopt, false, m_open));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, sections));
}

} // namespace quayline
