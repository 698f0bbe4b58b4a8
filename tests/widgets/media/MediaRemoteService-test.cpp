#include "widgets/media/MediaRemoteService.h"

#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

TEST(MediaRemoteServiceTest, a_seek_sets_the_estimated_position_for_the_debounce_and_skips_stop_at_the_duration) {
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    MediaRemoteService service(desktop.platform());
    EXPECT_FALSE(service.hasMedia());
    EXPECT_EQ(service.estimatedElapsedTime(), 0);

    service.seek(30);
    desktop.advance(500ms);
    EXPECT_EQ(service.estimatedElapsedTime(), 30) << "a paused item stays at the target";
    desktop.advance(1500ms);
    EXPECT_EQ(service.estimatedElapsedTime(), 0) << "after the debounce the reports count again";

    service.skip(10);
    EXPECT_EQ(service.estimatedElapsedTime(), 0) << "without a duration a skip seeks to 0";

    service.activate();
    service.activate();
    EXPECT_TRUE(service.isActive());
}

} // namespace
} // namespace quayline
