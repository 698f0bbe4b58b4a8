/*
 * Computes where a bar's icon row and optional shelf go for each screen edge. sizeThatFits() and
 * place() work on sizes and a sizing callback alone; arrange() feeds them from a host's children
 * and writes the frames back. At top and left the shelf and chin push the row away from the
 * origin, while at bottom and right the row stays there and the shelf is pushed.
 */
#include "dock/bar/DockContentLayout.h"

#include "dock/bar/DockNode.h"

namespace quayline {

std::optional<QSizeF> DockContentLayout::shelfSize(const QSizeF& rowSize, const ShelfSizing& shelf) const {
    if (!shelf) return std::nullopt;
    // Only the side along the dock is proposed, which leaves the extent across it to the shelf.
    return isHorizontal(position) ? shelf(rowSize.width(), std::nullopt) : shelf(std::nullopt, rowSize.height());
}

QSizeF DockContentLayout::sizeThatFits(const QSizeF& rowSize, const ShelfSizing& shelf) const {
    const std::optional<QSizeF> s2 = shelfSize(rowSize, shelf);
    // The chin counts even without a shelf: a 600 × 70 row with chin 10 needs 600 × 80, and 600 ×
    // 280 with a shelf 200 high.
    if (isHorizontal(position)) return {rowSize.width(), rowSize.height() + chin + (s2 ? s2->height() : 0)};
    return {rowSize.width() + chin + (s2 ? s2->width() : 0), rowSize.height()};
}

DockContentLayout::Placement DockContentLayout::place(const QRectF& bounds, const QSizeF& rowSize,
                                                      const ShelfSizing& shelf) const {
    const std::optional<QSizeF> s2 = shelfSize(rowSize, shelf);
    const double x0 = bounds.x();
    const double y0 = bounds.y();
    Placement placement;
    // This asks the shelf callback a second time, so it must give the same answer for the same
    // proposal.
    placement.size = sizeThatFits(rowSize, shelf);
    QPointF row(x0, y0);
    std::optional<QPointF> shelfOrigin;
    const double shelfWidth = s2 ? s2->width() : 0;
    const double shelfHeight = s2 ? s2->height() : 0;
    switch (position) {
    case DockPosition::bottom:
        if (s2) shelfOrigin = QPointF(x0, y0 + rowSize.height() + chin);
        break;
    case DockPosition::top:
        row = QPointF(x0, y0 + shelfHeight + chin);
        if (s2) shelfOrigin = QPointF(x0, y0);
        break;
    case DockPosition::left:
        row = QPointF(x0 + shelfWidth + chin, y0);
        if (s2) shelfOrigin = QPointF(x0, y0);
        break;
    case DockPosition::right:
        if (s2) shelfOrigin = QPointF(x0 + rowSize.width() + chin, y0);
        break;
    }
    placement.row = QRectF(row, rowSize);
    if (shelfOrigin) {
        // Along the dock the shelf takes the row's length whatever the callback answered; only its
        // extent across the dock is used.
        const QSizeF size =
            isHorizontal(position) ? QSizeF(rowSize.width(), shelfHeight) : QSizeF(shelfWidth, rowSize.height());
        placement.shelf = QRectF(*shelfOrigin, size);
    }
    return placement;
}

void DockContentLayout::arrange(DockNode& host) const {
    const auto& children = host.children();
    const QSizeF rowSize = children.empty() ? QSizeF(0, 0) : children[0]->frame().size();
    ShelfSizing shelf;
    if (children.size() > 1) {
        const QSizeF measured = children[1]->frame().size();
        // The proposal is ignored, as the shelf's current frame is the answer.
        shelf = [measured](std::optional<double>, std::optional<double>) { return measured; };
    }
    const Placement placement = place(QRectF(QPointF(0, 0), QSizeF(0, 0)), rowSize, shelf);
    if (!children.empty()) children[0]->setFrame(placement.row);
    // A shelf frame exists only when the callback was set, that is with a second child, so the
    // index is valid.
    if (placement.shelf) children[1]->setFrame(*placement.shelf);
    host.setFrame(QRectF(host.frame().topLeft(), placement.size));
}

} // namespace quayline
