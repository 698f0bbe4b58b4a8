/*
 * Draws the small shared parts of the app-data widgets, a count capsule and a round symbol button,
 * and words a date relative to now. The capsule derives all its measures from one length and from
 * its text, so painting and layout agree as long as both go through its size. The button keeps
 * hover and shown flags that only affect painting, and each change of them asks for a repaint. The
 * date wording goes from seconds to calendar days as the distance grows.
 */
#include "widgets/appdata/UtilityViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quayline {

QString UtilityCountBadge::text() const {
    if (count < 100) return SafeLocalizedFormat::format("%lld", count);
    return QCoreApplication::translate("UtilityCountBadge", "99+");
}

QFont UtilityCountBadge::font() const {
    QFont made = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, dim), QFont::Bold);
    return made;
}

double UtilityCountBadge::horizontalPadding() const {
    // The floor of 3 holds up to a dim of 50; at 100 the padding is 6 on each side.
    return std::max(0.06 * dim, 3.0);
}

QSizeF UtilityCountBadge::size() const {
    const QFontMetricsF metrics(font());
    const double least = 0.3 * dim;
    // Both sides have the same lower bound, so a single narrow digit does not shrink the capsule
    // to a sliver. With a dim of 100 neither side goes below 30.
    return {std::max(metrics.horizontalAdvance(text()) + 2 * horizontalPadding(), least),
            std::max(metrics.height(), least)};
}

void UtilityCountBadge::paint(QPainter& painter, const QPointF& centre) const {
    const QSizeF own = size();
    const QRectF rect(centre.x() - own.width() / 2, centre.y() - own.height() / 2, own.width(), own.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // A radius of half the height turns the short ends into half circles.
    painter.drawRoundedRect(rect, own.height() / 2, own.height() / 2);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.restore();
}

UtilityIconButton::UtilityIconButton(QString symbol, QString help, QColor tint, bool isDisabled,
                                     std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_tint(std::move(tint)) {
    setToolTip(help);
    setAccessibleName(help);
    setFixedSize(22, 22);
    setEnabled(!isDisabled);
    setCursor(Qt::ArrowCursor);
    // An empty action is not connected, since calling an empty std::function throws.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void UtilityIconButton::setShown(bool shown) {
    if (shown == m_isShown) return;
    // Only painting looks at this flag; size, enabled state and click handling stay as they are.
    m_isShown = shown;
    update();
}

bool UtilityIconButton::hitButton(const QPoint& pos) const {
    const QPointF centre = QRectF(rect()).center();
    // Limits clicks to the circle of radius 11 inside the 22 × 22 square. The centre is (11, 11),
    // so a click at (0, 0) is about 15.6 away and misses, while (11, 0) is exactly 11 away and
    // hits.
    return std::hypot(pos.x() - centre.x(), pos.y() - centre.y()) <= 11;
}

void UtilityIconButton::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void UtilityIconButton::leaveEvent(QEvent* event) {
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void UtilityIconButton::paintEvent(QPaintEvent*) {
    if (!m_isShown) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the highlight and the symbol fade together when the button
    // is disabled.
    painter.setOpacity(drawnOpacity());
    const WidgetHoverButtonStyle style{11, false, 0.12};
    style.paintHighlight(painter, QRectF(rect()), widgetForeground(palette(), WidgetForeground::primary), isDown(),
                         m_isHovered && isEnabled());
    const double side = widgetTextSize(WidgetTextStyle::caption);
    const QImage image =
        SymbolCatalog::render(m_symbol, QSize(int(std::ceil(side)), int(std::ceil(side))), m_tint, devicePixelRatioF());
    if (image.isNull()) return;
    // The image is measured in device pixels, so its size is divided by the pixel ratio before
    // centring. At a ratio of 2, a 24 pixel image takes 12 points and starts at 5.
    const QSizeF drawn = QSizeF(image.size()) / image.devicePixelRatio();
    painter.drawImage(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), image);
}

QString utilityRelativeDate(const QDateTime& date, const QDateTime& now) {
    const qint64 seconds = date.secsTo(now);
    // A date equal to now counts as past, though the "now" answer below covers it first.
    const bool past = seconds >= 0;
    const qint64 magnitude = std::llabs(seconds);
    const auto tr = [](const char* text) { return QCoreApplication::translate("UtilityRelativeDate", text); };
    if (magnitude < 60) return tr("now");
    // Picks one of four texts by direction and by whether the number is exactly 1. The callers'
    // integer divisions round down, so 119 seconds gives "1 minute ago".
    const auto told = [past](qint64 n, const char* pastOne, const char* pastMany, const char* futureOne,
                             const char* futureMany) {
        if (past) return SafeLocalizedFormat::format(n == 1 ? pastOne : pastMany, n);
        return SafeLocalizedFormat::format(n == 1 ? futureOne : futureMany, n);
    };
    if (magnitude < 3600)
        return told(magnitude / 60, "%lld minute ago", "%lld minutes ago", "in %lld minute", "in %lld minutes");
    if (magnitude < 86400)
        return told(magnitude / 3600, "%lld hour ago", "%lld hours ago", "in %lld hour", "in %lld hours");
    // From 24 hours on, calendar days count instead of elapsed time: Monday 23:00 seen from
    // Wednesday 01:00 is 26 hours back but reads "2 days ago". Below that the hours win, so 23
    // hours back is never "yesterday".
    const qint64 days = date.date().daysTo(now.date());
    if (days == 1) return tr("yesterday");
    if (days == -1) return tr("tomorrow");
    // The floor of 1 keeps "0 days" out when a full 24 hours fit into one calendar day, as on a
    // day lengthened by a clock change.
    const qint64 dayCount = std::max<qint64>(std::llabs(days), 1);
    if (dayCount < 7) return told(dayCount, "%lld day ago", "%lld days ago", "in %lld day", "in %lld days");
    // Months count as 30 days but start at 31, so 30 days reads "4 weeks ago" and 31 reads "1
    // month ago".
    if (dayCount < 31) return told(dayCount / 7, "%lld week ago", "%lld weeks ago", "in %lld week", "in %lld weeks");
    if (dayCount < 365)
        return told(dayCount / 30, "%lld month ago", "%lld months ago", "in %lld month", "in %lld months");
    // Years are 365 days without leap days; 364 days still reads "12 months ago".
    return told(dayCount / 365, "%lld year ago", "%lld years ago", "in %lld year", "in %lld years");
}

} // namespace quayline
