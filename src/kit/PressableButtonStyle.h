#pragma once

#include "kit/DockPointerModifier.h"

#include <functional>

namespace quayline {

// A button's press scale and hover report: the label is scaled about its centre by `pressScale` while pressed.
// The owner repaints from onChange (and animates the scale if it likes).
class PressableButtonStyle final : public DockPointerModifier {
public:
    struct Inputs {
        std::function<void(bool)> isHovered; // written on every hover change
        std::function<void(bool)> isPressed; // written on every press change, when given
        double pressScale = 0.95;
        std::function<void()> onTrigger; // a release inside the bounds
        std::function<void()> onChange;  // the scale or the hover changed
    };

    explicit PressableButtonStyle(Inputs inputs)
        : m_inputs(std::move(inputs)) {}

    bool pointerEvent(const DockPointerEvent& event) override;
    void cancelGesture() override { setPressed(false); }

    bool hovered() const { return m_hovered; }
    bool pressed() const { return m_pressed; }
    double scale() const { return m_pressed ? m_inputs.pressScale : 1.0; }

private:
    void setPressed(bool pressed);

    Inputs m_inputs;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace quayline
