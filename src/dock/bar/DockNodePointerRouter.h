#pragma once

#include "kit/DockPointerEvent.h"

class QEvent;
class QMouseEvent;
class QWheelEvent;

namespace quayline {

class DockNode;

// Hands a host widget's pointer input to the nodes of its tree: the node under the pointer gets enter,
// move and leave; the node that takes a press holds the pointer until the last button is released.
class DockNodePointerRouter {
public:
    // The router sets the root's removal hook, so that it never holds a node that has gone.
    explicit DockNodePointerRouter(DockNode& root);
    ~DockNodePointerRouter();

    DockNodePointerRouter(const DockNodePointerRouter&) = delete;
    DockNodePointerRouter& operator=(const DockNodePointerRouter&) = delete;

    // Answer whether a node took the event. Positions are in the root's coordinates.
    bool mousePress(const QMouseEvent& event);
    bool mouseRelease(const QMouseEvent& event);
    bool mouseMove(const QMouseEvent& event);
    bool mouseDoubleClick(const QMouseEvent& event);
    bool wheel(const QWheelEvent& event);
    void leave(); // the pointer left the host widget

    // The same, from plain values: tests and synthetic drags use these.
    bool press(const QPointF& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool release(const QPointF& position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool move(const QPointF& position, Qt::MouseButtons buttons = Qt::NoButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    DockNode* hoveredNode() const { return m_hovered; }
    DockNode* capturingNode() const { return m_capture; }

    // Looks at the pointer again where it last was, e.g. after the layout moved nodes under a still pointer.
    void refreshHover();

private:
    bool deliver(DockNode* node, DockPointerEvent event, const QPointF& rootPosition);
    void updateHover(const QPointF& rootPosition, const DockPointerEvent& source);
    void forget(DockNode* removed);

    DockNode& m_root;
    DockNode* m_hovered = nullptr;
    DockNode* m_capture = nullptr;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QPointF m_lastPosition;
    QPointF m_lastGlobalPosition;
    bool m_pointerInside = false;
};

} // namespace quayline
