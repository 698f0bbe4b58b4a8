/*
 * Shifts a content node inside a viewport of fixed height and fades the edges of the cached
 * raster. New inputs, a new content size and scrolling all end in place(), which fits the offset
 * to its range, moves the content and calls the scroll handler, so the handler also runs when only
 * a size changed.
 */
#include "dock/cells/DockItemPanelScrollView.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

DockItemPanelScrollView::DockItemPanelScrollView(Inputs inputs)
    : DockNode(QStringLiteral("dock-item-scroll-view"))
    , m_inputs(std::move(inputs)) {
    setClipsChildren(true);
    // Drawn through a raster so that the edges can fade out of it.
    setCachesLayer(true);
    m_content = &emplaceChild<DockNode>(QStringLiteral("dock-item-scroll-content"));
    place();
}

void DockItemPanelScrollView::setInputs(Inputs inputs) {
    // Compared before the inputs are replaced, as the old identifier is lost afterwards.
    if (inputs.scrollResetID != m_inputs.scrollResetID) m_offset = 0;
    m_inputs = std::move(inputs);
    place();
}

void DockItemPanelScrollView::setContentSize(const QSizeF& size) {
    m_contentSize = size;
    place();
}

double DockItemPanelScrollView::maxScrollOffset() const {
    return std::max(0.0, m_contentSize.height() - m_inputs.viewportHeight);
}

void DockItemPanelScrollView::scrollBy(double dy) {
    const double offset = std::clamp(m_offset + dy, 0.0, maxScrollOffset());
    if (offset == m_offset) return;
    m_offset = offset;
    place();
}

void DockItemPanelScrollView::place() {
    // Content that shrank can leave the offset too large: at offset 200, a 400 point content in a
    // 300 point viewport pulls it back to 100.
    m_offset = std::clamp(m_offset, 0.0, maxScrollOffset());
    const double width = m_inputs.viewportWidth.value_or(m_contentSize.width());
    setFrame(QRectF(frame().topLeft(), QSizeF(width, m_inputs.viewportHeight)));
    m_content->setFrame(QRectF(QPointF((width - m_contentSize.width()) / 2, -m_offset), m_contentSize));
    update();
    if (m_onScroll) m_onScroll();
}

bool DockItemPanelScrollView::pointerEvent(const DockPointerEvent& event) {
    if (event.kind != DockPointerEvent::Kind::wheel) return false;
    // A negative wheel delta moves down the content. The event counts as handled even at either
    // end.
    scrollBy(-event.wheelDelta.y());
    return true;
}

FeatheredEdgeMask DockItemPanelScrollView::edgeMask() {
    FeatheredEdgeMask mask;
    mask.position = DockPosition::left; // fades along the vertical axis
    mask.fadeDistance = fadeDistance;
    mask.leadingFadeOpacity = 1;
    mask.trailingFadeOpacity = 1;
    mask.edgeResponse = 1;
    return mask;
}

void DockItemPanelScrollView::finishLayer(QImage& raster) const {
    QPainter painter(&raster);
    // Keeps the pixels already drawn and scales them by the mask's alpha.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // The raster covers the bounds (no margins), in points at its own pixel ratio.
    edgeMask().paint(painter, bounds());
}

} // namespace quayline
