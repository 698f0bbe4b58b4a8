#include "dock/cells/WidgetStackView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

WidgetStackView::WidgetStackView(Inputs inputs)
    : DockItemCell(QStringLiteral("widgetStack-") + inputs.resolvedStack.id) {
    // Kept as a raster: a magnified frame copies it instead of filling its rounded card again.
    setCachesLayer(true);
    setInputs(std::move(inputs));
}

void WidgetStackView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(QStringLiteral("widgetStack-") + m_inputs.resolvedStack.id);
    const int span = std::clamp(m_inputs.layoutSlotSpan, 1, 3);
    const double along = span * m_inputs.iconSize + (span - 1) * m_inputs.spacing;
    resize(isVertical(m_inputs.dockPosition) ? QSizeF(m_inputs.iconSize, along) : QSizeF(along, m_inputs.iconSize));
    m_mountLifecycle.changed(stack().widgetInstances);
    update();
}

WidgetStackConfig WidgetStackView::stack() const {
    return m_inputs.stack ? m_inputs.stack() : m_inputs.resolvedStack;
}

int WidgetStackView::slotSpan(WidgetStackConfig::SlotSize size) {
    switch (size) {
    case WidgetStackConfig::SlotSize::single:
        return 1;
    case WidgetStackConfig::SlotSize::double_:
        return 2;
    case WidgetStackConfig::SlotSize::triple:
        return 3;
    }
    return 1;
}

void WidgetStackView::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(bounds(), m_inputs.cardRadius, m_inputs.cardRadius);
    painter.fillPath(card, QColor(255, 255, 255, 40));
    painter.restore();
}

} // namespace quayline
