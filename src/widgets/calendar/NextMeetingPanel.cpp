/*
 * Builds the next-meeting panel once, in the constructor, from a copied state and a fixed time.
 * Access, the upcoming calls and the loading flag choose one of three bodies: the access row, the
 * next call with any later ones, or a message. The open button follows in each case, and the
 * collected sections then go to one WidgetPanel. Nothing here updates afterwards, so a new state
 * needs a new panel.
 */
#include "widgets/calendar/NextMeetingPanel.h"

#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

QString calendarFamilyLoadingText() {
    //: Calendar widget panel loading state
    return QCoreApplication::translate("CalendarFamily", "Loading events…");
}

// Plain text keeps Qt from reading markup in the message. The label has no parent yet, so the
// caller must place it in a widget or delete it.
QLabel* calendarFamilyPanelMessage(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(widgetFont(WidgetTextStyle::callout));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
    label->setPalette(palette);
    return label;
}

NextMeetingPanel::NextMeetingPanel(CalendarFamilyEventState state, QDateTime now, std::function<void()> dismiss,
                                   QWidget* parent)
    : QWidget(parent) {
    const QList<CalendarFamilyEvent> calls = NextMeetingWidget::upcomingCalls(state.events, now);
    QList<QWidget*> sections;
    // Denied access is tested first and wins even if the state still holds events. The members of
    // the branches not taken stay null, so the accessors can return null.
    if (state.access == CalendarFamilyAccess::denied) {
        m_access = new CalendarFamilyAccessRow(CalendarFamilyApp::calendar, false);
        sections.append(new WidgetPanelSection(std::nullopt, false, m_access));
    } else if (!calls.isEmpty()) {
        m_hero = new CalendarFamilyEventHero(calls.front(), now, dismiss);
        //: Next Meeting panel header
        sections.append(
            new WidgetPanelSection(QCoreApplication::translate("NextMeetingWidget", "Next Call"), false, m_hero));
        QList<QWidget*> rows;
        // Starts at 1 because the first call is already the hero. With 12 calls, indexes 1 to 10
        // fill the ten rows and the last call is left out.
        for (qsizetype i = 1; i < calls.size() && rows.size() < laterLimit; ++i)
            rows.append(new CalendarFamilyPanelEventRow(calls[i], now, true));
        if (!rows.isEmpty()) {
            m_later = new CalendarFamilyBoundedList(int(rows.size()), 7, 320, rows);
            sections.append(new WidgetPanelSection(
                //: Next Meeting panel header for later calls
                QCoreApplication::translate("NextMeetingWidget", "Later This Week"), false, m_later));
        }
    } else {
        // An empty list means "no calls" only after a load; before that it says nothing about the
        // week, so the loading text stands in.
        m_message = calendarFamilyPanelMessage(
            state.hasLoaded
                //: Next Meeting panel empty state
                ? QCoreApplication::translate("NextMeetingWidget", "No video calls in the next 7 days.")
                : calendarFamilyLoadingText());
        sections.append(new WidgetPanelSection(std::nullopt, false, m_message));
    }
    m_open = new CalendarFamilyOpenAppButton(
        //: Button that opens the Calendar app
        QCoreApplication::translate("CalendarFamily", "Open Calendar"), CalendarFamilyApp::calendar, dismiss);
    sections.append(new WidgetPanelSection(std::nullopt, false, m_open));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, sections));
}

} // namespace quayline
