#pragma once

#include <QPointF>
#include <Qt>

namespace quayline {

// Pointer input as a dock node sees it: the position is in the receiving node's own coordinates.
struct DockPointerEvent {
    enum class Kind { press, release, move, enter, leave, doubleClick, wheel };

    Kind kind = Kind::move;
    QPointF position;
    QPointF globalPosition;
    Qt::MouseButton button = Qt::NoButton;   // the button that changed (press, release, double click)
    Qt::MouseButtons buttons = Qt::NoButton; // the buttons held after the change
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QPointF wheelDelta; // pixels (or eighths of a degree where a device gives no pixels), wheel only
};

} // namespace quayline
