#pragma once

#include "settings/store/DockPosition.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace quayline {

class DockNode;

// Stacks a bar's icon row and, towards the screen edge, its shelf across the dock axis, with the chin (the
// reflective-shelf gap) between the row and the screen edge.
struct DockContentLayout {
    DockPosition position = DockPosition::bottom;
    double chin = 0;

    // The shelf's size for a proposal; an absent side is unspecified.
    using ShelfSizing = std::function<QSizeF(std::optional<double> width, std::optional<double> height)>;

    struct Placement {
        QSizeF size;
        QRectF row;
        std::optional<QRectF> shelf;
    };

    QSizeF sizeThatFits(const QSizeF& rowSize, const ShelfSizing& shelf = {}) const;
    // Frames in the bounds' coordinates (y grows downwards).
    Placement place(const QRectF& bounds, const QSizeF& rowSize, const ShelfSizing& shelf = {}) const;

    // Places the host's first child (the row) and second child (the shelf, optional) at the sizes their
    // frames already have and sizes the host to fit; further children are left alone.
    void arrange(DockNode& host) const;

private:
    std::optional<QSizeF> shelfSize(const QSizeF& rowSize, const ShelfSizing& shelf) const;
};

} // namespace quayline
