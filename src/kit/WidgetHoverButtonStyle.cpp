/*
 * Draws a button as a translucent rounded highlight with the caller's label on top. The style
 * turns the pressed, selected and hovered states into one opacity, while the body tracks the
 * pointer, takes the pressed state from QAbstractButton and repaints. The label is a child widget,
 * so Qt paints it after the body and the highlight stays behind it.
 */
#include "kit/WidgetHoverButtonStyle.h"

#include "kit/WidgetTextStyle.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

double WidgetHoverButtonStyle::highlightOpacity(bool pressed, bool hovered) const {
    if (pressed) return pressedOpacity;
    if (isSelected) return selectedOpacity;
    if (hovered) return hoveredOpacity;
    return 0;
}

void WidgetHoverButtonStyle::paintHighlight(QPainter& painter, const QRectF& rect, const QColor& primary, bool pressed,
                                            bool hovered) const {
    const double opacity = highlightOpacity(pressed, hovered);
    if (!(opacity > 0) || rect.isEmpty()) return;
    QColor fill = primary;
    // The opacity multiplies the colour's own alpha: 0.8 while pressed at 0.15 gives 0.12.
    fill.setAlphaF(float(std::clamp(fill.alphaF() * opacity, 0.0, 1.0)));
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    painter.restore();
}

WidgetHoverButtonBody::WidgetHoverButtonBody(QWidget* label, const WidgetHoverButtonStyle& style, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_style(style) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (label) {
        // The button takes the clicks meant for its label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Adding the label to the layout makes it a child of the button, which then deletes it. A
        // null label is allowed and leaves the layout empty.
        layout->addWidget(label);
    }
    setAttribute(Qt::WA_Hover);
}

void WidgetHoverButtonBody::setButtonStyle(const WidgetHoverButtonStyle& style) {
    // An equal style returns early and causes no repaint.
    if (style == m_style) return;
    m_style = style;
    update();
}

// The size comes from the layout, and so from the label, with no margin added.
QSize WidgetHoverButtonBody::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize();
}

QSize WidgetHoverButtonBody::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize();
}

void WidgetHoverButtonBody::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_style.paintHighlight(painter, QRectF(rect()), widgetForeground(palette(), WidgetForeground::primary), isDown(),
                           m_isHovered);
}

void WidgetHoverButtonBody::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_isHovered = true;
    update();
}

void WidgetHoverButtonBody::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_isHovered = false;
    update();
}

} // namespace quayline
