#pragma once

#include "dock/bar/DockNode.h"
#include "settings/store/DockPosition.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace quayline {

// A stack that runs along the dock: vertical on a left or right dock, horizontal otherwise, its children
// centred across it and `spacing` apart.
class PositionAwareStack : public DockNode {
public:
    explicit PositionAwareStack(QString identifier = {}, DockPosition position = DockPosition::bottom,
                                double spacing = 0);

    DockPosition position() const { return m_position; }
    void setPosition(DockPosition position);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

    // Places the visible children from their current sizes and sizes the stack to hold them (its origin stays).
    void layoutChildren();

    // The frames of children of these sizes, and through `extent` the stack's own size.
    static std::vector<QRectF> layout(DockPosition position, double spacing, const std::vector<QSizeF>& sizes,
                                      QSizeF* extent = nullptr);

private:
    DockPosition m_position;
    double m_spacing;
};

} // namespace quayline
