/*
 * Lays two child strips along the dock's screen edge and passes what they report to the callbacks
 * of the last applied configuration. The rectangles come from stateless helpers, and apply()
 * stores the configuration before it sizes, shows and stacks the strips from it. The strip
 * callbacks read that stored configuration as they fire, so a later apply() changes their effect
 * without rewiring them.
 */
#include "dock/windows/AutoHideOverlay.h"

#include "dock/windows/DockEdgeStrip.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// A strip `thickness` deep at the dock edge, `length` long (negative: the whole edge), centred along it.
QRectF edgeStrip(const QRectF& container, DockPosition position, double thickness, double length) {
    if (isHorizontal(position)) {
        // A length beyond the container is cut to it. In a container 1000 wide, a length of 400
        // starts 300 from the left.
        const double width = length < 0 ? container.width() : std::min(length, container.width());
        const double x = container.left() + (container.width() - width) / 2;
        const double y = position == DockPosition::top ? container.top() : container.bottom() - thickness;
        return QRectF(x, y, width, thickness);
    }
    const double height = length < 0 ? container.height() : std::min(length, container.height());
    const double y = container.top() + (container.height() - height) / 2;
    const double x = position == DockPosition::left ? container.left() : container.right() - thickness;
    return QRectF(x, y, thickness, height);
}

// Rounds outwards to whole pixels: a strip 0.5 deep that ends at 800 starts at 799.5 and becomes
// the pixel row 799.
QRect toPixels(const QRectF& rect) {
    // At least one pixel deep, so a one-device-pixel strip exists at a backing scale of 1.
    const QRect pixels = rect.toAlignedRect();
    return QRect(pixels.topLeft(), QSize(std::max(pixels.width(), rect.width() > 0 ? 1 : 0),
                                         std::max(pixels.height(), rect.height() > 0 ? 1 : 0)));
}

} // namespace

QRectF AutoHideOverlay::hoverStripRect(const QRectF& container, DockPosition position, const QRectF& dockFrame,
                                       double proximityZoneSize, bool revealOnlyInDockArea) {
    double length = -1;
    // Clamped at zero because a negative length would mean the whole edge to edgeStrip().
    if (revealOnlyInDockArea) length = std::max(0.0, isHorizontal(position) ? dockFrame.width() : dockFrame.height());
    return edgeStrip(container, position, proximityZoneSize, length);
}

QRectF AutoHideOverlay::dragZoneRect(const QRectF& container, DockPosition position) {
    return edgeStrip(container, position, dragZoneThickness, -1);
}

AutoHideOverlay::AutoHideOverlay(QWidget* container)
    : m_container(container)
    , m_hoverStrip(new DockEdgeStrip(container))
    , m_dragZone(new DockEdgeStrip(container)) {
    m_hoverStrip->onHover = [this](bool inside) {
        // While reveal is blocked, both entering and leaving go unreported.
        if (m_config.blocksReveal) return;
        if (m_config.onProximityHover) m_config.onProximityHover(inside);
        if (m_config.onProximityChange) m_config.onProximityChange(inside);
    };
    m_dragZone->onDropTargeted = [this](bool targeted) {
        if (m_config.setDropTargeted) m_config.setDropTargeted(targeted);
    };
    m_dragZone->hide();
    m_hoverStrip->hide();
}

AutoHideOverlay::~AutoHideOverlay() {
    // The strips may outlive this object for a moment inside the container; they must not call back.
    m_hoverStrip->onHover = nullptr;
    m_dragZone->onDropTargeted = nullptr;
    // The container owns the strips as their Qt parent, so this object must go before the
    // container deletes its children.
    delete m_hoverStrip;
    delete m_dragZone;
}

void AutoHideOverlay::apply(Config config) {
    // Stored first, since hoverStripGeometry() below reads m_config.
    m_config = std::move(config);
    const QRectF area = QRectF(m_container->rect());
    m_hoverStrip->setGeometry(toPixels(hoverStripGeometry()));
    m_hoverStrip->setTakesHits(!m_config.blocksReveal);
    // With revealOnlyInDockArea and an empty dock frame the strip can have no length, and is then
    // hidden.
    m_hoverStrip->setVisible(m_hoverStrip->width() > 0 && m_hoverStrip->height() > 0);
    m_hoverStrip->raise();

    m_dragZone->setGeometry(toPixels(dragZoneRect(area, m_config.dockPosition)));
    // During a drag the zone is shown even if the dock is visible, but it accepts the drag only
    // while the dock is hidden and reveal is not blocked.
    const bool dragTakesHits = dragZoneTakesHits(m_config);
    m_dragZone->setTakesHits(dragTakesHits);
    m_dragZone->setAcceptsDrags(dragTakesHits);
    m_dragZone->setVisible(m_config.isDragActive);
    // Both strips lie on the same edge, so the deeper drag zone goes to the bottom of the stack
    // and leaves the hover strip on top.
    if (m_config.isDragActive) m_dragZone->lower();
}

QRectF AutoHideOverlay::hoverStripGeometry() const {
    return hoverStripRect(QRectF(m_container->rect()), m_config.dockPosition, m_config.dockFrame,
                          m_config.proximityZoneSize, m_config.revealOnlyInDockArea);
}

} // namespace quayline
