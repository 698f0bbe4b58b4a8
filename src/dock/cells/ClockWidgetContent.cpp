#include "dock/cells/ClockWidgetContent.h"

#include "panels/kit/FittedFont.h"
#include "panels/kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

struct Line {
    QString text;
    QFont font;
    QColor colour;
};

} // namespace

ClockWidgetContent::ClockWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size,
                                       bool isVertical, ClockSettings settings, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_settings(std::move(settings))
    , m_timeline(widgetTimeline(*this, clock, scheduler, tickInterval(m_settings))) {}

std::optional<QTimeZone> ClockWidgetContent::zone(const QString& identifier) {
    if (identifier.isEmpty()) return std::nullopt;
    const QTimeZone named(identifier.toUtf8());
    if (!named.isValid()) return std::nullopt;
    return named;
}

ClockWidgetContent::Components ClockWidgetContent::components(const QDateTime& date,
                                                              const std::optional<QTimeZone>& zone, bool use24Hour,
                                                              ClockDateFormat dateFormat, bool showSeconds) {
    const QDateTime local = zone ? date.toTimeZone(*zone) : date.toLocalTime();
    const QTime time = local.time();
    const QDate day = local.date();
    Components c;
    c.hour = time.hour();
    c.minute = time.minute();
    c.second = time.second();
    const QString hour = use24Hour ? QStringLiteral("%1").arg(c.hour, 2, 10, QLatin1Char('0'))
                                   : QString::number(c.hour % 12 == 0 ? 12 : c.hour % 12);
    c.time = hour + QStringLiteral(":%1").arg(c.minute, 2, 10, QLatin1Char('0'));
    if (showSeconds) c.time += QStringLiteral(":%1").arg(c.second, 2, 10, QLatin1Char('0'));
    const QLocale locale;
    if (!use24Hour) c.period = c.hour < 12 ? locale.amText() : locale.pmText();
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    switch (dateFormat) {
    case ClockDateFormat::system:
        c.shortDate = locale.toString(day, QLocale::ShortFormat);
        break;
    case ClockDateFormat::monthDay:
        c.shortDate = twoDigits(day.month()) + u'/' + twoDigits(day.day());
        break;
    case ClockDateFormat::dayMonth:
        c.shortDate = twoDigits(day.day()) + u'/' + twoDigits(day.month());
        break;
    }
    c.wideDate = locale.toString(day, QStringLiteral("ddd MMM d"));
    return c;
}

double ClockWidgetContent::tickInterval(const ClockSettings& settings) {
    return settings.showSeconds ? 1 : 60;
}

bool ClockWidgetContent::isLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return (isVertical ? size.height() : size.width()) > 1.5 * m;
}

bool ClockWidgetContent::isVeryLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return !isVertical && size.width() > 2.5 * m;
}

ClockWidgetContent::Components ClockWidgetContent::shown() const {
    return components(m_timeline->date(), zone(m_settings.timezoneIdentifier), m_settings.use24Hour,
                      m_settings.dateFormat, m_settings.showSeconds);
}

void ClockWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    const Components c = shown();
    const QPalette palette = QGuiApplication::palette();
    const bool twelveHour = !m_settings.use24Hour;
    const bool large = isLong(size, m_isVertical);
    const QString date = isVeryLong(size, m_isVertical) ? c.wideDate : c.shortDate;
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QFont small = widgetFont(WidgetTextStyle::caption2, QFont::DemiBold);
    QFont digits = widgetFont(large ? WidgetTextStyle::largeTitle : WidgetTextStyle::title2, QFont::Bold);
    digits.setStyleHint(QFont::Monospace);
    std::vector<Line> lines;
    if (m_settings.showDate && twelveHour && !c.period.isEmpty()) lines.push_back({c.period, small, secondary});
    lines.push_back({c.time, digits, primary});
    if (m_settings.showDate)
        lines.push_back({date, small, secondary});
    else if (twelveHour && !c.period.isEmpty())
        lines.push_back({c.period, small, secondary});

    const double width = std::max(1.0, size.width() - 4);
    double height = 0;
    for (Line& line : lines) {
        line.font = fittedFont(line.font, line.text, width, 0.5);
        height += QFontMetricsF(line.font).height();
    }
    height += 1 * double(lines.size() - 1);
    // Centred with the date; trailing-aligned without it, so the marker sits under the minutes.
    const Qt::Alignment alignment = (m_settings.showDate ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    double y = (size.height() - height) / 2;
    double stackWidth = 0;
    for (const Line& line : lines)
        stackWidth = std::max(stackWidth, QFontMetricsF(line.font).horizontalAdvance(line.text));
    const double left = (size.width() - stackWidth) / 2;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Line& line : lines) {
        const double lineHeight = QFontMetricsF(line.font).height();
        painter.setFont(line.font);
        painter.setPen(line.colour);
        painter.drawText(QRectF(left, y, stackWidth, lineHeight), int(alignment) | Qt::TextSingleLine, line.text);
        y += lineHeight + 1;
    }
    painter.restore();
}

} // namespace quayline
