#pragma once

#include "kit/DockPointerModifier.h"

#include <functional>

namespace quayline {

// Takes presses of one button inside the owner's bounds and runs its action; every other event passes on to the
// node's other pieces.
class ButtonPressView : public DockPointerModifier {
public:
    ButtonPressView(Qt::MouseButton button, std::function<void()> action)
        : m_button(button)
        , m_action(std::move(action)) {}

    // Replaced on every rebuild of the owner, so that the action reads current values.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

    // Whether this piece answers for the event at all: a press of its button inside the bounds.
    bool hitTest(const DockPointerEvent& event) const;
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    Qt::MouseButton m_button;
    std::function<void()> m_action;
};

} // namespace quayline
