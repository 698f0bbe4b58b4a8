#pragma once

#include "dock/bar/DockNode.h"

namespace quayline {

// One of the three sections of a dock bar's icon row: the fixed leading section, the middle row that takes
// the rest of the row, the fixed trailing section. It places its cells one after another along the dock
// with the spacing between them and centres each across; every cell comes with its own size.
class DockBarSection final : public DockNode {
public:
    enum class Role { leading, middle, trailing };

    DockBarSection(Role role, QString identifier);

    Role role() const { return m_role; }
    // The dock's axis, the gap between cells and, for the middle row, the padding at both ends.
    void configure(bool horizontal, double spacing, double endPadding, double crossExtent);
    // The length the cells take along the dock, end paddings included.
    double contentLength() const;
    // Places the cells from the section's leading edge, shifted by `offset` along the dock (a centred taskbar
    // row or a scrolled row), and takes the given length (the content length when negative).
    void layOutCells(double length = -1, double offset = 0);
    // The cells' union in the section's coordinates.
    QRectF contentFrame() const;
    bool isEmpty() const { return children().empty(); }
    bool paintChangesPainter() const override { return false; } // draws nothing of its own
    bool drawsNothingOfItsOwn() const override { return true; }

private:
    Role m_role;
    bool m_horizontal = true;
    double m_spacing = 0;
    double m_endPadding = 0;
    double m_crossExtent = 0;
};

} // namespace quayline
