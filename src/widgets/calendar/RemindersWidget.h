#pragma once

#include "widgets/calendar/CalendarFamilyReminder.h"
#include "widgets/calendar/RemindersView.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <QColor>
#include <QDateTime>

namespace quayline {

// The "reminders" widget: what is due today, within the week, or the next reminder on a tile, all lists or one
// by name; a click opens the panel that checks reminders off and adds one for today.
class RemindersWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("reminders"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("checklist"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The stored style when it is one of the three, else "today".
    static RemindersStyle style(const WidgetOptionValues& options);
    static QString listFilter(const WidgetOptionValues& options);
    // The hover text of the items a face last loaded; none before its first load.
    static std::optional<QString> tooltipText(const std::optional<QList<CalendarFamilyReminder>>& items,
                                              RemindersStyle style, const QDateTime& now);
};

} // namespace quayline
