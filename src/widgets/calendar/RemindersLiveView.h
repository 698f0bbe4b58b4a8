/*
 * Declares a tile face whose drawing comes from a live reminder source that may be absent.
 */
#pragma once

#include "widgets/calendar/CalendarFamilyReminder.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

namespace quayline {

class CalendarFamilyLiveReminders;

// The "reminders" face over its live reminders.
class RemindersLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    RemindersLiveView(const BuiltInWidgetContext& context, RemindersStyle style, const QString& listFilter,
                      QObject* parent = nullptr);

    // None without a clock.
    CalendarFamilyLiveReminders* reminders() const { return m_reminders; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    // A copy, since paint() reads the orientation from it after construction.
    BuiltInWidgetContext m_context;
    RemindersStyle m_style;
    // A child of this face, so Qt deletes it along with the face.
    CalendarFamilyLiveReminders* m_reminders = nullptr;
};

} // namespace quayline
