#pragma once

#include "dock/bar/DockPointerModifier.h"

#include <functional>

namespace quayline {

// Takes middle-button presses inside the owner's bounds and runs its action; every other button passes on to
// the node's other pieces.
class MiddleClickView final : public DockPointerModifier {
public:
    explicit MiddleClickView(std::function<void()> action = {})
        : m_action(std::move(action)) {}

    // Replaced on every rebuild of the owner, so that the action reads current values.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

    // Whether this piece answers for the event at all: a middle press inside the bounds.
    bool hitTest(const DockPointerEvent& event) const;
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    std::function<void()> m_action;
};

} // namespace quayline
