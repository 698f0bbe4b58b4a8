/*
 * Paints a round, fixed-size symbol button from four states: active, hovered, pressed and enabled.
 * The setters and the enter and leave handlers only change a member and ask for a repaint, so
 * paintEvent works out the whole look afresh. Clicks come from QAbstractButton and go on to the
 * action given at construction.
 */
#include "panels/kit/WidgetIconButton.h"

#include "core/SymbolCatalog.h"
#include "panels/kit/DockAccentColor.h"

#include <QPainter>

#include <cmath>

namespace quayline {

WidgetIconButton::WidgetIconButton(QString systemName, Size size, bool isActive, bool isDisabled,
                                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemName(std::move(systemName))
    , m_size(size)
    , m_isActive(isActive) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(!isDisabled);
    setFixedSize(sizeHint());
    // An empty function is not connected, since calling one would throw std::bad_function_call on
    // the first click.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

double WidgetIconButton::side(Size size) {
    switch (size) {
    case Size::small:
        return 22;
    case Size::medium:
        return 28;
    case Size::large:
        break;
    }
    return 36;
}

// Half the button's side, rounded: 11, 14 and 18 for the three sizes.
double WidgetIconButton::symbolSide(Size size) {
    return std::round(side(size) * 0.5);
}

void WidgetIconButton::setSystemName(QString systemName) {
    m_systemName = std::move(systemName);
    update();
}

void WidgetIconButton::setActive(bool active) {
    if (m_isActive == active) return;
    m_isActive = active;
    update();
}

QSize WidgetIconButton::sizeHint() const {
    const int s = int(std::lround(side(m_size)));
    return {s, s};
}

void WidgetIconButton::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WidgetIconButton::leaveEvent(QEvent* event) {
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void WidgetIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    // Half a pixel in on each side, so the disc's smoothed edge stays inside the widget.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_isActive ? dockAccentColor(palette()) : ink;
    double alpha = m_isActive ? 0.22 : 0;
    // Pressed wins over hovered, and the two do not add up: an active button goes from 0.22 to
    // 0.30 hovered or 0.37 pressed, an inactive one from 0 to 0.08 or 0.15. A disabled button gets
    // neither share.
    if (isEnabled() && isDown())
        alpha += 0.15;
    else if (isEnabled() && m_isHovered)
        alpha += 0.08;
    if (alpha > 0) {
        fill.setAlphaF(float(std::min(1.0, alpha)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(disc);
    }
    QColor symbolColour = m_isActive ? dockAccentColor(palette()) : ink;
    if (!isEnabled()) symbolColour.setAlphaF(0.35f);
    const int s = int(std::lround(symbolSide(m_size)));
    const QImage symbol = SymbolCatalog::render(m_systemName, QSize(s, s), symbolColour, devicePixelRatioF());
    if (symbol.isNull()) return;
    const QPointF topLeft((width() - s) / 2.0, (height() - s) / 2.0);
    painter.drawImage(QRectF(topLeft, QSizeF(s, s)), symbol);
}

} // namespace quayline
