#pragma once

namespace quayline {

// A spring animation of the dock's views by response (seconds, before the animation speed is applied) and
// damping fraction; play it through DockSlideSpring with DockAnimationSpeed::response.
struct DockSpringAnimation {
    double response = 0.3;
    double dampingFraction = 1;
    double blendDuration = 0;

    bool operator==(const DockSpringAnimation&) const = default;
};

// The bar's shared spring.
inline constexpr DockSpringAnimation standardDockSpring{0.3, 1, 0};

} // namespace quayline
