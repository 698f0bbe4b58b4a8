#pragma once

#include "dock/icon/ButtonPressView.h"

namespace quayline {

// Takes middle-button presses inside the owner's bounds and runs its action.
class MiddleClickView final : public ButtonPressView {
public:
    explicit MiddleClickView(std::function<void()> action = {})
        : ButtonPressView(Qt::MiddleButton, std::move(action)) {}
};

} // namespace quayline
