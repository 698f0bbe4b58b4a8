#pragma once

#include "platform/HapticFeedback.h"

namespace platform::x11 {

// Linux has no trackpad feedback to play.
class X11HapticFeedback : public HapticFeedback {
    Q_OBJECT
public:
    X11HapticFeedback() = default;

    void perform(HapticPattern) override {}
    bool isAvailable() const override { return false; }
};

} // namespace platform::x11
