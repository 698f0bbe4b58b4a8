/*
 * Turns a moment into texts, places them with an optional analog face in the slot, and paints the
 * result. The constructor fixes the tick interval and creates the face's scene when settings and
 * size call for it. On each paint, shown() reads the timeline and the settings, layout() finds the
 * boxes, and the text lines are built and fitted again inside the box that came out. Layout and
 * painting share textLines and stackSize, so a change to the lines or their gaps has to hold for
 * both.
 */
#include "dock/cells/ClockWidgetContent.h"

#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/ClockFaceSource.h"
#include "widgets/clocks/ClockReading.h"
#include "widgets/clocks/LoopedSceneView.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// One line of the text stack; stackSize changes its font in place, and paint then draws with that
// font.
struct ClockLine {
    QString text;
    QFont font;
    QColor colour;
};

// The text stack's lines, their fonts not yet fitted.
std::vector<ClockLine> textLines(const ClockSettings& settings, const ClockWidgetContent::Components& c, bool largeTime,
                                 bool wideDate, const QPalette& palette) {
    // The time line is present under all settings, so the list is never empty. With a 12-hour
    // clock the order is marker, time, date when the date is shown, and time, marker when it is
    // not; a 24-hour clock has no marker line.
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QFont small = widgetFont(WidgetTextStyle::caption2, QFont::DemiBold);
    QFont digits = widgetFont(largeTime ? WidgetTextStyle::largeTitle : WidgetTextStyle::title2, QFont::Bold);
    digits.setStyleHint(QFont::Monospace);
    const bool twelveHour = !settings.use24Hour;
    std::vector<ClockLine> lines;
    if (settings.showDate && twelveHour) lines.push_back({c.period, small, secondary});
    lines.push_back({c.time, digits, primary});
    if (settings.showDate)
        lines.push_back({wideDate ? c.wideDate : c.shortDate, small, secondary});
    else if (twelveHour)
        lines.push_back({c.period, small, secondary});
    return lines;
}

// Fits the lines to the width and, all together, to the height, each shrinking to no less than half its size.
QSizeF stackSize(std::vector<ClockLine>& lines, double width, double height) {
    const auto measure = [&] {
        double total = 0;
        double widest = 0;
        for (const ClockLine& line : lines) {
            const QFontMetricsF metrics(line.font);
            total += metrics.height();
            widest = std::max(widest, metrics.horizontalAdvance(line.text));
        }
        // The gaps are one unit between neighbouring lines, the same step paint advances by. The
        // subtraction relies on at least one line, since the size is unsigned.
        return QSizeF(std::min(widest, width), total + double(lines.size() - 1));
    };
    // The sizes are recorded before the width fit, so that the lower limit of the height fit
    // refers to the original font and the two reductions do not multiply. A line of 28 that the
    // width brought down to 20 would become 10 at a factor of 0.5, but stops at 14.
    std::vector<int> sizes;
    for (ClockLine& line : lines) {
        sizes.push_back(line.font.pixelSize());
        line.font = fittedFont(line.font, line.text, width, 0.5);
    }
    QSizeF stack = measure();
    if (stack.height() > height && stack.height() > 0) {
        const double factor = height / stack.height();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int smallest = std::max(1, int(std::ceil(sizes[i] * 0.5)));
            // A font whose size was set in points reports a pixel size of -1 and is left as it is.
            if (lines[i].font.pixelSize() > 0)
                lines[i].font.setPixelSize(std::max(smallest, int(lines[i].font.pixelSize() * factor)));
        }
        // Measured again because truncation to whole pixels and the lower limits make the real
        // height differ from the one asked for. Lines held at their limit can leave the stack
        // higher than the slot.
        stack = measure();
    }
    return stack;
}

} // namespace

// The interval is worked out from m_settings, as the parameter has been moved from by then. This
// needs m_settings declared before m_interval, and m_interval before m_timeline, because members
// are initialised in the order of their declaration.
ClockWidgetContent::ClockWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size,
                                       bool isVertical, ClockSettings settings, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_settings(std::move(settings))
    , m_interval(tickInterval(m_settings, size, isVertical))
    , m_timeline(widgetTimeline(*this, clock, scheduler, m_interval)) {
    // The scene is created here or not at all, from the size given at construction; paint draws it
    // only when the layout also has a square for it.
    if (m_settings.showAnalogFace && isLong(size, isVertical)) {
        m_analogFace = new LoopedSceneView(clock, scheduler, visibility(), {}, this);
        connect(m_analogFace, &LoopedSceneView::repaintRequested, this, &BuiltInWidgetFace::repaintRequested);
    }
}

ClockWidgetContent::~ClockWidgetContent() = default;

std::optional<QTimeZone> ClockWidgetContent::zone(const QString& identifier) {
    if (identifier.isEmpty()) return std::nullopt;
    const QTimeZone named(identifier.toUtf8());
    if (!named.isValid()) return std::nullopt;
    return named;
}

ClockWidgetContent::Components ClockWidgetContent::components(const QDateTime& date,
                                                              const std::optional<QTimeZone>& zone, bool use24Hour,
                                                              ClockDateFormat dateFormat, bool showSeconds) {
    const ClockReading reading(date, zone.value_or(QTimeZone::systemTimeZone()), use24Hour);
    // The day is taken in the same zone as the time, so the two agree around midnight: 23:30 UTC
    // on 31 March is 08:30 on 1 April in Tokyo.
    const QDate day = (zone ? date.toTimeZone(*zone) : date.toLocalTime()).date();
    Components c;
    c.hour = reading.hour;
    c.minute = reading.minute;
    c.second = reading.second;
    c.time = showSeconds ? reading.timeText() : reading.hourMinuteText();
    c.period = reading.periodText().value_or(QString());
    const QLocale locale;
    // Pads with a zero, so 7 March reads 03/07 with the month first and 07/03 with the day first,
    // whatever the locale.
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
    c.wideDate = locale.toString(day, weekdayMonthDayFormat(locale));
    return c;
}

double ClockWidgetContent::tickInterval(const ClockSettings& settings, QSizeF size, bool isVertical) {
    return settings.showSeconds || (settings.showAnalogFace && isLong(size, isVertical)) ? 1 : 60;
}

// The comparison is strict: at a thickness of 48 a length of 72 is not yet long. The tick
// interval, the scene and the layout all rely on this one test.
bool ClockWidgetContent::isLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return (isVertical ? size.height() : size.width()) > 1.5 * m;
}

bool ClockWidgetContent::isVeryLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return !isVertical && size.width() > 2.5 * m;
}

// Only font metrics matter here, so a default palette is passed to textLines. Without a face the
// stack is centred in the slot; with one, the face and the stack are centred together as a group,
// the face above in a vertical dock and to the left in a horizontal one.
ClockWidgetContent::Layout ClockWidgetContent::layout(QSizeF size, bool isVertical, const ClockSettings& settings,
                                                      const Components& components) {
    const double m = std::min(size.width(), size.height());
    Layout layout;
    const bool longSlot = isLong(size, isVertical);
    layout.wideDate = longSlot && isVeryLong(size, isVertical);
    layout.largeTime = longSlot && !settings.showAnalogFace;
    const double width = std::max(1.0, size.width() - 4);
    if (!longSlot || !settings.showAnalogFace) {
        std::vector<ClockLine> lines = textLines(settings, components, layout.largeTime, layout.wideDate, QPalette());
        const QSizeF stack = stackSize(lines, width, size.height());
        layout.text = QRectF((size.width() - stack.width()) / 2, (size.height() - stack.height()) / 2, stack.width(),
                             stack.height());
        return layout;
    }
    const double d = 0.88 * m;
    if (isVertical) {
        std::vector<ClockLine> lines = textLines(settings, components, false, layout.wideDate, QPalette());
        const double spacing = 0.08 * m;
        const QSizeF stack = stackSize(lines, width, std::max(1.0, size.height() - d - spacing));
        const double top = (size.height() - d - spacing - stack.height()) / 2;
        layout.face = QRectF((size.width() - d) / 2, top, d, d);
        layout.text = QRectF((size.width() - stack.width()) / 2, top + d + spacing, stack.width(), stack.height());
        return layout;
    }
    // In a horizontal slot of 140 by 50 the face is 44 wide and the spacing 5, which leaves up to
    // 87 for the text. A stack 60 wide then puts the face at 15.5 and the text at 64.5.
    const double spacing = 0.1 * m;
    std::vector<ClockLine> lines = textLines(settings, components, false, layout.wideDate, QPalette());
    const QSizeF stack = stackSize(lines, std::max(1.0, size.width() - d - spacing - 4), size.height());
    const double left = (size.width() - d - spacing - stack.width()) / 2;
    layout.face = QRectF(left, (size.height() - d) / 2, d, d);
    layout.text = QRectF(left + d + spacing, (size.height() - stack.height()) / 2, stack.width(), stack.height());
    return layout;
}

ClockWidgetContent::Components ClockWidgetContent::shown() const {
    return components(m_timeline->date(), zone(m_settings.timezoneIdentifier), m_settings.use24Hour,
                      m_settings.dateFormat, m_settings.showSeconds);
}

void ClockWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    const Components c = shown();
    const Layout placed = layout(size, m_isVertical, m_settings, c);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip to the circle sits in its own save and restore, so it does not cut off the text
    // drawn afterwards.
    if (placed.face && m_analogFace) {
        // The same hour and minute keep the loop that plays; a new minute draws the next one from its second.
        m_analogFace->setScene(std::make_shared<ClockFaceSource>(c.hour, c.minute, c.second), placed.face->size());
        QPainterPath circle;
        circle.addEllipse(*placed.face);
        painter.save();
        painter.setClipPath(circle, Qt::IntersectClip);
        m_analogFace->paint(painter, *placed.face);
        painter.restore();
    }
    // The layout carries boxes but no fonts, so the lines are built again, now with the real
    // colours, and fitted to the placed box. The returned size is not needed. The extra 0.5 keeps
    // a line that exactly fills its box from being shrunk once more.
    std::vector<ClockLine> lines =
        textLines(m_settings, c, placed.largeTime, placed.wideDate, QGuiApplication::palette());
    stackSize(lines, std::max(1.0, placed.text.width() + 0.5), std::max(1.0, placed.text.height() + 0.5));
    // Centred with the date; trailing-aligned without it, so the marker sits under the minutes.
    const Qt::Alignment alignment = (m_settings.showDate ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    painter.setRenderHint(QPainter::TextAntialiasing);
    double y = placed.text.top();
    for (const ClockLine& line : lines) {
        const double lineHeight = QFontMetricsF(line.font).height();
        painter.setFont(line.font);
        painter.setPen(line.colour);
        painter.drawText(QRectF(placed.text.left(), y, placed.text.width(), lineHeight),
                         int(alignment) | Qt::TextSingleLine, line.text);
        y += lineHeight + 1;
    }
    painter.restore();
}

} // namespace quayline
