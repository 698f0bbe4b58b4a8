#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>

#include <functional>
#include <optional>

namespace quayline {

// Tells a view whether it is visible inside the dock's scrolling row: at least `threshold` of its length
// along the dock lies inside the row's visible bounds. Each change is reported once; the first value always.
class DockScrollVisibilityModifier {
public:
    DockScrollVisibilityModifier(DockPosition position, double threshold, std::function<void(bool)> action);

    // `frame` in the scroll view's coordinates; `visibleBounds` none outside any scroll view.
    static bool isVisible(DockPosition position, double threshold, const QRectF& frame,
                          const std::optional<QRectF>& visibleBounds);

    // Recomputes from the view's geometry and reports a change.
    void geometryChanged(const QRectF& frame, const std::optional<QRectF>& visibleBounds);
    // Reports a visibility worked out elsewhere, when it differs from the last one.
    void report(bool visible);

    const std::optional<bool>& lastVisible() const { return m_lastVisible; }
    void setPosition(DockPosition position) { m_position = position; }

private:
    DockPosition m_position;
    double m_threshold;
    std::function<void(bool)> m_action;
    std::optional<bool> m_lastVisible;
};

// A node that wants to know its visibility in the scrolling row around it; the row tells it after every
// scroll and layout.
class DockScrollVisibilityTarget {
public:
    virtual ~DockScrollVisibilityTarget() = default;
    virtual DockScrollVisibilityModifier& dockScrollVisibility() = 0;
};

} // namespace quayline
