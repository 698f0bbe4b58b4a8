/*
 * Lays out a section's visible children one after another along the dock. configure() only stores
 * the geometry, so layOutCells() must follow it before frames change. Lengths and positions come
 * from the sizes the cells already have, so cells are sized first. Hidden cells take neither room
 * nor spacing.
 */
#include "dock/bar/DockBarSection.h"

#include <algorithm>

namespace quayline {

DockBarSection::DockBarSection(Role role, QString identifier)
    : DockNode(std::move(identifier))
    , m_role(role) {}

void DockBarSection::configure(bool horizontal, double spacing, double endPadding, double crossExtent) {
    m_horizontal = horizontal;
    m_spacing = std::max(0.0, spacing);
    m_endPadding = std::max(0.0, endPadding);
    m_crossExtent = std::max(0.0, crossExtent);
}

double DockBarSection::contentLength() const {
    double length = 2 * m_endPadding;
    int shown = 0;
    for (const auto& child : children()) {
        if (child->isHidden()) continue;
        const QSizeF size = child->frame().size();
        length += m_horizontal ? size.width() : size.height();
        ++shown;
    }
    // There is one gap fewer than cells: three cells of 40 with spacing 6 and end padding 4 give 8
    // + 120 + 12 = 140. With none shown only the paddings remain.
    return length + m_spacing * std::max(shown - 1, 0);
}

void DockBarSection::layOutCells(double length, double offset) {
    if (length < 0) length = contentLength();
    double along = m_endPadding + offset;
    for (const auto& child : children()) {
        if (child->isHidden()) continue;
        const QSizeF size = child->frame().size();
        if (m_horizontal) {
            // A cell larger than the cross extent gets a negative position and sticks out equally
            // on both sides.
            child->setFrame(QRectF(QPointF(along, (m_crossExtent - size.height()) / 2), size));
            along += size.width() + m_spacing;
        } else {
            child->setFrame(QRectF(QPointF((m_crossExtent - size.width()) / 2, along), size));
            along += size.height() + m_spacing;
        }
    }
    // Only the size is set here; the section's own position stays as it was.
    const QPointF origin = frame().topLeft();
    setFrame(m_horizontal ? QRectF(origin, QSizeF(length, m_crossExtent))
                          : QRectF(origin, QSizeF(m_crossExtent, length)));
}

// Null when no cell is visible.
QRectF DockBarSection::contentFrame() const {
    QRectF united;
    for (const auto& child : children())
        if (!child->isHidden()) united = united.isNull() ? child->frame() : united.united(child->frame());
    return united;
}

} // namespace quayline
