/*
 * Ties a control's node to a magnification slot: the constructor builds the slot and attaches its
 * layer proxy to this host, and captureFrame() reports the host's place in the row after layout.
 * The slot is told once that it appears and after that only that its geometry changed, with
 * m_appeared keeping the two apart.
 */
#include "dock/cells/MagnifiedControlHost.h"

namespace quayline {

MagnifiedControlHost::MagnifiedControlHost(platform::Platform& platform, MagnificationContainer::Inputs slot,
                                           double contentsScaleBoost, std::unique_ptr<DockNode> content,
                                           std::shared_ptr<QRectF> placement)
    : MagnificationLayerHostView(platform, content ? content->identifier() : QString())
    , m_placement(std::move(placement)) {
    // Copied now, because slot is moved into the container before the proxy is attached.
    const DockPosition position = slot.dockPosition;
    // Everything that moves on the bar runs on the bar's frame clock.
    if (slot.coordinator) setFrameClock(slot.coordinator->frameClock());
    setContentsScaleBoost(contentsScaleBoost);
    m_magnification = std::make_unique<MagnificationContainer>(std::move(slot));
    if (content) {
        // Read before the content is moved into the tree.
        const QSizeF size = content->frame().size();
        m_content = &addChild(std::move(content));
        setFrame(QRectF(QPointF(), size));
    }
    attachProxy(m_magnification->layerProxy(), position);
    // A filled placement comes from an earlier host, so the slot appears there at once and the
    // first captureFrame() counts as a move. An empty one waits for layout.
    if (m_placement && !m_placement->isEmpty()) {
        m_magnification->appear(*m_placement);
        m_appeared = true;
    }
}

MagnifiedControlHost::~MagnifiedControlHost() {
    // The slot goes before the layer it drives.
    m_magnification.reset();
}

void MagnifiedControlHost::sizeChanged(const QSizeF& oldSize) {
    MagnificationLayerHostView::sizeChanged(oldSize);
    if (m_content) m_content->setFrame(QRectF(QPointF(0, 0), frame().size()));
}

// The point goes up to the root and back down into this host's own coordinates. A hidden or
// parentless host is never hit.
bool MagnifiedControlHost::drawnContains(const QPointF& inParent) const {
    if (isHidden() || !parent()) return false;
    return contains(mapFromRoot(parent()->mapToRoot(inParent)));
}

void MagnifiedControlHost::captureFrame(const std::function<QRectF(const QRectF&)>& toRow) {
    // Without a parent the frame is used as it stands, and without toRow the root's coordinates
    // pass for the row's.
    const QRectF placed = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    const QRectF inRow = toRow ? toRow(placed) : placed;
    if (m_placement) *m_placement = inRow;
    if (!m_appeared)
        m_magnification->appear(inRow);
    else
        m_magnification->geometryChanged(inRow);
    m_appeared = true;
}

} // namespace quayline
