#pragma once

#include "platform/Displays.h"
#include "platform/Input.h"

#include <QList>

namespace platform::sim {

// A scripted pointer: tests place it, hold its buttons and read back every warp and posted key. Like the
// window server's pointer it is placed in device pixels (the displays' ratios) and read in logical ones.
class SimInput final : public Input {
    Q_OBJECT
public:
    explicit SimInput(const Displays& displays)
        : m_displays(displays) {}

    std::optional<QPointF> pointerPosition() const override {
        if (!m_position) return std::nullopt;
        return m_displays.devicePixels().toLogical(*m_position);
    }
    bool isAnyMouseButtonPressed() const override { return m_buttonsPressed || m_otherButtonsPressed; }
    bool isPrimaryMouseButtonPressed() const override { return m_buttonsPressed; }
    bool warpPointer(QPointF point) override {
        m_position = m_displays.devicePixels().toDevice(point);
        ++m_warpCount;
        return true;
    }

    bool postKey(pid_t pid, QKeyCombination key) override {
        if (!m_keysAccepted) return false;
        m_postedKeys.append({pid, key});
        return true;
    }

    struct PostedKey {
        pid_t pid = 0;
        QKeyCombination key;
        bool operator==(const PostedKey&) const = default;
    };
    const QList<PostedKey>& postedKeys() const { return m_postedKeys; }
    // When false, postKey refuses (the process does not own the focus).
    void setKeysAccepted(bool accepted) { m_keysAccepted = accepted; }

    // Another client's left-button drag and its release, seen by the live drag monitors.
    void injectLeftMouseDragged() { deliverLeftMouseDragged(); }
    void injectLeftMouseUp() { deliverLeftMouseUp(); }
    // Another client's button press, seen by the live mouse-down monitors.
    void injectMouseDown() { deliverMouseDown(); }

    // Device pixels, as the window server has it.
    void setPointerPosition(QPointF devicePoint) { m_position = devicePoint; }
    // The pointer cannot be read (on another screen of the server, or none at all).
    void clearPointerPosition() { m_position.reset(); }
    std::optional<QPointF> devicePointerPosition() const { return m_position; }
    // The primary button.
    void setButtonsPressed(bool pressed) { m_buttonsPressed = pressed; }
    // A button other than the primary one (the right or the middle).
    void setOtherButtonsPressed(bool pressed) { m_otherButtonsPressed = pressed; }
    int warpCount() const { return m_warpCount; }

protected:
    void setDragMonitoring(bool) override {}

private:
    const Displays& m_displays;
    std::optional<QPointF> m_position;
    bool m_buttonsPressed = false;
    bool m_otherButtonsPressed = false;
    int m_warpCount = 0;
    QList<PostedKey> m_postedKeys;
    bool m_keysAccepted = true;
};

} // namespace platform::sim
