/*
 * Tells a click from a drag by remembering where the press began and whether a move has since gone
 * far enough. cellPointerEvent handles hover and secondary presses itself and passes the left
 * button's gesture to pointerEvent, which also feeds the drag source that sync maintains.
 */
#include "dock/icon/ClickOrDragGesture.h"

#include <QApplication>
#include <QLineF>

namespace quayline {

void ClickOrDragGesture::sync(std::unique_ptr<DraggableURL>& drag, const std::optional<QUrl>& url,
                              const std::function<void()>& onDragStarted, const DraggableURL::DragStarter& start,
                              const QRectF& bounds) {
    if (!url) {
        drag.reset();
        return;
    }
    // onDragStarted and start are used only when the source is made; an existing one just gets the
    // new URL.
    if (!drag)
        drag = std::make_unique<DraggableURL>(*url, onDragStarted, start);
    else
        drag->setURL(*url);
    drag->setBounds(bounds);
}

bool ClickOrDragGesture::pointerEvent(const DockPointerEvent& event, DraggableURL* drag, bool inside,
                                      const std::function<void()>& onClick) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::press:
        m_pressed = event.button == Qt::LeftButton;
        m_dragged = false;
        m_pressedAt = event.position;
        if (m_pressed && drag) drag->pointerEvent(event);
        return m_pressed;
    case Kind::move:
        // Once set, the flag holds until the next press, so moving back to the start makes no
        // click. With a start distance of 10, a move by (6, 8) has length 10 and counts. Without a
        // drag source, a release inside clicks however far the pointer went.
        if (m_pressed && drag && !m_dragged &&
            QLineF(m_pressedAt, event.position).length() >= QApplication::startDragDistance())
            m_dragged = true;
        if (drag) drag->pointerEvent(event);
        return m_pressed;
    case Kind::release: {
        if (drag) drag->pointerEvent(event);
        const bool click = m_pressed && !m_dragged && event.button == Qt::LeftButton && inside;
        // Cleared before onClick runs, so the callback meets a finished gesture.
        m_pressed = false;
        if (click && onClick) onClick();
        return true;
    }
    default:
        return false;
    }
}

bool ClickOrDragGesture::cellPointerEvent(const DockPointerEvent& event, DraggableURL* drag, bool inside, bool hovered,
                                          const std::function<void(bool)>& onHoverChanged,
                                          const std::function<void()>& onSecondaryPress,
                                          const std::function<void()>& onClick) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::enter:
    case Kind::leave: {
        const bool now = event.kind == Kind::enter;
        if (now != hovered && onHoverChanged) onHoverChanged(now);
        return true;
    }
    case Kind::press:
        // Returns before the gesture state is touched, so a left press in progress carries on.
        if (event.button == Qt::RightButton) {
            if (onSecondaryPress) onSecondaryPress();
            return true;
        }
        [[fallthrough]];
    case Kind::move:
    case Kind::release:
        return pointerEvent(event, drag, inside, onClick);
    default:
        return false;
    }
}

} // namespace quayline
