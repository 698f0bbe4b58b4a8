/*
 * Draws one line of text, either at its own size or fitted into a frame by scaling a large font
 * down. The fitted path goes from fittedFrame through fittedScale to paint, all three using the
 * same shared font per weight. The hover label builds on it: it lays the text out at the render
 * scale and shrinks the painter by the same factor.
 */
#include "dock/icon/DockAdornmentText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace quayline {

namespace {

double clampedSize(double size) {
    return std::clamp(std::isfinite(size) ? size : 9.0, 9.0, 18.0);
}

} // namespace

const QFont& DockAdornmentText::fittedFont(DockAdornmentFontWeight weight) {
    // Main thread only, like every view of the dock.
    static std::array<std::optional<QFont>, 4> fonts;
    std::optional<QFont>& font = fonts[std::size_t(weight)];
    if (!font) {
        // Same family and weight as the free-size fonts; only the size is fixed.
        QFont made = adornmentFont(weight, 12);
        made.setPixelSize(int(fittedFontSize));
        font = made;
    }
    return *font;
}

std::optional<QSizeF> DockAdornmentText::fittedFrame() const {
    if (!fitWidth) return std::nullopt;
    // Size 12 at render scale 2 gives a height of 12 × 2 × 1.18 = 28.32. A render scale below 1,
    // or not a number, counts as 1.
    return QSizeF(*fitWidth, clampedSize(size) * std::max(1.0, renderScale) * 1.18);
}

double DockAdornmentText::fittedScale() const {
    const std::optional<QSizeF> frame = fittedFrame();
    if (!frame) return 1;
    const QFontMetricsF metrics(fittedFont(weight));
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    double scale = 1;
    if (width > 0) scale = std::min(scale, frame->width() / width);
    if (height > 0) scale = std::min(scale, frame->height() / height);
    // Starting from 1, the factor can shrink the text but not enlarge it. The floor keeps paint
    // from dividing by zero.
    return std::max(0.01, scale);
}

void DockAdornmentText::paint(QPainter& painter, const QRectF& rect, const QColor& colour) const {
    if (text.isEmpty()) return;
    painter.save();
    painter.setPen(colour);
    if (const std::optional<QSizeF> frame = fittedFrame()) {
        const QRectF box(rect.center() - QPointF(frame->width() / 2, frame->height() / 2), *frame);
        const double scale = fittedScale();
        const QFont& font = fittedFont(weight);
        painter.setFont(font);
        // At the least scale the text is cut at the tail, in the big font's own units.
        const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width() / scale);
        // From here the origin is the box centre and lengths are in the big font's units, so the
        // box is divided by the scale to cover the same area.
        painter.translate(box.center());
        painter.scale(scale, scale);
        const QSizeF unscaled = box.size() / scale;
        painter.drawText(QRectF(QPointF(-unscaled.width() / 2, -unscaled.height() / 2), unscaled), Qt::AlignCenter,
                         shown);
    } else {
        const QFont font = adornmentFont(weight, size);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter, QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
    }
    painter.restore();
}

double DockIconHoverLabel::scale() const {
    return std::max(1.0, std::isfinite(renderScale) ? renderScale : 1.0);
}

double DockIconHoverLabel::fitWidth() const {
    // The inset grows with the scale: an icon of 48 at scale 2 leaves 96 - 2 × 4 × 2 = 80.
    return std::max(width() - 2 * inset * scale(), 1.0);
}

DockAdornmentText DockIconHoverLabel::adornment() const {
    return {text, textSize, DockAdornmentFontWeight::regular, scale(), fitWidth()};
}

void DockIconHoverLabel::paint(QPainter& painter, const QRectF& rect, const QColor& colour,
                               double hoverProgress) const {
    const double shown = opacity(std::clamp(hoverProgress, 0.0, 1.0));
    if (shown <= 0 || rect.isEmpty()) return;
    const double k = scale();
    painter.save();
    painter.setOpacity(painter.opacity() * shown);
    painter.translate(rect.center());
    // Undoes the magnified layout below, so the label covers `rect` again.
    painter.scale(1 / k, 1 / k);
    const QSizeF magnified(width(), rect.height() * k);
    adornment().paint(painter, QRectF(QPointF(-magnified.width() / 2, -magnified.height() / 2), magnified), colour);
    painter.restore();
}

} // namespace quayline
