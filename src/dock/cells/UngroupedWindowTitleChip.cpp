#include "dock/cells/UngroupedWindowTitleChip.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

QFont chipFont(double textSize) {
    QFont font;
    font.setPointSizeF(std::max(1.0, textSize));
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

QRectF UngroupedWindowTitleChip::chipRect(const QRectF& iconRect, bool alongTopEdge) const {
    const QFontMetricsF metrics(chipFont(textSize));
    const double height = metrics.height() + 4;
    const double width = std::min(iconSize, metrics.horizontalAdvance(title) + 10);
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
    painter.fillPath(capsule, QColor(0, 0, 0, 166));
    const QFont font = chipFont(textSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF text = chip.adjusted(5, 0, -5, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(title, Qt::ElideRight, text.width()));
    painter.restore();
}

} // namespace quayline
