/*
 * Connects the week face, the agenda panel and the hover text to the calendar family's events. The
 * face and the panel each describe a window of days to load and supply a function that draws or
 * builds from the resulting state. The hover text loads nothing itself: it counts cached events,
 * looked up by the same instance id that the face puts in its window.
 */
#include "widgets/calendar/WeekCalendarWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/Clock.h"
#include "widgets/calendar/CalendarAppLauncher.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/WeekAgendaPanel.h"
#include "widgets/calendar/WeekCalendarView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

namespace quayline {

QString WeekCalendarWidget::name() const {
    //: Calendar widget style
    return QCoreApplication::translate("WeekCalendarWidget", "Week");
}

QStringList WeekCalendarWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("WeekCalendarWidget", "week"),
            QCoreApplication::translate("WeekCalendarWidget", "seven days"),
            QCoreApplication::translate("WeekCalendarWidget", "agenda")};
}

std::unique_ptr<BuiltInWidgetFace> WeekCalendarWidget::dockView(const BuiltInWidgetContext& context) const {
    // Six days back reach the week's first day whatever today is.
    return std::make_unique<CalendarFamilyLiveFace>(
        context, CalendarFamilyLiveEvents::Window{7, 6, 60, 1800, context.instanceId},
        [isVertical = context.isVertical](QPainter& painter, const QSizeF& size, const CalendarFamilyEventState& state,
                                          const QDateTime& now) {
            WeekCalendarView{size, isVertical, state, now}.paint(painter, QApplication::palette());
        });
}

BuiltInWidgetTap WeekCalendarWidget::tap(const BuiltInWidgetContext&) const {
    return BuiltInWidgetTap::perform([] { openPreferredCalendarApp(); });
}

QWidget* WeekCalendarWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return calendarFamilyLivePanel(
        context, {7, 0, 60, 1800, std::nullopt},
        [dismiss = std::move(dismiss)](const CalendarFamilyEventState& state, const QDateTime& now) -> QWidget* {
            return new WeekAgendaPanel(state, now, dismiss);
        });
}

std::optional<QString> WeekCalendarWidget::tooltip(const BuiltInWidgetContext& context) const {
    const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services);
    const QDateTime now = timers ? timers->clock->wallNow() : QDateTime::currentDateTime();
    const QDateTime today = now.date().startOfDay(now.timeZone());
    qint64 count = 0;
    for (const CalendarFamilyEvent& event : CalendarFamilyShared::cachedEvents(context.instanceId))
        count += WeekCalendarView::fallsOn(event, today);
    const QString date = QLocale().toString(now.date(), QStringLiteral("dddd, MMMM d"));
    // With nothing today, or nothing cached yet, the text is the date alone.
    if (count < 1) return date;
    return SafeLocalizedFormat::format(count == 1 ? "%@, %lld event" : "%@, %lld events", date, count);
}

} // namespace quayline
