#include "dock/bar/DockNodePointerRouter.h"

#include "dock/bar/DockNode.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace quayline {

namespace {

bool isAncestorOrSelf(const DockNode* ancestor, const DockNode* node) {
    for (; node; node = node->parent())
        if (node == ancestor) return true;
    return false;
}

} // namespace

DockNodePointerRouter::DockNodePointerRouter(DockNode& root)
    : m_root(root) {
    m_root.setRemovalHook([this](DockNode* removed) { forget(removed); });
}

DockNodePointerRouter::~DockNodePointerRouter() {
    m_root.setRemovalHook({});
}

void DockNodePointerRouter::forget(DockNode* removed) {
    // The removed subtree is still intact here, so a held node inside it is found through its parents.
    if (isAncestorOrSelf(removed, m_capture)) {
        m_capture = nullptr;
        m_buttons = Qt::NoButton;
    }
    if (isAncestorOrSelf(removed, m_hovered)) m_hovered = nullptr;
}

bool DockNodePointerRouter::deliver(DockNode* node, DockPointerEvent event, const QPointF& rootPosition) {
    if (!node) return false;
    event.position = node->mapFromRoot(rootPosition);
    return node->pointerEvent(event);
}

void DockNodePointerRouter::updateHover(const QPointF& rootPosition, const DockPointerEvent& source) {
    DockNode* under = m_pointerInside ? m_root.nodeAt(rootPosition) : nullptr;
    if (under == m_hovered) return;
    DockPointerEvent event = source;
    event.button = Qt::NoButton;
    if (DockNode* left = m_hovered) {
        m_hovered = nullptr;
        event.kind = DockPointerEvent::Kind::leave;
        deliver(left, event, rootPosition);
    }
    // A node may remove itself or others while it handles leave: look again.
    under = m_pointerInside ? m_root.nodeAt(rootPosition) : nullptr;
    m_hovered = under;
    if (under) {
        event.kind = DockPointerEvent::Kind::enter;
        deliver(under, event, rootPosition);
    }
}

bool DockNodePointerRouter::mousePress(const QMouseEvent& event) {
    m_lastGlobalPosition = event.globalPosition();
    return press(event.position(), event.button(), event.modifiers());
}

bool DockNodePointerRouter::mouseRelease(const QMouseEvent& event) {
    m_lastGlobalPosition = event.globalPosition();
    return release(event.position(), event.button(), event.modifiers());
}

bool DockNodePointerRouter::mouseMove(const QMouseEvent& event) {
    m_lastGlobalPosition = event.globalPosition();
    return move(event.position(), event.buttons(), event.modifiers());
}

bool DockNodePointerRouter::mouseDoubleClick(const QMouseEvent& event) {
    // Qt hands the second press of a quick pair over as a double click in place of the press: to the nodes it is
    // the press of a click of its own, held until its release like any other.
    return mousePress(event);
}

bool DockNodePointerRouter::wheel(const QWheelEvent& event) {
    DockPointerEvent pointer;
    pointer.globalPosition = event.globalPosition();
    pointer.buttons = event.buttons();
    pointer.modifiers = event.modifiers();
    // The turn belongs where it happened: a busy event loop merges queued moves, even across a wheel event between
    // them, so the hover may still name the node the pointer left. Hover follows the turn's position, as a press's.
    m_lastPosition = event.position();
    m_lastGlobalPosition = event.globalPosition();
    m_pointerInside = true;
    if (!m_capture) updateHover(event.position(), pointer);
    pointer.kind = DockPointerEvent::Kind::wheel;
    pointer.wheelDelta = event.pixelDelta().isNull() ? QPointF(event.angleDelta()) : QPointF(event.pixelDelta());
    // Wheel input climbs from the node under the pointer to the first one that takes it.
    for (DockNode* node = m_root.nodeAt(event.position()); node; node = node->parent())
        if (deliver(node, pointer, event.position())) return true;
    return false;
}

void DockNodePointerRouter::leave() {
    m_pointerInside = false;
    if (m_capture) return; // a held press keeps its node until the release
    DockPointerEvent event;
    event.globalPosition = m_lastGlobalPosition;
    updateHover(m_lastPosition, event);
}

bool DockNodePointerRouter::press(const QPointF& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    m_lastPosition = position;
    m_pointerInside = true;
    DockPointerEvent event;
    event.kind = DockPointerEvent::Kind::press;
    event.globalPosition = m_lastGlobalPosition;
    event.button = button;
    event.modifiers = modifiers;
    m_buttons |= button;
    event.buttons = m_buttons;
    if (m_capture) return deliver(m_capture, event, position);
    updateHover(position, event);
    // The press climbs to the first node that takes it; that node holds the pointer.
    for (DockNode* node = m_root.nodeAt(position); node; node = node->parent()) {
        if (!node->acceptsPointer()) continue;
        if (deliver(node, event, position)) {
            m_capture = node;
            return true;
        }
    }
    m_buttons &= ~button;
    return false;
}

bool DockNodePointerRouter::release(const QPointF& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    m_lastPosition = position;
    DockPointerEvent event;
    event.kind = DockPointerEvent::Kind::release;
    event.globalPosition = m_lastGlobalPosition;
    event.button = button;
    event.modifiers = modifiers;
    m_buttons &= ~button;
    event.buttons = m_buttons;
    DockNode* target = m_capture;
    if (m_buttons == Qt::NoButton) m_capture = nullptr;
    const bool taken = target ? deliver(target, event, position) : false;
    if (!m_capture) updateHover(position, event);
    return taken;
}

bool DockNodePointerRouter::move(const QPointF& position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    m_lastPosition = position;
    m_pointerInside = true;
    DockPointerEvent event;
    event.kind = DockPointerEvent::Kind::move;
    event.globalPosition = m_lastGlobalPosition;
    event.buttons = buttons;
    event.modifiers = modifiers;
    if (m_capture) return deliver(m_capture, event, position);
    updateHover(position, event);
    return deliver(m_hovered, event, position);
}

void DockNodePointerRouter::refreshHover() {
    if (m_capture) return;
    DockPointerEvent event;
    event.globalPosition = m_lastGlobalPosition;
    updateHover(m_lastPosition, event);
}

} // namespace quayline
