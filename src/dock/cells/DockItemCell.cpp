/*
 * Gives dock cells their shared handling of drags, clicks, frames and sizes. A reorder drag goes
 * to the cell's icon if it has one, and otherwise stays with the cell, which then takes pointer
 * events for it. showIcon sizes the cell from the icon's inputs, and a changed size reaches the
 * bar through the resize hook.
 */
#include "dock/cells/DockItemCell.h"

#include "dock/bar/DockSelectionState.h"
#include "dock/icon/DockIcon.h"
#include "model/DockItem.h"
#include "panelhost/DockFrameRegistry.h"

namespace quayline {

DockItemCell::DockItemCell(QString identifier)
    : DockNode(std::move(identifier)) {}

DockItemCell::~DockItemCell() = default;

void DockItemCell::attachReorderDrag(std::unique_ptr<PinnedReorderDragModifier> drag) {
    if (!drag || m_reorderDrag) return;
    // The plain pointer is taken first, because ownership moves to the icon or to
    // m_ownedReorderDrag below.
    m_reorderDrag = drag.get();
    if (DockIcon* view = icon()) {
        drag->setFeeder(view);
        view->addPointerModifier(std::move(drag));
    } else {
        m_ownedReorderDrag = std::move(drag);
    }
}

bool DockItemCell::selectionTakesClick(DockSelectionState* selection, Qt::KeyboardModifiers modifiers,
                                       const DockItem& item) {
    if (modifiers & Qt::MetaModifier) {
        if (selection) selection->toggleItem(item.id(), item);
        // The click ends here even when there is no selection to toggle.
        return true;
    }
    if (selection) selection->clearSelection();
    return false;
}

bool DockItemCell::acceptsPointer() const {
    // False for cells whose icon received the drag, since nothing is owned here.
    return m_ownedReorderDrag && m_ownedReorderDrag->inputs().sourceEnabled;
}

bool DockItemCell::pointerEvent(const DockPointerEvent& event) {
    return m_ownedReorderDrag && m_ownedReorderDrag->pointerEvent(event);
}

void DockItemCell::captureFrameAs(const QString& id, const DockIcon::Environment& environment) const {
    DockFrameRegistry* registry = environment.frameRegistry;
    if (!registry) return;
    registry->setFrame(id, windowFrame(environment));
}

QRectF DockItemCell::windowFrame(const DockIcon::Environment& environment) const {
    const QRectF placed = toRootTransform().mapRect(bounds());
    const auto& toWindow = environment.rootToWindow;
    // Both corners are mapped, so a mapping that scales changes the size as well as the position.
    return toWindow ? QRectF(toWindow(placed.topLeft()), toWindow(placed.bottomRight())) : placed;
}

void DockItemCell::resize(const QSizeF& size) {
    // An unchanged size skips the hook and spares the bar a new layout.
    if (size == frame().size()) return;
    setFrame(QRectF(frame().topLeft(), size));
    if (m_resizeHook) m_resizeHook(*this);
}

void DockItemCell::showIcon(DockIcon& icon, DockIcon::Inputs inputs, const DockIcon::Environment& environment) {
    // Measured before the inputs are moved into the icon.
    const QSizeF size = DockIcon::cellSize(inputs);
    icon.setEnvironment(environment);
    icon.setInputs(std::move(inputs));
    resize(size);
    // Follows resize so that the icon gets the new bounds.
    icon.setFrame(bounds());
}

} // namespace quayline
