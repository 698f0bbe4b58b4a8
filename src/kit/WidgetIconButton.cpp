/*
 * Draws a square symbol button by hand and leaves it to QAbstractButton to decide what counts as a
 * click. Hover, active state, symbol name and the press spring are plain state that paintEvent
 * reads afresh, so a change needs no more than update(). The size given at construction sets the
 * side of both the widget and the symbol, and nothing here alters it later.
 */
#include "kit/WidgetIconButton.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetTextStyle.h"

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
    connect(&m_scale, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    const auto pressTo = [this](double scale) {
        m_scale.animateTo(scale, SpringValueAnimation::scaledResponse(0.15), 0.6);
    };
    // QAbstractButton also sends released when the held pointer slides off the button, and pressed
    // when it comes back, so the shrink follows the pointer as well as the mouse button.
    connect(this, &QAbstractButton::pressed, this, [pressTo] { pressTo(pressScale); });
    connect(this, &QAbstractButton::released, this, [pressTo] { pressTo(1); });
    // Calling an empty std::function throws, so without an action the click stays unconnected.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

double WidgetIconButton::side(Size size) {
    switch (size) {
    case Size::small:
        return 30;
    case Size::medium:
        return 40;
    case Size::large:
        break;
    }
    return 44;
}

double WidgetIconButton::symbolSide(Size size) {
    switch (size) {
    case Size::small:
        return widgetTextSize(WidgetTextStyle::subheadline);
    case Size::medium:
        return 15; // the title 3 style, between body and title 2
    case Size::large:
        break;
    }
    return widgetTextSize(WidgetTextStyle::title2);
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
    if (!isEnabled()) painter.setOpacity(0.3);
    // QRectF gives the true middle, 20 for a side of 40, where QRect::center() would give 19 and
    // the drawing would shrink off centre. At pressScale that square is 36.8 wide, 1.6 in from
    // each edge.
    const QPointF centre = QRectF(rect()).center();
    const double scale = m_scale.value();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    const QColor primary = palette().color(QPalette::WindowText);
    // m_isHovered follows the pointer alone, so a disabled button must be ruled out here.
    const bool hovered = isEnabled() && m_isHovered;
    const double backgroundAlpha = m_isActive ? 0.15 : hovered ? 0.1 : 0;
    if (backgroundAlpha > 0) {
        QColor fill = primary;
        fill.setAlphaF(float(fill.alphaF() * backgroundAlpha));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    QColor symbolColour = m_isActive ? dockAccentColor(palette()) : primary;
    // This multiplies with the painter's opacity: an opaque symbol shows at 0.7 at rest and at
    // 0.21 when the button is disabled.
    if (!hovered) symbolColour.setAlphaF(float(symbolColour.alphaF() * 0.7));
    const int s = int(std::lround(symbolSide(m_size)));
    const QImage symbol = SymbolCatalog::render(m_systemName, QSize(s, s), symbolColour, devicePixelRatioF());
    if (symbol.isNull()) return;
    const QPointF topLeft((width() - s) / 2.0, (height() - s) / 2.0);
    painter.drawImage(QRectF(topLeft, QSizeF(s, s)), symbol);
}

} // namespace quayline
