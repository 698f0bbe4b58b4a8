#include "kit/PanelDisclosureChevron.h"

#include "core/ScaledAnimations.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>

namespace quayline {

PanelDisclosureChevron::PanelDisclosureChevron(bool isOpen, QWidget* parent)
    : QWidget(parent)
    , m_isOpen(isOpen)
    , m_rotation(isOpen ? 90 : 0) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_rotation, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

std::optional<double> PanelDisclosureChevron::turnResponse(double speed) {
    return ScaledAnimations::scaledByGlobalSpeed(response, speed);
}

void PanelDisclosureChevron::setOpen(bool open) {
    if (open == m_isOpen) return;
    m_isOpen = open;
    m_rotation.animateTo(open ? 90 : 0, turnResponse(ScaledAnimations::currentSpeed()), dampingFraction);
}

QSize PanelDisclosureChevron::sizeHint() const {
    // The caption's line height; the glyph turns inside it.
    return QSize(int(widgetTextSize(WidgetTextStyle::caption)) + 2, int(widgetTextSize(WidgetTextStyle::caption)) + 2);
}

void PanelDisclosureChevron::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(m_rotation.value());
    painter.translate(-centre);
    const double side = widgetTextSize(WidgetTextStyle::caption) * 0.8;
    PanelSymbol::paint(painter, QStringLiteral("chevron.right"),
                       QRectF(centre - QPointF(side, side) / 2, QSizeF(side, side)),
                       widgetForeground(palette(), WidgetForeground::secondary));
}

} // namespace quayline
