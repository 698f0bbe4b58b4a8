/*
 * Keeps one slot's icon values and forwards them to the attached host as a single transform;
 * without a host, calls only update what is stored.
 */
#include "dock/magnification/MagnificationLayerProxy.h"

#include "dock/magnification/MagnificationLayerHostView.h"

namespace quayline {

// Stores both and sends nothing: the values held so far reach the new host with an apply().
void MagnificationLayerProxy::setHostView(MagnificationLayerHostView* host, DockPosition position) {
    m_hostView = host;
    dockPosition = position;
}

void MagnificationLayerProxy::apply(bool animated) {
    if (!m_hostView) return;
    m_hostView->applyTransform(
        MagnificationLayerHostView::Icon{scale, nudge, tilt, bounceOffset, bounceRotation, dockPosition}, animated);
}

void MagnificationLayerProxy::easeToRest() {
    scale = 1;
    nudge = tilt = bounceOffset = bounceRotation = 0;
    if (isNearest) setNearest(false);
    apply(true);
}

void MagnificationLayerProxy::setNearest(bool nearest) {
    isNearest = nearest;
    if (m_hostView) m_hostView->setZValue(nearest ? nearestZ : 0);
}

} // namespace quayline
