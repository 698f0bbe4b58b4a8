#include "platform/DevicePixels.h"

#include "platform/Displays.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Two monitors side by side at ratio 2, as Qt sees a 2560 × 800 device screen split in two: each keeps its
// device top-left corner, so logically they are 640 × 400 each with a gap between them.
const DevicePixels split({{QRectF(0, 0, 640, 400), 2}, {QRectF(1280, 0, 640, 400), 2}});
// A 1920 × 1080 monitor at ratio 1 beside a 2880 × 1800 one at ratio 2.
const DevicePixels mixed({{QRectF(0, 0, 1920, 1080), 1}, {QRectF(1920, 0, 1440, 900), 2}});

struct PointCase {
    const char* name;
    const DevicePixels* pixels;
    QPointF device;
    QPointF logical;
};

class DevicePixelsPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(DevicePixelsPoints, convert_both_ways) {
    const PointCase& c = GetParam();
    EXPECT_EQ(c.pixels->toLogical(c.device), c.logical);
    EXPECT_EQ(c.pixels->toDevice(c.logical), c.device);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevicePixelsPoints,
                         ::testing::Values(PointCase{"origin", &split, {0, 0}, {0, 0}},
                                           PointCase{"bottom_edge_of_the_first", &split, {600, 799}, {300, 399.5}},
                                           PointCase{"corner_of_the_second_stays", &split, {1280, 0}, {1280, 0}},
                                           PointCase{"inside_the_second", &split, {2000, 700}, {1640, 350}},
                                           PointCase{"on_the_plain_monitor", &mixed, {1000, 1000}, {1000, 1000}},
                                           PointCase{"on_the_dense_monitor", &mixed, {2920, 1700}, {2420, 850}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DevicePixels, a_rectangle_scales_by_the_ratio_of_the_screen_of_its_centre) {
    // A dock strip along the bottom of the second split monitor.
    EXPECT_EQ(split.toLogical(QRectF(1280, 700, 1280, 100)), QRectF(1280, 350, 640, 50));
    EXPECT_EQ(split.toDevice(QRectF(1280, 350, 640, 50)), QRectF(1280, 700, 1280, 100));
    // A window hanging over the edge into the dense monitor, mostly on the plain one.
    EXPECT_EQ(mixed.toLogical(QRectF(1800, 100, 200, 100)), QRectF(1800, 100, 200, 100));
}

TEST(DevicePixels, a_point_off_every_screen_belongs_to_the_nearest_and_no_screens_is_one_to_one) {
    EXPECT_EQ(split.toLogical(QPointF(-20, 900)), QPointF(-10, 450));
    EXPECT_EQ(DevicePixels().toLogical(QPointF(17, 23)), QPointF(17, 23));
    EXPECT_EQ(DevicePixels().toDevice(QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
}

TEST(DevicePixels, window_relative_rectangles_cover_their_device_pixels) {
    EXPECT_EQ(DevicePixels::toDevice(QRect(10, 20, 30, 40), 2), QRect(20, 40, 60, 80));
    EXPECT_EQ(DevicePixels::toDevice(QRect(1, 1, 3, 3), 1.5), QRect(1, 1, 5, 5));
}

TEST(DevicePixels, from_displays_flips_their_bottom_left_frames_against_the_main_one) {
    DisplayInfo main;
    main.frame = QRectF(0, 0, 1440, 900);
    main.devicePixelRatio = 2;
    main.isMain = true;
    DisplayInfo above;
    above.frame = QRectF(0, 900, 1920, 1080); // above the main display
    const DevicePixels pixels = DevicePixels::of({above, main});
    EXPECT_EQ(pixels.toLogical(QPointF(100, 200)), QPointF(50, 100));
    EXPECT_EQ(pixels.toLogical(QPointF(100, -200)), QPointF(100, -200));
}

} // namespace
} // namespace platform
