#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

namespace platform {

// The pointer: where it is, whether a button is held, and moving it. Points are global, origin at the
// top left of the primary display (window-server coordinates).
class Input : public QObject {
    Q_OBJECT
public:
    ~Input() override = default;

    virtual std::optional<QPointF> pointerPosition() const = 0;
    virtual bool isAnyMouseButtonPressed() const = 0;
    // False when the pointer could not be moved.
    virtual bool warpPointer(QPointF point) = 0;

protected:
    Input() = default;
};

} // namespace platform
