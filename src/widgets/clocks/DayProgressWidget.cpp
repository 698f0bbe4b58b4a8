/*
 * Turns a moment and a period option into the elapsed share of that period, and into the texts
 * that show it. The option text becomes an enum value in period(), interval() finds the bounds
 * around the moment, elapsedFraction() divides, and wholePercent() rounds down for display. These
 * helpers are static and keep no state. The moment is passed in, except in tooltip(), which reads
 * a clock itself and then follows the same path. The time zone travels inside the date, so a
 * caller chooses whose midnight counts by the zone of the date it passes.
 */
#include "widgets/clocks/DayProgressWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/clocks/DayProgressView.h"
#include "widgets/clocks/FocusNotifications.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace quayline {

namespace {

QString progressText(const char* text) {
    return QCoreApplication::translate("DayProgress", text);
}

// Uses the zone of `like`, so both bounds of an interval are in the same zone as the date
// measured. startOfDay() gives the first moment that exists on that day, which need not be 00:00
// where a clock change skips midnight.
QDateTime startOf(const QDate& day, const QDateTime& like) {
    return day.startOfDay(like.timeZone());
}

} // namespace

QString DayProgressWidget::name() const {
    return progressText("Progress");
}

QStringList DayProgressWidget::keywords() const {
    return {progressText("day"), progressText("year"), progressText("percent")};
}

std::vector<WidgetOptionDescriptor> DayProgressWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Choice choice;
    // The first string of each pair is the id that period() compares, and the second is the
    // translated label. An id changed here but not there would select the day.
    choice.choices = {{QStringLiteral("day"), progressText("Day")},
                      {QStringLiteral("week"), progressText("Week")},
                      {QStringLiteral("month"), progressText("Month")},
                      {QStringLiteral("year"), progressText("Year")}};
    choice.default_ = QStringLiteral("day");
    return {{QStringLiteral("period"), progressText("Period"), choice, std::nullopt, {}}};
}

// A missing option, a value that is not a string and an unknown text all end at the last line: an
// empty optional equals none of the three ids. "day" therefore needs no test of its own.
DayProgressPeriod DayProgressWidget::period(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("period"));
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    if (text == QLatin1String("week")) return DayProgressPeriod::week;
    if (text == QLatin1String("month")) return DayProgressPeriod::month;
    if (text == QLatin1String("year")) return DayProgressPeriod::year;
    return DayProgressPeriod::day;
}

std::pair<QDateTime, QDateTime> DayProgressWidget::interval(const QDateTime& date, DayProgressPeriod period) {
    const QDate day = date.date();
    switch (period) {
    case DayProgressPeriod::day:
        return {startOf(day, date), startOf(day.addDays(1), date)};
    case DayProgressPeriod::week: {
        const int first = int(QLocale().firstDayOfWeek());
        // Steps back to the most recent first weekday, counting Monday as 1 and Sunday as 7. For a
        // Wednesday with weeks from Sunday, (3 - 7 + 7) % 7 = 3 days back. Without the + 7 the
        // remainder would be -4, and the start would fall after the date.
        const QDate start = day.addDays(-((day.dayOfWeek() - first + 7) % 7));
        return {startOf(start, date), startOf(start.addDays(7), date)};
    }
    case DayProgressPeriod::month: {
        // Counting from the 1st matters: addMonths() on the 31st would be cut to the last day of a
        // shorter month.
        const QDate start(day.year(), day.month(), 1);
        return {startOf(start, date), startOf(start.addMonths(1), date)};
    }
    case DayProgressPeriod::year: {
        const QDate start(day.year(), 1, 1);
        return {startOf(start, date), startOf(start.addYears(1), date)};
    }
    }
    // Reached only by a value outside the enum; the two invalid dates make elapsedFraction()
    // return 0.
    return {};
}

double DayProgressWidget::elapsedFraction(const QDateTime& date, DayProgressPeriod period) {
    const auto [start, end] = interval(date, period);
    if (!start.isValid() || !end.isValid()) return 0;
    // Real milliseconds between the bounds, so a day with a clock change counts as 23 or 25 hours.
    // On a 24-hour day, 18:00 gives 64,800,000 / 86,400,000 = 0.75.
    const qint64 length = start.msecsTo(end);
    if (length <= 0) return 0;
    return double(start.msecsTo(date)) / double(length);
}

int DayProgressWidget::wholePercent(double fraction) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(fraction)) return 0;
    // Rounding down keeps 100 for a finished period: 0.456 gives 45, and 0.999 gives 99.
    return int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
}

QString DayProgressWidget::periodLabel(const QDateTime& date, DayProgressPeriod period) {
    const QDate day = date.date();
    switch (period) {
    case DayProgressPeriod::day:
        return QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat);
    case DayProgressPeriod::week:
        return SafeLocalizedFormat::format("Week %lld", day.weekNumber());
    case DayProgressPeriod::month:
        return QLocale().monthName(day.month(), QLocale::ShortFormat);
    case DayProgressPeriod::year:
        return QString::number(day.year());
    }
    return {};
}

QString DayProgressWidget::shortPeriodLabel(const QDateTime& date, DayProgressPeriod period) {
    // Only the week has a shorter form; the other periods reuse periodLabel().
    if (period == DayProgressPeriod::week) return SafeLocalizedFormat::format("Wk %lld", date.date().weekNumber());
    return periodLabel(date, period);
}

QString DayProgressWidget::periodNoun(DayProgressPeriod period) {
    switch (period) {
    case DayProgressPeriod::day:
        return progressText("day");
    case DayProgressPeriod::week:
        return progressText("week");
    case DayProgressPeriod::month:
        return progressText("month");
    case DayProgressPeriod::year:
        return progressText("year");
    }
    return {};
}

QString DayProgressWidget::tooltipText(const QDateTime& date, DayProgressPeriod period) {
    return SafeLocalizedFormat::format("%lld%% of the %@", wholePercent(elapsedFraction(date, period)),
                                       periodNoun(period));
}

QDateTime DayProgressWidget::now() {
    if (platform::Platform* platform = FocusNotifications::platform()) return platform->clock().wallNow();
    return QDateTime::currentDateTime();
}

std::unique_ptr<BuiltInWidgetFace> DayProgressWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<DayProgressView>(context);
}

std::optional<QString> DayProgressWidget::tooltip(const BuiltInWidgetContext& context) const {
    // The clock supplied by the context comes first, and now() is the fallback. The conversion to
    // local time matters because interval() cuts days in the zone of the date it is given.
    const QDateTime at = context.services.clock ? context.services.clock->wallNow() : now();
    return tooltipText(at.toLocalTime(), period(context.options));
}

} // namespace quayline
