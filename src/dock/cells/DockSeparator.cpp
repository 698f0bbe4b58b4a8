/*
 * Draws a thin rounded bar and moves it with the magnification of the icon row. setInputs sizes
 * the cell and creates, updates or drops the magnification slot; captureFrame then tells the slot
 * where the bar was laid out. Scale and nudge changes from the slot arrive through two signal
 * connections and end in applyMagnification, which turns them into the node's transform. Without a
 * coordinator there is no slot and the transform is the identity.
 */
#include "dock/cells/DockSeparator.h"

#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/MagnificationTransforms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace quayline {

DockSeparator::DockSeparator(Inputs inputs)
    : DockItemCell(inputs.id) {
    setZValue(-1);
    setInputs(std::move(inputs));
}

// The connections use the transforms object as their context, not the separator, so they are cut
// by hand before the members go; their lambda holds a bare `this`.
DockSeparator::~DockSeparator() {
    for (const QMetaObject::Connection& connection : m_transformConnections)
        QObject::disconnect(connection);
}

void DockSeparator::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.id);
    setMagnificationSlotID(m_inputs.magnificationCoordinator ? m_inputs.id : QString());
    // Sized before applyMagnification runs below, because that takes its anchor from the bounds.
    resize(cellSize(m_inputs.position, m_inputs.iconSize));
    if (!m_inputs.magnificationCoordinator) {
        // Without a coordinator the separator has no slot and neither scales nor moves.
        followMagnification();
        m_magnification.reset();
        m_appeared = false;
    } else {
        MagnificationContainer::Inputs slot = MagnificationContainer::Inputs::hosted(
            m_inputs.id, m_inputs.iconSize, m_inputs.position, m_inputs.magnificationCoordinator,
            m_inputs.magnificationRegion, m_inputs.magnifies);
        slot.flexibleContent = true;
        // A slot belongs to one coordinator, so a different one needs a new container. Clearing
        // m_appeared makes the next captureFrame announce the new slot with appear.
        if (m_magnification && m_magnification->inputs().coordinator != slot.coordinator) {
            m_magnification.reset();
            m_appeared = false;
        }
        if (m_magnification) {
            m_magnification->setInputs(std::move(slot));
        } else {
            m_magnification = std::make_unique<MagnificationContainer>(std::move(slot));
            // Only a new container needs new connections; a kept one still has those made for its
            // transforms.
            followMagnification();
        }
    }
    applyMagnification();
    update();
}

// The first call for a container reports appear and later ones geometryChanged. Without a slot it
// does nothing.
void DockSeparator::captureFrame(const std::function<QRectF(const QRectF&)>& toRow) {
    if (!m_magnification) return;
    const QRectF placed = rootFrame();
    const QRectF inRow = toRow ? toRow(placed) : placed;
    if (!m_appeared) {
        m_magnification->appear(inRow);
        m_appeared = true;
    } else {
        m_magnification->geometryChanged(inRow);
    }
}

void DockSeparator::followMagnification() {
    for (const QMetaObject::Connection& connection : m_transformConnections)
        QObject::disconnect(connection);
    m_transformConnections.clear();
    if (!m_inputs.magnificationCoordinator || !m_magnification) return;
    const MagnificationTransforms* transforms = &m_magnification->transforms();
    const auto apply = [this] { applyMagnification(); };
    m_transformConnections = {
        QObject::connect(transforms, &MagnificationTransforms::renderScaleChanged, transforms, apply),
        QObject::connect(transforms, &MagnificationTransforms::renderNudgeChanged, transforms, apply)};
}

void DockSeparator::applyMagnification() {
    if (!m_magnification || !m_inputs.magnificationCoordinator) {
        setTransform(QTransform());
        return;
    }
    const MagnificationTransforms& transforms = m_magnification->transforms();
    // With magnifies off the bar keeps its size but still takes the nudge, so it moves with its
    // neighbours.
    const double scale = m_inputs.magnifies ? transforms.renderScale() : 1;
    const double nudge = transforms.renderNudge();
    const QPointF anchor = dockEdgeAnchor(bounds(), m_inputs.position);
    const QPointF along = isVertical(m_inputs.position) ? QPointF(0, nudge) : QPointF(nudge, 0);
    // Qt applies the left factor first: the anchor goes to the origin, the scale is applied, then
    // the anchor goes back with the nudge added. With scale 1.5 and nudge 6 on a horizontal dock,
    // a point 10 right of the anchor lands 21 right of it.
    setTransform(QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform::fromScale(scale, scale) *
                 QTransform::fromTranslate(anchor.x() + along.x(), anchor.y() + along.y()));
}

QSizeF DockSeparator::barSize(DockPosition position, double iconSize) {
    const double thickness = std::max(2.0, iconSize / 24);
    const double length = 0.6 * iconSize;
    return isVertical(position) ? QSizeF(length, thickness) : QSizeF(thickness, length);
}

double DockSeparator::padding(double iconSize) {
    return std::max(4.0, iconSize / 12);
}

// Only the side along the dock gets padding. At icon size 48 on a horizontal dock the bar is 2 ×
// 28.8 and the cell 10 × 28.8; on a vertical dock the sides swap.
QSizeF DockSeparator::cellSize(DockPosition position, double iconSize) {
    const QSizeF bar = barSize(position, iconSize);
    const double pad = 2 * padding(iconSize);
    return isVertical(position) ? QSizeF(bar.width(), bar.height() + pad) : QSizeF(bar.width() + pad, bar.height());
}

void DockSeparator::paint(QPainter& painter) const {
    const QSizeF bar = barSize(m_inputs.position, m_inputs.iconSize);
    const QRectF area(bounds().center() - QPointF(bar.width() / 2, bar.height() / 2), bar);
    // Half the short side gives fully round ends, such as a radius of 1 for a bar 2 thick.
    const double radius = std::min(bar.width(), bar.height()) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    // Read at each paint, so a changed palette shows with the next repaint. The alpha set below
    // replaces the colour's own.
    QColor fill = QPalette().color(QPalette::PlaceholderText);
    fill.setAlphaF(0.3);
    painter.fillPath(shape, fill);
    painter.restore();
}

} // namespace quayline
