/*
 * Finds the first unfinished video call among the calendar's events and decides what the tile
 * shows, says and does about it. The face and the panel are handed live state and the time through
 * callbacks, while a click and the tooltip read the events cached under the instance's id and take
 * the time from currentTime(). Both of these go through upcomingCalls() and isJoinable(), so at a
 * given moment the tooltip offers to join exactly when a click would open the call's link.
 */
#include "widgets/calendar/NextMeetingWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/Clock.h"
#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingPanel.h"
#include "widgets/calendar/NextMeetingView.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>

namespace quayline {

namespace {

// Matches the face's window except in the last value, which is empty here where the face passes
// its instance id.
const CalendarFamilyLiveEvents::Window panelWindow{7, 0, 30, 1800, std::nullopt};

// The services' clock wins over the system's, so a substituted clock also governs clicks and
// tooltips.
QDateTime currentTime(const BuiltInWidgetContext& context) {
    if (const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services))
        return timers->clock->wallNow();
    return QDateTime::currentDateTime();
}

} // namespace

QString NextMeetingWidget::name() const {
    //: Widget name
    return QCoreApplication::translate("NextMeetingWidget", "Next Meeting");
}

QStringList NextMeetingWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("NextMeetingWidget", "zoom"),
            QCoreApplication::translate("NextMeetingWidget", "google meet"),
            QCoreApplication::translate("NextMeetingWidget", "teams"),
            QCoreApplication::translate("NextMeetingWidget", "webex"),
            QCoreApplication::translate("NextMeetingWidget", "facetime"),
            QCoreApplication::translate("NextMeetingWidget", "call"),
            QCoreApplication::translate("NextMeetingWidget", "join")};
}

QList<CalendarFamilyEvent> NextMeetingWidget::upcomingCalls(const QList<CalendarFamilyEvent>& events,
                                                            const QDateTime& now) {
    QList<CalendarFamilyEvent> calls;
    // The end test is strict: at 10:00 a call that ran from 9:00 to 10:00 is dropped, while one
    // ending at 10:01 stays.
    for (const CalendarFamilyEvent& event : events)
        if (event.end > now && !event.isAllDay) calls.append(event);
    std::stable_sort(calls.begin(), calls.end(),
                     [](const CalendarFamilyEvent& a, const CalendarFamilyEvent& b) { return a.start < b.start; });
    calls.removeIf([](const CalendarFamilyEvent& event) { return !event.meeting; });
    return calls;
}

// With a lead of 600 seconds, a call at 10:00 is joinable from 9:50:00 (600 <= 600) but not at
// 9:49:59 (601). After the start secsTo() turns negative, so from then on the end test alone
// decides.
bool NextMeetingWidget::isJoinable(const CalendarFamilyEvent& event, const QDateTime& now) {
    return event.meeting && event.end > now && now.secsTo(event.start) <= joinLeadSeconds;
}

std::unique_ptr<BuiltInWidgetFace> NextMeetingWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<CalendarFamilyLiveFace>(
        context, CalendarFamilyLiveEvents::Window{7, 0, 30, 1800, context.instanceId},
        [isVertical = context.isVertical](QPainter& painter, const QSizeF& size, const CalendarFamilyEventState& state,
                                          const QDateTime& now) {
            NextMeetingView{size, isVertical, state, now}.paint(painter, QApplication::palette());
        });
}

BuiltInWidgetTap NextMeetingWidget::tap(const BuiltInWidgetContext& context) const {
    const QDateTime now = currentTime(context);
    const QList<CalendarFamilyEvent> calls = upcomingCalls(CalendarFamilyShared::cachedEvents(context.instanceId), now);
    // Testing the front call is enough: the list is sorted by start, so if the first starts too
    // far ahead, so do the rest.
    if (!calls.isEmpty() && isJoinable(calls.front(), now))
        return BuiltInWidgetTap::openURL(calls.front().meeting->url);
    return BuiltInWidgetTap::showPanel();
}

QWidget* NextMeetingWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    // The callback can run again for a later state, so it keeps dismiss and hands each new panel a
    // copy.
    return calendarFamilyLivePanel(
        context, panelWindow,
        [dismiss = std::move(dismiss)](const CalendarFamilyEventState& state, const QDateTime& now) -> QWidget* {
            return new NextMeetingPanel(state, now, dismiss);
        });
}

std::optional<QString> NextMeetingWidget::tooltip(const BuiltInWidgetContext& context) const {
    const QDateTime now = currentTime(context);
    const QList<CalendarFamilyEvent> calls = upcomingCalls(CalendarFamilyShared::cachedEvents(context.instanceId), now);
    if (calls.isEmpty()) return std::nullopt;
    const CalendarFamilyEvent& call = calls.front();
    if (isJoinable(call, now)) return SafeLocalizedFormat::format("Click to join %@", call.displayTitle());
    return SafeLocalizedFormat::format("%@, %@", call.displayTitle(), call.relativeLabel(now));
}

} // namespace quayline
