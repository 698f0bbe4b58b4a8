/*
 * Gives faces their time source, bounded option numbers and two ways to paint text in a rectangle.
 * Both painters cut the text to shownTextLimit for the rectangle's width before they measure it,
 * so the cost follows the rectangle and not the text. They leave the prefix's length in one shared
 * variable for lastShownTextLength; a call that returns early keeps the earlier length there.
 */
#include "widgets/wellness/WellnessFace.h"

#include "kit/FittedFont.h"
#include "platform/Platform.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/clocks/FocusNotifications.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

// Clock and scheduler are replaced as a pair: when the services give one without the other, both
// come from the platform, so the time read and the ticks share a source.
WellnessTimers WellnessTimers::from(const BuiltInWidgetServices& services) {
    WellnessTimers timers{services.clock, services.scheduler};
    if (!timers.isUsable())
        if (platform::Platform* platform = FocusNotifications::platform())
            timers = {&platform->clock(), &platform->scheduler()};
    return timers;
}

QDateTime wellnessNow() {
    return CountdownTimerWidget::now();
}

qint64 boundedOption(const WidgetOptionValues& options, const QString& key, qint64 lowest, qint64 highest) {
    const std::optional<WidgetOptionValue> value = options.value(key);
    const std::optional<double> number = value ? value->numberValue() : std::nullopt;
    if (!number || !std::isfinite(*number)) return lowest;
    const double rounded = std::round(*number);
    // Clamped while still a double, because casting one outside qint64's range is undefined: held
    // to 1 to 60, 2.5 rounds to 3 and 1e300 becomes 60.
    return qint64(std::clamp(rounded, double(lowest), double(highest)));
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

namespace {

qsizetype lastLaidOut = 0;

} // namespace

qsizetype shownTextLimit(double width, int lines) {
    // No character is narrower than a quarter point, so no line of the width holds more.
    const double perLine = std::max(64.0, std::ceil(std::clamp(width, 0.0, 100000.0)) * 4);
    // A width of 100 with 2 lines gives 400 * 2 = 800; a width of 10 gives the floor of 64, not
    // 40.
    return qsizetype(perLine) * std::max(1, lines);
}

qsizetype lastShownTextLength() {
    return lastLaidOut;
}

void paintFittedLine(QPainter& painter, const QRectF& rect, const QString& whole, QFont font, const QColor& colour,
                     Qt::Alignment alignment, double minimumScale) {
    if (whole.isEmpty() || rect.width() <= 0) return;
    // Only a prefix can ever show: a stored text of any length costs no more than that.
    const QString text = whole.left(shownTextLimit(rect.width(), 1));
    lastLaidOut = text.size();
    font = fittedFont(font, text, rect.width(), minimumScale);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, alignment | Qt::TextSingleLine, metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void paintWrappedLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                       const QColor& colour, int maxLines) {
    const QFontMetricsF metrics(font);
    const double step = metrics.lineSpacing();
    // The last line needs no leading below it, so one leading is added to the height: with spacing
    // 15, leading 1 and height 44, 45 / 15 gives 3 lines where 44 / 15 would give 2.
    const int fitting = std::min(maxLines, int(std::floor((rect.height() + metrics.leading()) / step)));
    if (fitting <= 0 || rect.width() <= 0) return;
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\n\\v\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    // Only a prefix can fill the lines: a stored text of any length costs no more than that.
    const QString shown = text.left(shownTextLimit(rect.width(), fitting));
    lastLaidOut = shown.size();
    QStringList lines;
    bool more = shown.size() < text.size();
    for (const QString& paragraph : shown.split(breaks)) {
        if (lines.size() >= fitting) {
            more = true;
            break;
        }
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rect.width());
            if (lines.size() >= fitting) {
                more = true;
                break;
            }
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    painter.setFont(font);
    painter.setPen(colour);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The ellipsis is added even when this line fits by itself, since the text goes on after
        // it; eliding then makes room if both together are too wide.
        if (more && i == lines.size() - 1)
            line = metrics.elidedText(line + QStringLiteral("…"), Qt::ElideRight, rect.width());
        painter.drawText(QRectF(rect.left(), rect.top() + double(i) * step, rect.width(), step),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    }
}

double lineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

} // namespace quayline
