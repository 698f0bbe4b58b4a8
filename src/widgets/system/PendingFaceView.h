#pragma once

#include <optional>
#include <utility>

namespace quayline {

// Whether a face whose figures were published must repaint: not when `next` draws as the view a paint already asked
// for, nor as the one drawn (then nothing is pending). Otherwise `next` is kept for that paint.
template <typename View>
bool keepForRepaint(View next, std::optional<View>& pending, const View& painted) {
    if (pending && next.drawsSameAs(*pending)) return false;
    if (next.drawsSameAs(painted)) {
        pending.reset();
        return false;
    }
    pending = std::move(next);
    return true;
}

} // namespace quayline
