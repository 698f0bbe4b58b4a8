#pragma once

#include "platform/Input.h"

#include <QList>

namespace platform::sim {

// A scripted pointer: tests place it, hold its buttons and read back every warp and posted key.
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

    void setPointerPosition(QPointF point) { m_position = point; }
    void setButtonsPressed(bool pressed) { m_buttonsPressed = pressed; }
    int warpCount() const { return m_warpCount; }

protected:
    void setDragMonitoring(bool) override {}

private:
    std::optional<QPointF> m_position;
    bool m_buttonsPressed = false;
    int m_warpCount = 0;
    QList<PostedKey> m_postedKeys;
    bool m_keysAccepted = true;
};

} // namespace platform::sim
