#pragma once

#include "kit/DockPointerEvent.h"

namespace quayline::test {

// A press or release of one button at a point of a node, as the bar's pointer router hands it over.
inline DockPointerEvent buttonEvent(DockPointerEvent::Kind kind, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = at;
    event.button = button;
    event.buttons = kind == DockPointerEvent::Kind::press ? Qt::MouseButtons(button) : Qt::NoButton;
    return event;
}

} // namespace quayline::test
