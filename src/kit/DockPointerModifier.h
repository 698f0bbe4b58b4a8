#pragma once

#include "kit/DockPointerEvent.h"

#include <QRectF>

namespace quayline {

// A piece of pointer behaviour that a dock node attaches and feeds from its own pointerEvent. Pieces run side by
// side: the node hands every event to each of them and takes the event when any of them does.
class DockPointerModifier {
public:
    virtual ~DockPointerModifier() = default;

    // The position is in the owning node's coordinates. True when the piece took the event.
    virtual bool pointerEvent(const DockPointerEvent& event) = 0;
    // The node lost the pointer without a release (it went away, or the press was taken elsewhere).
    virtual void cancelGesture() {}

    // The owner's bounds, for pieces that only act inside them; a null rectangle means everywhere.
    const QRectF& bounds() const { return m_bounds; }
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }

protected:
    bool isInside(const QPointF& point) const { return m_bounds.isNull() || m_bounds.contains(point); }

private:
    QRectF m_bounds;
};

} // namespace quayline
