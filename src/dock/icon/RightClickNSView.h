#pragma once

#include "dock/bar/DockPointerModifier.h"

#include <functional>

namespace quayline {

// Takes right-button presses and runs its action. Clicks of other buttons, hovers and scrolls pass through to
// the node's other pieces.
class RightClickNSView final : public DockPointerModifier {
public:
    explicit RightClickNSView(std::function<void()> action = {})
        : m_action(std::move(action)) {}

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

    bool hitTest(const DockPointerEvent& event) const;
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    std::function<void()> m_action;
};

} // namespace quayline
