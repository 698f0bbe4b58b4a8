#pragma once

#include "kit/DockPointerModifier.h"

#include <functional>

namespace quayline {

// A one-click tap: a left press and its release inside the owner's bounds. It does not keep the pointer from
// the node's other pieces.
class DockTapGesture final : public DockPointerModifier {
public:
    explicit DockTapGesture(std::function<void()> onTap)
        : m_onTap(std::move(onTap)) {}

    bool pointerEvent(const DockPointerEvent& event) override;
    void cancelGesture() override { m_pressed = false; }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace quayline
