#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The calendar widget's "Week" style ("weekCalendar"): the current week on a tile, a click opening the user's
// calendar application; its panel lists the next seven days' events and opens by the tile's other ways.
class WeekCalendarWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("weekCalendar"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("calendar.day.timeline.left"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::calendar; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
