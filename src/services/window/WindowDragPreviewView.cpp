/*
 * Paints the given image, or a drawn placeholder, inside a rounded clip that fills the widget.
 */
#include "services/window/WindowDragPreviewView.h"

#include <QPainter>
#include <QPainterPath>

namespace quayline {

WindowDragPreviewView::WindowDragPreviewView(std::optional<QImage> image, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image))
    , m_cornerRadius(cornerRadius) {
    // Pixels outside the rounded clip are left unpainted, and this keeps them see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WindowDragPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    // A missing image and a null one both lead to the placeholder. The image is stretched to the
    // bounds without keeping its proportions.
    if (m_image && !m_image->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(bounds, *m_image);
        return;
    }
    // No snapshot: a thin frosted card with a window glyph in its centre.
    QPainterPath card;
    card.addRoundedRect(bounds, 12, 12);
    painter.fillPath(card, QColor(236, 236, 240, 150));
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // On a card of 160 by 100, side is 30: the glyph is 30 by 24, its title line lies 5.4 below
    // its top, and the pen is about 2.1 wide. Below a side of 21 the pen stays at 1.5.
    const double side = std::min(bounds.width(), bounds.height()) * 0.3;
    const QRectF glyph(bounds.center().x() - side / 2, bounds.center().y() - side * 0.4, side, side * 0.8);
    painter.setPen(QPen(secondary, std::max(1.5, side / 14)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(glyph, side / 8, side / 8);
    painter.drawLine(QPointF(glyph.left(), glyph.top() + side * 0.18),
                     QPointF(glyph.right(), glyph.top() + side * 0.18));
}

} // namespace quayline
