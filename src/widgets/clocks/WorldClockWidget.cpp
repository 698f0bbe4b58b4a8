/*
 * Shows the time in several cities as one clock style: as tiles in the dock, as a list in a panel
 * and as a line of text in the tooltip. All three go through entries(), which turns the stored
 * option and a moment into rows, so they agree on which cities appear and in what order. The class
 * keeps no state: the face and the panel each take a copy of the options and call entries() again
 * for each date they are handed.
 */
#include "widgets/clocks/WorldClockWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/clocks/ClockFamily.h"
#include "widgets/clocks/ClockStyleFace.h"
#include "widgets/clocks/ClockStyleSettings.h"
#include "widgets/clocks/WorldClockContentView.h"
#include "widgets/clocks/WorldClockPanel.h"

#include <QCoreApplication>

namespace quayline {

// The list is built at the first call and lives until the program ends, so handing out a reference
// is fine.
const QStringList& WorldClockWidget::defaultTimeZones() {
    static const QStringList zones{QStringLiteral("America/New_York"), QStringLiteral("Europe/London"),
                                   QStringLiteral("Asia/Tokyo")};
    return zones;
}

QString WorldClockWidget::name() const {
    //: Clock widget style
    return QCoreApplication::translate("WorldClockWidget", "World Clock");
}

QStringList WorldClockWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("WorldClockWidget", "time zone"),
            QCoreApplication::translate("WorldClockWidget", "city"),
            QCoreApplication::translate("WorldClockWidget", "travel")};
}

std::vector<WidgetOptionDescriptor> WorldClockWidget::optionDescriptors() const {
    //: World clock widget option
    const QString title = QCoreApplication::translate("WorldClockWidget", "Cities");
    // The key "timeZones" is the one entries() looks up. If it changed here alone, entries() would
    // find no cities under its own key and show just the local zone.
    const WidgetOptionDescriptor descriptor{
        QStringLiteral("timeZones"), title, WidgetOptionDescriptor::TimeZones{defaultTimeZones()}, std::nullopt, {}};
    return {descriptor};
}

std::vector<WorldClockEntry> WorldClockWidget::entries(const WidgetOptionValues& options, const QDateTime& date,
                                                       const QTimeZone& local) {
    const bool use24Hour = ClockStyleSettings::fromOptions(options).use24Hour;
    // A missing option, or one that holds no strings, becomes an empty list. That leads to the
    // local zone below, not to defaultTimeZones().
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("timeZones"));
    const QStringList identifiers = value ? value->stringsValue().value_or(QStringList()) : QStringList();
    std::vector<WorldClockEntry> result;
    for (const QString& identifier : identifiers) {
        // An empty name is dropped before QTimeZone sees it, so it cannot become a row whatever
        // zone Qt would make of it.
        if (identifier.isEmpty()) continue;
        const QTimeZone zone(identifier.toUtf8());
        // The same city listed twice gives two rows. With "Europe/London", "Nowhere/City" and
        // "Asia/Tokyo", the second is invalid and two entries remain.
        if (zone.isValid()) result.emplace_back(identifier, date, zone, use24Hour, local);
    }
    if (result.empty()) result.emplace_back(QString::fromUtf8(local.id()), date, local, use24Hour, local);
    return result;
}

QString WorldClockWidget::tooltipText(const std::vector<WorldClockEntry>& entries) {
    QStringList lines;
    for (const WorldClockEntry& entry : entries) {
        const std::optional<QString> period = entry.periodText();
        // The period is joined to the time first and the city put before both: "9:05" and "PM"
        // make "9:05 PM", then "Tokyo 9:05 PM". Without a period the time stands alone.
        const QString time =
            period ? SafeLocalizedFormat::format("%@ %@", entry.timeText(), *period) : entry.timeText();
        lines << SafeLocalizedFormat::format("%@ %@", entry.cityName(), time);
    }
    return lines.join(QStringLiteral(" \u00B7 "));
}

std::unique_ptr<BuiltInWidgetFace> WorldClockWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<ClockStyleFace>(
        context, 60,
        [isVertical = context.isVertical, span = context.span,
         options = context.options](QPainter& painter, const QSizeF& size, const QDateTime& date) {
            WorldClockContentView{size, isVertical, span, entries(options, date)}.paint(painter);
        });
}

QWidget* WorldClockWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    // The panel is made without a parent, so the caller has to take ownership of it.
    return new WorldClockPanel([options = context.options](const QDateTime& date) { return entries(options, date); },
                               context.services.clock, context.services.scheduler);
}

std::optional<QString> WorldClockWidget::tooltip(const BuiltInWidgetContext& context) const {
    // The moment comes from the context's clock family, and the text is fixed for that moment; a
    // later tooltip needs a new call.
    const std::vector<WorldClockEntry> shown = entries(context.options, ClockFamily::now(context));
    if (shown.empty()) return std::nullopt;
    return tooltipText(shown);
}

} // namespace quayline
