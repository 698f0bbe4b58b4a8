/*
 * Holds the stateless helpers behind several clock faces. For the hover text, tooltip() reads the
 * settings from the context's options, takes the time from now() and passes both to tooltipText().
 */
#include "widgets/clocks/ClockFamily.h"

#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QLocale>

namespace quayline {

QString ClockFamily::tooltipText(const ClockStyleSettings& settings, const QDateTime& date) {
    const QLocale locale;
    // Converted before the date is read, because the zone can change the day: 23:30 UTC is 08:30
    // on the next day at UTC+9.
    const QDateTime zoned = date.toTimeZone(settings.timeZone);
    // The locale's short form, keeping its own hour style and period, with the seconds after the minutes or
    // without them.
    QString timeFormat = shortTimeFormat(locale);
    // "h:mm AP" becomes "h:mm:ss AP"; a format without "mm" would stay without seconds.
    if (settings.showSeconds) timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return locale.toString(zoned.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
           locale.toString(zoned.time(), timeFormat);
}

BuiltInWidgetTap ClockFamily::tap() {
    return BuiltInWidgetTap::openApp(QString(clockAppIdentifier));
}

QDateTime ClockFamily::now(const BuiltInWidgetContext& context) {
    return context.services.clock ? context.services.clock->wallNow() : QDateTime::currentDateTime();
}

QString ClockFamily::tooltip(const BuiltInWidgetContext& context) {
    return tooltipText(ClockStyleSettings::fromOptions(context.options), now(context));
}

QColor ClockFamily::accentColor() {
    return dockAccentColor(QGuiApplication::palette());
}

} // namespace quayline
