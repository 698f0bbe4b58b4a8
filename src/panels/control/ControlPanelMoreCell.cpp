/*
 * Paints a "+N" card that shrinks on a spring while the left button is held and runs a callback
 * when the button is let go inside it. The mouse handlers only change the hover and press flags
 * and the spring's target, and paintEvent() reads that state back. Repaints are asked for by
 * setHovered() and by the spring's value changes.
 */
#include "panels/control/ControlPanelMoreCell.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SpringValueAnimation.h"
#include "kit/DockCardBackground.h"
#include "kit/WidgetTextStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace quayline {

ControlPanelMoreCell::ControlPanelMoreCell(int hiddenCount, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_hiddenCount(hiddenCount)
    , m_action(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(height));
    setToolTip(SafeLocalizedFormat::format("%lld more actions", hiddenCount));
    setAccessibleName(toolTip());
    m_scale = new SpringValueAnimation(1, this);
    connect(m_scale, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QString ControlPanelMoreCell::label() const {
    return QStringLiteral("+") + QString::number(m_hiddenCount);
}

void ControlPanelMoreCell::setHovered(bool hovered) {
    // An unchanged state returns early, so repeated calls cost no repaint.
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    update();
}

void ControlPanelMoreCell::trigger() {
    if (isEnabled() && m_action) m_action();
}

QSize ControlPanelMoreCell::sizeHint() const {
    return {int(height), int(height)};
}

void ControlPanelMoreCell::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void ControlPanelMoreCell::leaveEvent(QEvent*) {
    setHovered(false);
}

void ControlPanelMoreCell::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class, which leaves the event ignored so that a parent can
    // handle it.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_isPressed = true;
    m_scale->animateTo(pressScale, SpringValueAnimation::scaledResponse(0.1), 0.85);
}

void ControlPanelMoreCell::mouseReleaseEvent(QMouseEvent* event) {
    // A left release counts only after a left press that this cell took.
    if (event->button() != Qt::LeftButton || !m_isPressed) return QWidget::mouseReleaseEvent(event);
    m_isPressed = false;
    m_scale->animateTo(1, SpringValueAnimation::scaledResponse(0.1), 0.85);
    // Letting go outside cancels the click: the card still springs back, but the callback does not
    // run.
    if (rect().contains(event->position().toPoint())) trigger();
}

void ControlPanelMoreCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double scale = m_scale->value();
    // Moving the origin to the centre and back makes the card shrink evenly: at 0.92 a height of
    // 36 loses 1.44 at the top and at the bottom.
    painter.translate(bounds.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    DockCardBackground::Inputs card;
    card.state = m_isHovered ? DockCardState::focused : DockCardState::idle;
    card.isHovered = m_isHovered;
    card.cornerRadius = cornerRadius;
    DockCardBackground::paintCached(painter, bounds, card, DockCardBackground::Colors::of(palette()));
    QFont font = widgetFont(WidgetTextStyle::caption, QFont::DemiBold, this->font());
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
    painter.drawText(bounds, Qt::AlignCenter, label());
}

} // namespace quayline
