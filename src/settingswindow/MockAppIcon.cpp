/*
 * Paints a rounded square with a white symbol at its centre, taking every measure from the edge
 * length of the slot.
 */
#include "settingswindow/MockAppIcon.h"

#include "core/SymbolCatalog.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quayline {

MockAppIcon::MockAppIcon(const QColor& color, const QString& symbol, double slot, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_symbol(symbol)
    , m_slot(slot) {
    // Rounds up so that a fractional slot is not cut off: 30.4 gives a widget of 31, of which 30.4
    // is painted.
    setFixedSize(qCeil(slot), qCeil(slot));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MockAppIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, m_slot, m_slot);
    QColor bottom = m_color;
    // Scales the colour's own alpha, so an opaque colour ends at 0.6 and one of 0.5 at 0.3.
    bottom.setAlphaF(m_color.alphaF() * 0.6f);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, bottom);
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_slot * 0.22, m_slot * 0.22);
    painter.fillPath(shape, gradient);
    const int side = qRound(m_slot * 0.45);
    const QImage symbol = SymbolCatalog::render(m_symbol, QSize(side, side), Qt::white, devicePixelRatioF());
    if (symbol.isNull()) return;
    // Turns device pixels into widget units: an image 44 pixels wide with a ratio of 2 is drawn 22
    // wide.
    const QSizeF shown = QSizeF(symbol.size()) / symbol.devicePixelRatio();
    painter.drawImage(QRectF(bounds.center() - QPointF(shown.width(), shown.height()) / 2, shown), symbol);
}

} // namespace quayline
