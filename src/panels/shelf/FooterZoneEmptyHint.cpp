/*
 * Lays out and paints a symbol with a short message as one centred group. The message is measured
 * first, the symbol is placed from the group's total length, and the message is placed from the
 * symbol's edge. Painting asks for these rectangles anew each time, so a resize leaves nothing
 * stale.
 */
#include "panels/shelf/FooterZoneEmptyHint.h"

#include "dock/icon/DockAdornmentFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double caption2Size = 10;

QFont messageFont() {
    return adornmentFont(DockAdornmentFontWeight::regular, caption2Size);
}

} // namespace

FooterZoneEmptyHint::FooterZoneEmptyHint(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool FooterZoneEmptyHint::stacksVertically() const {
    return m_inputs.dockPosition == DockPosition::left || m_inputs.dockPosition == DockPosition::right;
}

QSizeF FooterZoneEmptyHint::messageSize() const {
    // At most two lines, as wide as the hint allows.
    const QFontMetricsF metrics(messageFont());
    // In a row the symbol and its gap of 6 come off the width: at icon size 48 the symbol is 14.4,
    // so a width of 200 leaves 179.6. The floor of 1 keeps the wrapping width positive in a very
    // narrow hint.
    const double room = std::max(1.0, stacksVertically() ? double(width()) : width() - symbolSize() - 6);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, room, metrics.lineSpacing() * 2),
                                               Qt::AlignCenter | Qt::TextWordWrap, m_inputs.message);
    // Wrapped text can come out larger than the rectangle it was given, for instance with one long
    // word, so both sides are cut to the limits.
    return {std::min(bounds.width(), room), std::min(bounds.height(), metrics.lineSpacing() * 2)};
}

QRectF FooterZoneEmptyHint::symbolRect() const {
    const QSizeF message = messageSize();
    const double s = symbolSize();
    const QPointF centre = QRectF(rect()).center();
    if (stacksVertically()) {
        const double total = s + 4 + message.height();
        return {centre.x() - s / 2, centre.y() - total / 2, s, s};
    }
    // The group is centred, not the symbol: a symbol of 14.4 and a message of 100 make 120.4, so
    // the symbol starts 60.2 left of the centre.
    const double total = s + 6 + message.width();
    return {centre.x() - total / 2, centre.y() - s / 2, s, s};
}

QRectF FooterZoneEmptyHint::messageRect() const {
    const QSizeF message = messageSize();
    const QRectF symbol = symbolRect();
    if (stacksVertically())
        return {QRectF(rect()).center().x() - message.width() / 2, symbol.bottom() + 4, message.width(),
                message.height()};
    return {symbol.right() + 6, QRectF(rect()).center().y() - message.height() / 2, message.width(), message.height()};
}

QSize FooterZoneEmptyHint::sizeHint() const {
    const QFontMetricsF metrics(messageFont());
    // The preferred size takes the message on one line; wrapping to two happens only when the hint
    // gets less width than this.
    const double text = metrics.horizontalAdvance(m_inputs.message);
    const double s = symbolSize();
    if (stacksVertically()) return QSize(int(std::ceil(std::max(s, text))), int(std::ceil(s + 4 + metrics.height())));
    return QSize(int(std::ceil(s + 6 + text)), int(std::ceil(std::max(s, metrics.height()))));
}

void FooterZoneEmptyHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tertiary = widgetForeground(palette(), WidgetForeground::tertiary);
    PanelSymbol::paint(painter, m_inputs.systemImage, symbolRect(), tertiary);
    painter.setFont(messageFont());
    painter.setPen(tertiary);
    painter.drawText(messageRect(), Qt::AlignCenter | Qt::TextWordWrap, m_inputs.message);
}

} // namespace quayline
