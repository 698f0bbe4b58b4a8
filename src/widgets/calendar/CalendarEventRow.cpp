/*
 * Draws one calendar event as a list row: a colour bar at the left, the title, and a time line
 * below it. The static predicates and timeLine depend only on the event, the flag and the time
 * passed in, and sizeHint and paintEvent both take their text from timeLine, so measuring and
 * painting follow one rule. The time comes from the stored callback at each measuring or painting.
 * Nothing here starts a timer, so a row moves from upcoming to running to finished only when
 * something repaints it.
 */
#include "widgets/calendar/CalendarEventRow.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFaceText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

constexpr double barWidth = 4;
constexpr double barHeight = 28;
constexpr double spacing = 8;
constexpr double verticalPadding = 4;
constexpr double horizontalPadding = 8;

QFont titleFont() {
    return widgetFont(WidgetTextStyle::caption, QFont::Medium);
}

QFont lineFont(bool inProgress) {
    return widgetFont(WidgetTextStyle::caption2, inProgress ? QFont::DemiBold : QFont::Normal);
}

} // namespace

// `now` must hold a callable: sizeHint and paintEvent call it without a check, and calling an
// empty std::function throws.
CalendarEventRow::CalendarEventRow(CalendarFamilyEvent event, bool showsRelativeState, std::function<QDateTime()> now,
                                   QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_showsRelativeState(showsRelativeState)
    , m_now(std::move(now)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The start is inclusive and the end exclusive: an event from 10:00 to 11:00 is in progress at
// 10:00 and no longer at 11:00, the moment at which isDimmed becomes true. The two can therefore
// not both hold for one time.
bool CalendarEventRow::isInProgress(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now) {
    return showsRelativeState && !event.isAllDay && event.start <= now && now < event.end;
}

bool CalendarEventRow::isDimmed(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now) {
    return showsRelativeState && !event.isAllDay && event.end <= now;
}

QString CalendarEventRow::timeLine(const CalendarFamilyEvent& event, bool showsRelativeState, const QDateTime& now) {
    //: All-day event label
    if (event.isAllDay) return QCoreApplication::translate("CalendarEventRow", "All Day");
    if (isInProgress(event, showsRelativeState, now))
        return SafeLocalizedFormat::format("Now \u00B7 until %@", shortTimeText(event.end, now));
    return shortTimeText(event.start, now) + QStringLiteral(" \u2013 ") + shortTimeText(event.end, now);
}

QSize CalendarEventRow::sizeHint() const {
    const double text = QFontMetricsF(titleFont()).height() + 1 + QFontMetricsF(lineFont(false)).height();
    const QDateTime now = m_now();
    // The fixed part is 2 * 8 + 4 + 8 = 28 pixels, and the wider of the two texts is added. The
    // time line is measured in the in-progress weight whatever the state.
    const double width =
        2 * horizontalPadding + barWidth + spacing +
        std::max(QFontMetricsF(titleFont()).horizontalAdvance(m_event.title),
                 QFontMetricsF(lineFont(true)).horizontalAdvance(timeLine(m_event, m_showsRelativeState, now)));
    // The bar sets a floor of 28 + 2 * 4 = 36 pixels for the height; taller text raises it.
    // Rounding up keeps fractional font metrics from cutting off a pixel.
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(barHeight, text) + 2 * verticalPadding)));
}

QSize CalendarEventRow::minimumSizeHint() const {
    // Leaves no room for text, so a narrow panel may squeeze the row to 28 pixels; paintEvent then
    // elides both lines.
    return QSize(int(2 * horizontalPadding + barWidth + spacing), sizeHint().height());
}

void CalendarEventRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Read once, so that dimming, font, colour and wording agree even if the event starts or ends
    // during the drawing.
    const QDateTime now = m_now();
    const QPalette palette = this->palette();
    // Set before anything is drawn, because the opacity applies to later drawing only: bar and
    // both texts fade together.
    if (isDimmed(m_event, m_showsRelativeState, now)) painter.setOpacity(finishedOpacity);
    const double height = this->height();
    QPainterPath bar;
    bar.addRoundedRect(QRectF(horizontalPadding, (height - barHeight) / 2, barWidth, barHeight), 2, 2);
    painter.fillPath(bar, m_event.color);

    const bool inProgress = isInProgress(m_event, m_showsRelativeState, now);
    const QFont title = titleFont();
    const QFont line = lineFont(inProgress);
    const double titleHeight = QFontMetricsF(title).height();
    const double lineHeight = QFontMetricsF(line).height();
    const double x = horizontalPadding + barWidth + spacing;
    const double width = std::max(0.0, this->width() - x - horizontalPadding);
    // Centres the two lines, with the 1 pixel gap between them, as one block; the bar is centred
    // on its own.
    double y = (height - titleHeight - 1 - lineHeight) / 2;
    painter.setFont(title);
    painter.setPen(widgetForeground(palette, WidgetForeground::primary));
    painter.drawText(QRectF(x, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(title).elidedText(m_event.title, Qt::ElideRight, width));
    y += titleHeight + 1;
    const QString text = timeLine(m_event, m_showsRelativeState, now);
    painter.setFont(line);
    painter.setPen(inProgress ? dockAccentColor(palette) : widgetForeground(palette, WidgetForeground::secondary));
    painter.drawText(QRectF(x, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(line).elidedText(text, Qt::ElideRight, width));
}

} // namespace quayline
