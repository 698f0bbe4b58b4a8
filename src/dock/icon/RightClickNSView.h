#pragma once

#include "dock/icon/ButtonPressView.h"

namespace quayline {

// Takes right-button presses and runs its action. Clicks of other buttons, hovers and scrolls pass through to
// the node's other pieces.
class RightClickNSView final : public ButtonPressView {
public:
    explicit RightClickNSView(std::function<void()> action = {})
        : ButtonPressView(Qt::RightButton, std::move(action)) {}
};

} // namespace quayline
