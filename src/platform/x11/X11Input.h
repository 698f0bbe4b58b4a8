#pragma once

#include "platform/Input.h"

#include "platform/Displays.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform::x11 {

class X11Connection;

// The core pointer of the X server, through the backend's own connection; keys through XTest. Global drags
// through XInput 2 raw button events on the root (motion only while the left button is held), and global button
// presses through the same events.
class X11Input final : public Input {
    Q_OBJECT
public:
    X11Input(std::shared_ptr<X11Connection> connection, const Displays& displays);

    std::optional<QPointF> pointerPosition() const override;
    bool isAnyMouseButtonPressed() const override;
    bool isPrimaryMouseButtonPressed() const override;
    bool warpPointer(QPointF point) override;
    bool postKey(pid_t pid, QKeyCombination key) override;
    ~X11Input() override;

    // How many times the pointer was asked of the X server (each is a round trip).
    int pointerQueryCount() const { return m_pointerQueries.load(); }

protected:
    void setDragMonitoring(bool on) override;
    void setMouseDownMonitoring(bool on) override;

private:
    // Subscribes while either kind of monitor lives and selects what they need.
    void updatePointerMonitoring();
    void selectRawPointerEvents(uint32_t mask);
    void onGenericEvent(const void* event);

    std::shared_ptr<X11Connection> m_connection;
    const Displays& m_displays;
    uint8_t m_inputOpcode = 0; // XInput 2.1 or later; 0 until looked up, or when missing
    int m_genericToken = 0;
    bool m_leftHeld = false;
    mutable std::atomic<int> m_pointerQueries{0};
};

} // namespace platform::x11
