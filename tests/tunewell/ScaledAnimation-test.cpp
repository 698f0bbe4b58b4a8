#include "tunewell/ScaledAnimation.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using quayline::SettingsStore;
namespace SettingsKeys = quayline::SettingsKeys;

// Milliseconds round to the nearest: a duration that scales below half a millisecond is still an animation, of
// no length, which its caller applies at once; one just above half rounds up, not down.
TEST(TunewellScaledAnimation, a_scaled_duration_rounds_to_the_nearest_millisecond_and_stays_an_animation) {
    quayline::test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 3.0);
    EXPECT_EQ(tunewell::scaledAnimationDuration(1ms), std::optional(0ms)) << "0.33 ms";
    EXPECT_EQ(tunewell::scaledAnimationDuration(2ms), std::optional(1ms)) << "0.67 ms";
    EXPECT_EQ(tunewell::scaledAnimationDuration(150ms), std::optional(50ms));
}

} // namespace
