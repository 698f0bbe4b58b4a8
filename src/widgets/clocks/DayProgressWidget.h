#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

#include <QDateTime>
#include <QString>

namespace quayline {

// The period a day-progress instance measures, from its option "period"; anything else is the day.
enum class DayProgressPeriod { day, week, month, year };

// The "dayProgress" widget: how much of the day, week, month or year has passed, as a ring and a percentage,
// redrawn once a minute while seen. No panel; a click does nothing.
class DayProgressWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("dayProgress"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("chart.pie"); }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext&) const override { return BuiltInWidgetTap::none(); }
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static DayProgressPeriod period(const WidgetOptionValues& options);
    // The calendar interval of the period holding `date`, in the date's own time zone: local days, weeks from the
    // locale's first weekday, months and years of their real lengths.
    static std::pair<QDateTime, QDateTime> interval(const QDateTime& date, DayProgressPeriod period);
    // (date − start) / length, 0 when the interval has no length.
    static double elapsedFraction(const QDateTime& date, DayProgressPeriod period);
    // The fraction in whole percent, rounded down.
    static int wholePercent(double fraction);
    static QString periodLabel(const QDateTime& date, DayProgressPeriod period);
    static QString shortPeriodLabel(const QDateTime& date, DayProgressPeriod period);
    static QString periodNoun(DayProgressPeriod period);
    static QString tooltipText(const QDateTime& date, DayProgressPeriod period);
    // The installed platform's wall clock, else the system's.
    static QDateTime now();
};

} // namespace quayline
