/*
 * Ties the button's checked state to the spring that moves the knob. Each toggle sets the spring's
 * target, and each step of the spring repaints. Painting and hit testing both use drawn, so they
 * see the same switch.
 */
#include "widgets/framework/WidgetSwitchView.h"

#include <QPainter>

#include <cmath>

namespace quayline {

WidgetSwitchView::WidgetSwitchView(QWidget* parent)
    : QAbstractButton(parent)
    , m_knob(0, this) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // A switch set before it shows starts where it belongs.
        if (!isVisible()) m_knob.jumpTo(on ? 1 : 0);
        else m_knob.animateTo(on ? 1 : 0, SpringValueAnimation::scaledResponse(springResponse), springDamping);
        Q_EMIT isOnChanged(on);
    });
    connect(&m_knob, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

WidgetSwitch WidgetSwitchView::drawn() const {
    return {isChecked(), isEnabled(), m_knob.value()};
}

QSize WidgetSwitchView::sizeHint() const {
    return {int(std::ceil(WidgetSwitch::size.width())), int(std::ceil(WidgetSwitch::size.height()))};
}

bool WidgetSwitchView::hitButton(const QPoint& position) const {
    // A pixel position names its top left corner; adding half tests the pixel's centre. Clicks in
    // the widget's rectangle but outside the capsule don't toggle.
    return drawn().contains(QRectF(rect()), QPointF(position) + QPointF(0.5, 0.5));
}

void WidgetSwitchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawn().paint(painter, QRectF(rect()), palette());
}

} // namespace quayline
