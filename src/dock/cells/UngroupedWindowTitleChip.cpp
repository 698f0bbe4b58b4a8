/*
 * Draws a window title in white on a translucent black capsule laid over an icon. The font size
 * decides the font, and its metrics size the capsule. Nothing is cached between calls, so a
 * changed title or size takes effect at the next paint.
 */
#include "dock/cells/UngroupedWindowTitleChip.h"

#include "dock/icon/DockAdornmentFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

constexpr double horizontalPadding = 5;
constexpr double verticalPadding = 1.5;
constexpr double backgroundOpacity = 0.55;

} // namespace

double UngroupedWindowTitleChip::fontSize() const {
    // The outer limits win over the icon's share: with textSize 12, a 48-point icon gives 10.56,
    // while a 32-point icon gives 7.04, which is raised to 9.
    return std::min(18.0, std::max(9.0, std::min(0.22 * iconSize, textSize)));
}

QFont UngroupedWindowTitleChip::font() const {
    return adornmentFont(DockAdornmentFontWeight::medium, fontSize());
}

QRectF UngroupedWindowTitleChip::chipRect(const QRectF& iconRect, bool alongTopEdge) const {
    const QFontMetricsF metrics(font());
    const double height = metrics.height() + 2 * verticalPadding;
    // The cap comes from iconSize and not from iconRect, so the two must agree for the chip to
    // stay within the icon. The floor of 1 keeps the cap positive for icons under 5 points.
    const double width =
        std::min(std::max(1.0, iconSize - 4), metrics.horizontalAdvance(title) + 2 * horizontalPadding);
    const double top = alongTopEdge ? iconRect.top() + edgePadding : iconRect.bottom() - edgePadding - height;
    return {iconRect.center().x() - width / 2, top, width, height};
}

void UngroupedWindowTitleChip::paint(QPainter& painter, const QRectF& iconRect, bool alongTopEdge) const {
    if (title.isEmpty()) return;
    const QRectF chip = chipRect(iconRect, alongTopEdge);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(chip, chip.height() / 2, chip.height() / 2);
    QColor background(Qt::black);
    background.setAlphaF(float(backgroundOpacity));
    painter.fillPath(capsule, background);
    const QFont shown = font();
    painter.setFont(shown);
    painter.setPen(Qt::white);
    // The title is elided to this padded width in the same font it is drawn with, so the ellipsis
    // fits inside the capsule.
    const QRectF text = chip.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(shown).elidedText(title, Qt::ElideRight, text.width()));
    painter.restore();
}

} // namespace quayline
