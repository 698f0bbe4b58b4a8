/*
 * Shortens the text once, sizes the node to fit it and paints a shadow, a capsule and the text on
 * one line. Measuring and painting share pillFont(), which keeps the text inside the size worked
 * out for it.
 */
#include "dock/cells/FanOutLabelPill.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace quayline {
namespace {

QFont pillFont() {
    QFont font;
    font.setPointSizeF(12); // the callout size
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

FanOutLabelPill::FanOutLabelPill(QString text, platform::ColorScheme scheme)
    : DockNode(QStringLiteral("fan-out-label"))
    , m_shown(shownText(text))
    , m_scheme(scheme) {
    setFrame(QRectF(QPointF(0, 0), idealSize(m_shown)));
}

QString FanOutLabelPill::shownText(const QString& text) {
    // 34 characters stay whole, while 35 become 16 + 1 + 16 = 33, so a shortened text is never
    // longer than the original. Length is counted in QString's UTF-16 units.
    if (text.size() < truncationLength) return text;
    return text.left(keptEnd) + QChar(0x2026) + text.right(keptEnd);
}

QSizeF FanOutLabelPill::idealSize(const QString& shown) {
    const QFontMetricsF metrics(pillFont());
    // The extra 20 and 10 are twice the 10 and 5 that paint() insets the text by; change them
    // together. Rounding up keeps the last glyph from being cut.
    return {std::ceil(metrics.horizontalAdvance(shown)) + 20, std::ceil(metrics.height()) + 10};
}

void FanOutLabelPill::paint(QPainter& painter) const {
    const bool dark = m_scheme == platform::ColorScheme::dark;
    const QRectF pill = bounds();
    const double radius = pill.height() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        // Three overlapping layers, reaching out by 4, about 2.7 and about 1.3, make a soft edge.
        const double grow = 8.0 * i / 3 / 2;
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.22 / 3)));
        painter.drawRoundedRect(pill.translated(0, 3).adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.setBrush(dark ? QColor(40, 40, 44, 235) : QColor(246, 246, 248, 235));
    const QColor primary = dark ? QColor(Qt::white) : QColor(Qt::black);
    QColor border = primary;
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    // Half a unit inwards, so that the border, 1 wide, lies wholly within the bounds.
    painter.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // File names are shown as they are: plain text.
    painter.setPen(primary);
    painter.setFont(pillFont());
    painter.drawText(pill.adjusted(10, 5, -10, -5), Qt::AlignCenter | Qt::TextSingleLine, m_shown);
}

} // namespace quayline
