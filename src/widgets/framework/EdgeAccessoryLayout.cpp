/*
 * Computes one size hint and two rectangles for a primary item and an optional accessory beside
 * one of its edges. The arithmetic sits in the static size() and place(), which work on plain
 * numbers. sizeHint() and setGeometry() feed them the items' own hints, so item order in m_items
 * decides the roles. The computed size is cached until invalidate() drops it, which the setters
 * and each change to the item list bring about.
 */
#include "widgets/framework/EdgeAccessoryLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

bool alongTopOrBottom(EdgeAccessoryLayout::Edge edge) {
    return edge == EdgeAccessoryLayout::Edge::top || edge == EdgeAccessoryLayout::Edge::bottom;
}

// The strip is as thick as the gap or the accessory's extent across the edge, whichever is larger:
// a gap of 8 and an accessory 6 high at the top give 8, a gap of 4 gives 6. Without an accessory
// the gap alone remains.
double stripThickness(EdgeAccessoryLayout::Edge edge, double gap, const std::optional<QSizeF>& accessory) {
    const double extent = !accessory ? 0 : alongTopOrBottom(edge) ? accessory->height() : accessory->width();
    return std::max(gap, extent);
}

} // namespace

EdgeAccessoryLayout::EdgeAccessoryLayout(Edge edge, double gap, bool reservesAccessorySpace, QWidget* parent)
    : QLayout(parent)
    , m_edge(edge)
    , m_gap(gap)
    , m_reserves(reservesAccessorySpace) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items until takeAt() hands one out. Deleting an item does not delete the
// widget it wraps, which belongs to its parent.
EdgeAccessoryLayout::~EdgeAccessoryLayout() {
    for (QLayoutItem* item : m_items)
        delete item;
}

QSizeF EdgeAccessoryLayout::size(Edge edge, double gap, bool reserves, const QSizeF& primary,
                                 const std::optional<QSizeF>& accessory) {
    // A floating accessory adds nothing to the size, and without an accessory not even the gap is
    // added.
    if (!reserves || !accessory) return primary;
    const double strip = stripThickness(edge, gap, accessory);
    // A 40 by 40 primary with a 10 by 6 accessory below it and a gap of 8 gives 40 by 48. Along
    // the edge the wider of the two counts, across it the strip is added.
    if (alongTopOrBottom(edge)) return {std::max(primary.width(), accessory->width()), primary.height() + strip};
    return {primary.width() + strip, std::max(primary.height(), accessory->height())};
}

EdgeAccessoryLayout::Placement EdgeAccessoryLayout::place(Edge edge, double gap, bool reserves, const QRectF& bounds,
                                                          const std::optional<QSizeF>& accessory) {
    Placement placement;
    // Unlike size(), this takes the gap off the bounds even when there is no accessory, as long as
    // space is reserved.
    const double strip = reserves ? stripThickness(edge, gap, accessory) : 0;
    QRectF primary = bounds;
    switch (edge) {
    case Edge::top:
        // setTop() and setLeft() keep the opposite side where it is and so shrink the rectangle,
        // while setHeight() and setWidth() keep the top left corner. Each case therefore cuts the
        // strip off its own edge.
        primary.setTop(bounds.top() + strip);
        break;
    case Edge::bottom:
        primary.setHeight(bounds.height() - strip);
        break;
    case Edge::leading:
        primary.setLeft(bounds.left() + strip);
        break;
    case Edge::trailing:
        primary.setWidth(bounds.width() - strip);
        break;
    }
    // Bounds thinner than the strip leave no room, never a negative one.
    primary.setWidth(std::max(0.0, primary.width()));
    primary.setHeight(std::max(0.0, primary.height()));
    placement.primary = primary;
    if (!accessory) return placement;
    // The offset runs from the primary's edge to the accessory's centre, not to its near side.
    // With bounds of 40 by 48, a reserved strip of 8 at the bottom and a 10 by 6 accessory, the
    // primary ends at 40, the centre is (20, 44) and the accessory starts at (15, 41).
    const double offset = reserves ? strip / 2 : gap / 2;
    QPointF centre;
    switch (edge) {
    case Edge::leading:
        centre = {primary.left() - offset, primary.center().y()};
        break;
    case Edge::trailing:
        centre = {primary.right() + offset, primary.center().y()};
        break;
    case Edge::top:
        centre = {primary.center().x(), primary.top() - offset};
        break;
    case Edge::bottom:
        centre = {primary.center().x(), primary.bottom() + offset};
        break;
    }
    placement.accessory = QRectF(centre.x() - accessory->width() / 2, centre.y() - accessory->height() / 2,
                                 accessory->width(), accessory->height());
    return placement;
}

void EdgeAccessoryLayout::setGap(double gap) {
    if (m_gap == gap) return;
    m_gap = gap;
    invalidate();
}

void EdgeAccessoryLayout::setReservesAccessorySpace(bool reserves) {
    if (m_reserves == reserves) return;
    m_reserves = reserves;
    invalidate();
}

void EdgeAccessoryLayout::addItem(QLayoutItem* item) {
    m_items.push_back(item);
    invalidate();
}

// Qt walks a layout by raising the index until it gets null, so an index past the end must return
// null.
QLayoutItem* EdgeAccessoryLayout::itemAt(int index) const {
    return index >= 0 && index < int(m_items.size()) ? m_items[std::size_t(index)] : nullptr;
}

// Ownership passes to the caller. Later items move up, so taking the first one turns the accessory
// into the primary.
QLayoutItem* EdgeAccessoryLayout::takeAt(int index) {
    if (index < 0 || index >= int(m_items.size())) return nullptr;
    QLayoutItem* item = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

int EdgeAccessoryLayout::count() const {
    return int(m_items.size());
}

std::optional<QSizeF> EdgeAccessoryLayout::accessorySize() const {
    if (m_items.size() < 2) return std::nullopt;
    return QSizeF(m_items[1]->sizeHint());
}

QSize EdgeAccessoryLayout::sizeHint() const {
    if (m_items.empty()) return {0, 0};
    if (m_cachedSize) return *m_cachedSize;
    // Counts only real measurements; the cached answer above returns before it.
    ++m_measurements;
    const QSizeF measured = size(m_edge, m_gap, m_reserves, QSizeF(m_items.front()->sizeHint()),
                                 m_reserves ? accessorySize() : std::nullopt);
    // Rounded up so that a fractional gap never cuts into the primary: a height of 44.5 becomes
    // 45.
    m_cachedSize = QSize(int(std::ceil(measured.width())), int(std::ceil(measured.height())));
    return *m_cachedSize;
}

QSize EdgeAccessoryLayout::minimumSize() const {
    return sizeHint();
}

void EdgeAccessoryLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (m_items.empty()) return;
    // The accessory is measured here even when it floats, since it still needs a place although
    // sizeHint() leaves it out.
    const Placement placement = place(m_edge, m_gap, m_reserves, QRectF(rect), accessorySize());
    m_items.front()->setGeometry(placement.primary.toRect());
    if (m_items.size() < 2) return;
    // A widget item would keep the accessory inside the layout's rectangle, but a floating one lies outside it.
    if (QWidget* accessory = m_items[1]->widget()) accessory->setGeometry(placement.accessory.toRect());
    else m_items[1]->setGeometry(placement.accessory.toRect());
}

// The cached size has to go before the base class requests a new layout pass, or that pass would
// get the old size.
void EdgeAccessoryLayout::invalidate() {
    m_cachedSize.reset();
    QLayout::invalidate();
}

} // namespace quayline
