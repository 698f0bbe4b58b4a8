/*
 * Routes Qt drags over the bar to the widget stack tile under the pointer. Enter, move and drop
 * share one routine, which tells the previous tile the drag has left, then lets the current one
 * handle the data. The hovered tile is remembered by identifier between events, until a leave or
 * drop clears it. An event filter on the view also sees moves and drops, so the old tile is still
 * told when another filter consumes the event before the handlers.
 */
#include "dock/bar/DockView.h"

#include "dock/bar/DockNodePointerRouter.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/cells/WidgetStackView.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace quayline {

namespace {

WidgetStackView* findDropTile(DockNode& node, const QPointF& inWindow) {
    // A stack ends the descent whether it matches or not; a miss returns null and the search goes
    // on with its siblings.
    if (auto* stack = dynamic_cast<WidgetStackView*>(&node))
        return stack->hostsDropTarget() && stack->windowFrame(stack->inputs().environment).contains(inWindow) ? stack
                                                                                                              : nullptr;
    for (const auto& child : node.children())
        if (WidgetStackView* found = findDropTile(*child, inWindow)) return found;
    return nullptr;
}

} // namespace

WidgetStackView* DockView::dropTileAt(const QPointF& point) const {
    if (!m_content) return nullptr;
    return findDropTile(*m_content, point + QPointF(mapTo(window(), QPoint(0, 0))));
}

void DockView::routeTileDrag(QDropEvent& event, bool isDrop) {
    const QMimeData* data = event.mimeData();
    WidgetStackView* tile = data ? dropTileAt(event.position()) : nullptr;
    if (m_dragTile && (!tile || tile->identifier() != *m_dragTile)) leaveDragTile();
    if (!tile) {
        // Held on to, so that the drag's moves keep coming as it goes on to a tile.
        if (event.type() == QEvent::DragEnter) {
            event.setDropAction(Qt::IgnoreAction);
            event.accept();
        } else {
            event.ignore();
        }
        return;
    }
    if (isDrop) {
        // Cleared before the drop is delivered, so the receiving tile gets dropped without a
        // dragLeft.
        m_dragTile.reset();
        if (tile->dropped(*data))
            event.acceptProposedAction();
        else
            event.ignore();
        return;
    }
    m_dragTile = tile->identifier();
    const std::optional<Qt::DropAction> action = tile->dragMoved(*data);
    // No action from the tile means it has no preference, and the source's proposed action stands.
    if (!action) {
        event.acceptProposedAction();
        return;
    }
    event.setDropAction(*action);
    event.accept();
}

void DockView::dragEnterEvent(QDragEnterEvent* event) {
    routeTileDrag(*event, false);
}

void DockView::dragMoveEvent(QDragMoveEvent* event) {
    routeTileDrag(*event, false);
}

void DockView::dragLeaveEvent(QDragLeaveEvent* event) {
    leaveDragTile();
    event->accept();
}

void DockView::leaveDragTile() {
    if (!m_dragTile) return;
    // Looked up afresh by identifier, as the tile may be gone since the last move; a failed lookup
    // casts to null and only the identifier is cleared.
    if (auto* left = dynamic_cast<WidgetStackView*>(m_content->findChild(*m_dragTile))) left->dragLeft();
    m_dragTile.reset();
}

void DockView::watchTileDragsFirst() {
    // The filter installed last runs first.
    removeEventFilter(this);
    installEventFilter(this);
}

bool DockView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_leaveWatchedWindow && event->type() == QEvent::Leave && m_router) {
        m_pointerBeyondBar = false;
        m_router->leave();
    }
    // Only leaves the old tile; the event then passes on, and entering a new one is left to
    // routeTileDrag.
    if (watched == this && m_dragTile && (event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        WidgetStackView* tile = dropTileAt(static_cast<QDropEvent*>(event)->position());
        if (!tile || tile->identifier() != *m_dragTile) leaveDragTile();
    }
    return QWidget::eventFilter(watched, event);
}

void DockView::dropEvent(QDropEvent* event) {
    routeTileDrag(*event, true);
}

} // namespace quayline
