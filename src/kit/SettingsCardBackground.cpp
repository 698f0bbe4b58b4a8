/*
 * Paints a rounded card with an outline, and offers a frame that paints it behind a view. The
 * frame repeats the same rounded shape as its window mask at each resize, so the contents are cut
 * where the card ends.
 */
#include "kit/SettingsCardBackground.h"

#include "kit/SettingsRowPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quayline {

void paintSettingsCardBackground(QPainter& painter, const QRectF& bounds, double cornerRadius,
                                 const QPalette& palette) {
    constexpr qreal line = SettingsCardBackground::lineWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(card, settingsCardFill(palette));
    painter.setPen(QPen(settingsCardStroke(palette), line));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the path moves in by half a line, 0.375, and the radius
    // shrinks as much: 10 becomes 9.625. The stroke's outer edge then follows the fill's.
    const qreal radius = std::max(0.0, cornerRadius - line / 2);
    painter.drawRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius, radius);
    painter.restore();
}

SettingsCardBackground::SettingsCardBackground(double cornerRadius, QWidget* parent)
    : QFrame(parent)
    , m_cornerRadius(cornerRadius) {}

void SettingsCardBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSettingsCardBackground(painter, QRectF(rect()), m_cornerRadius, palette());
}

void SettingsCardBackground::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // What the view draws stays inside the rounded rectangle.
    QPainterPath shape;
    // A mask is made of whole pixels and does not follow the size by itself, so it is rebuilt
    // here.
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// The card becomes the view's parent but has none itself, so the caller must place it. A null view
// gives an empty card.
SettingsCardBackground* settingsCardBackground(QWidget* view, double cornerRadius) {
    auto* card = new SettingsCardBackground(cornerRadius);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    if (view) layout->addWidget(view);
    return card;
}

} // namespace quayline
