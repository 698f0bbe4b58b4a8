#pragma once

#include "platform/Input.h"

namespace platform::sim {

// A scripted pointer: tests place it, hold its buttons and read back every warp.
class SimInput final : public Input {
    Q_OBJECT
public:
    std::optional<QPointF> pointerPosition() const override { return m_position; }
    bool isAnyMouseButtonPressed() const override { return m_buttonsPressed; }
    bool warpPointer(QPointF point) override {
        m_position = point;
        ++m_warpCount;
        return true;
    }

    void setPointerPosition(QPointF point) { m_position = point; }
    void setButtonsPressed(bool pressed) { m_buttonsPressed = pressed; }
    int warpCount() const { return m_warpCount; }

private:
    std::optional<QPointF> m_position;
    bool m_buttonsPressed = false;
    int m_warpCount = 0;
};

} // namespace platform::sim
