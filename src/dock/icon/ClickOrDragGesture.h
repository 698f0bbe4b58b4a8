#pragma once

#include "dock/icon/DraggableURL.h"
#include "kit/DockPointerEvent.h"

#include <QPointF>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// The left-button gesture of a cell that is clicked and may be dragged out: press, moves and release go to its
// DraggableURL when it has one, and a release over the cell without a move past the start distance is a click.
class ClickOrDragGesture {
public:
    // Keeps a cell's drag source in step with its URL (none: the cell drags nothing) and its bounds.
    static void sync(std::unique_ptr<DraggableURL>& drag, const std::optional<QUrl>& url,
                     const std::function<void()>& onDragStarted, const DraggableURL::DragStarter& start,
                     const QRectF& bounds);

    // A press, move or release: whether the cell takes it. `inside`: the event is over the cell.
    bool pointerEvent(const DockPointerEvent& event, DraggableURL* drag, bool inside,
                      const std::function<void()>& onClick);
    // All that a clickable row or cell of a panel takes from the pointer: entering and leaving, when they change
    // `hovered`, go to `onHoverChanged`; a secondary press to `onSecondaryPress`; the left button's gesture as
    // above. Whether the cell takes the event.
    bool cellPointerEvent(const DockPointerEvent& event, DraggableURL* drag, bool inside, bool hovered,
                          const std::function<void(bool)>& onHoverChanged,
                          const std::function<void()>& onSecondaryPress, const std::function<void()>& onClick);

private:
    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_pressedAt;
};

} // namespace quayline
