#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "nextMeeting" widget: the next video call on a tile, joined with a click from ten minutes before it starts
// until it ends; otherwise a click opens the panel with that call and the week's others.
class NextMeetingWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("nextMeeting"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("video"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::calendar; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The calls that have not ended, all-day events left out, by start (ties keep the loader's order).
    static QList<CalendarFamilyEvent> upcomingCalls(const QList<CalendarFamilyEvent>& events, const QDateTime& now);
    // A call that has not ended and starts within ten minutes (or has started).
    static bool isJoinable(const CalendarFamilyEvent& event, const QDateTime& now);
    static constexpr qint64 joinLeadSeconds = 600;
};

} // namespace quayline
