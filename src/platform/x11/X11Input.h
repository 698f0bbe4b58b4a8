#pragma once

#include "platform/Input.h"

#include <memory>

namespace platform::x11 {

class X11Connection;

// The core pointer of the X server, through the backend's own connection.
class X11Input final : public Input {
    Q_OBJECT
public:
    explicit X11Input(std::shared_ptr<X11Connection> connection);

    std::optional<QPointF> pointerPosition() const override;
    bool isAnyMouseButtonPressed() const override;
    bool warpPointer(QPointF point) override;

private:
    std::shared_ptr<X11Connection> m_connection;
};

} // namespace platform::x11
