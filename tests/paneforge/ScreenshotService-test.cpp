/*
 * Checks the capture of windows, whole displays and display regions against a simulated window
 * server that paints each window in a colour derived from its id, so a single pixel tells which
 * window was captured. Most tests set up windows, change a permission or a capture setting, and
 * then call the service. Refusals and failures are told apart by their error, while batch calls
 * simply leave out what failed. The last tests need no desktop: they check the blank-image test,
 * the downsampling and the raw values of the quality option.
 */
#include "paneforge/ScreenshotService.h"

#include "paneforge/HeadlessMode.h"
#include "paneforge/Logger.h"
#include "paneforge/SystemPermissions.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

#include <future>

namespace paneforge {
namespace {

using platform::sim::SimWindowCapture;

class ScreenshotServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two displays side by side; ids as the window server numbers them.
        m_desktop.addDisplay(
            {.name = QStringLiteral("Left"), .frame = {0, 0, 1000, 800}, .isMain = true, .displayID = 1});
        // The lower edges of the two displays are level and this one is 200 shorter, so in
        // coordinates that start at the top left its upper edge is at 800 - 600 = 200.
        m_desktop.addDisplay({.name = QStringLiteral("Right"), .frame = {1000, 0, 800, 600}, .displayID = 2});
    }
    // Headless mode is shared by the whole process, so it is reset even when a test stops early;
    // otherwise later tests would be refused their captures.
    void TearDown() override { HeadlessMode::setActive(false); }

    platform::WindowId addWindow(QRectF frame, pid_t pid = 1000) {
        return m_desktop.addWindow({.ownerPid = pid, .title = QStringLiteral("w"), .frame = frame, .isOnScreen = true});
    }
    // The platform hands out the general interface; the cast reaches the switch that only the
    // simulated permissions have.
    platform::sim::SimPermissions& permissions() {
        return static_cast<platform::sim::SimPermissions&>(m_desktop.platform().permissions());
    }
    SimWindowCapture& capture() { return m_desktop.windowCapture(); }

    platform::sim::SimDesktop m_desktop;
};

TEST_F(ScreenshotServiceTest, a_window_comes_back_at_its_frame_size_or_divided_by_the_downsample_factor) {
    const platform::WindowId window = addWindow({10, 40, 200, 100});
    const ScreenshotService::ImageResult full = ScreenshotService(m_desktop.platform()).captureWindow(window);
    ASSERT_TRUE(full);
    EXPECT_EQ(full.value().size(), QSize(200, 100));
    EXPECT_EQ(full.value().pixel(5, 5), SimWindowCapture::colorOf(window));

    // The last argument is the downsample factor: 2 turns 200 x 100 into 100 x 50.
    const ScreenshotService halving(m_desktop.platform(), false, WindowCaptureQuality::best, 2);
    const ScreenshotService::ImageResult half = halving.captureWindow(window);
    ASSERT_TRUE(half);
    EXPECT_EQ(half.value().size(), QSize(100, 50));
}

TEST_F(ScreenshotServiceTest, with_logging_on_each_capture_taken_writes_one_line_with_its_window) {
    const platform::WindowId window = addWindow({0, 0, 50, 50});
    QStringList lines;
    // The handler writes to a local list by reference, so it has to be removed before the test
    // returns, which the second setHandler() call does.
    Logger::setHandler([&](const QString&, const QString& message, const QString& details) {
        if (message == QStringLiteral("window capture")) lines.append(details);
    });
    Logger::setEnabled(true);
    const ScreenshotService service(m_desktop.platform());
    EXPECT_TRUE(service.captureWindow(window));
    EXPECT_FALSE(service.captureWindow(4242)); // tried: counted too
    permissions().setScreenCaptureAllowed(false);
    EXPECT_FALSE(service.captureWindow(window)); // not taken
    permissions().setScreenCaptureAllowed(true);
    Logger::setEnabled(false);
    // Succeeds but adds no line, as logging is off. Of the four calls, the first two are logged:
    // one that succeeded and one that was tried and failed.
    EXPECT_TRUE(service.captureWindow(window));
    Logger::setHandler(Logger::Handler());
    EXPECT_EQ(lines, QStringList({QStringLiteral("window=%1").arg(window), QStringLiteral("window=4242")}));
}

TEST_F(ScreenshotServiceTest, windows_without_pixels_or_with_only_transparent_ones_are_capture_failures) {
    // Three ways to get no picture end in the same error: a minimized window, one whose pixels are
    // all transparent, and an id that does not exist.
    const platform::WindowId minimized = addWindow({0, 0, 50, 50});
    m_desktop.windowServer().setMinimized(minimized, true);
    const platform::WindowId transparent = addWindow({0, 0, 50, 50});
    capture().setTransparent(transparent, true);
    const ScreenshotService service(m_desktop.platform());
    for (const platform::WindowId window : {minimized, transparent, platform::WindowId(4242)}) {
        const ScreenshotService::ImageResult result = service.captureWindow(window);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), ScreenshotError::captureFailure);
    }
}

TEST_F(ScreenshotServiceTest, headless_or_without_permission_nothing_is_captured) {
    const platform::WindowId window = addWindow({0, 0, 50, 50});
    // Tries all four ways to capture. A single window reports the permission error, the two batch
    // calls give empty results and the region gives no image.
    const auto denied = [&](const ScreenshotService& service) {
        const ScreenshotService::ImageResult result = service.captureWindow(window);
        return !result && result.error() == ScreenshotError::permissionDenied &&
               service.captureWindows({window}, 2).isEmpty() && service.captureDisplaySnapshots({1}, {}, 0).isEmpty() &&
               !service.captureDisplayRegion(1, {0, 0, 10, 10}, 1);
    };
    EXPECT_TRUE(denied(ScreenshotService(m_desktop.platform(), true, WindowCaptureQuality::nominal, 1)));
    HeadlessMode::setActive(true);
    EXPECT_TRUE(denied(ScreenshotService(m_desktop.platform())));
    HeadlessMode::setActive(false);
    permissions().setScreenCaptureAllowed(false);
    EXPECT_TRUE(denied(ScreenshotService(m_desktop.platform())));
    // Every attempt was refused before a window capture began; none was made and then thrown away.
    EXPECT_EQ(capture().windowCaptureCount(), 0);
}

TEST_F(ScreenshotServiceTest, a_grant_seen_by_the_shared_permissions_is_kept_until_their_refresh) {
    const platform::WindowId window = addWindow({0, 0, 50, 50});
    // While this object exists, the service goes by the grant it remembers. The first capture
    // stores the grant, so withdrawing it goes unnoticed until a refresh. Without such an object a
    // withdrawal acts at once, as the logging test shows.
    SystemPermissions shared(m_desktop.platform());
    const ScreenshotService service(m_desktop.platform());
    ASSERT_TRUE(service.captureWindow(window));
    permissions().setScreenCaptureAllowed(false);
    EXPECT_TRUE(service.captureWindow(window));
}

TEST_F(ScreenshotServiceTest, a_batch_runs_at_most_max_concurrent_captures_and_leaves_out_failures) {
    QList<platform::WindowId> windows;
    for (int i = 0; i < 5; ++i)
        windows.append(addWindow({qreal(i * 10), 0, 40, 30}));
    // The failing window is not the last one, so the check of windows[4] also shows that the batch
    // carries on after a failure.
    capture().setCaptureFails(windows[3], true);
    // Each capture takes long enough for two to overlap; if they ended at once, the highest count
    // seen could stay at 1.
    capture().setCaptureDuration(std::chrono::milliseconds(20));

    const QHash<platform::WindowId, QImage> images = ScreenshotService(m_desktop.platform()).captureWindows(windows, 2);
    EXPECT_EQ(images.size(), 4);
    EXPECT_FALSE(images.contains(windows[3]));
    EXPECT_EQ(images.value(windows[4]).size(), QSize(40, 30));
    // The failed capture was attempted too, so five captures gave four images.
    EXPECT_EQ(capture().windowCaptureCount(), 5);
    EXPECT_EQ(capture().mostConcurrentCaptures(), 2);
}

TEST_F(ScreenshotServiceTest, display_snapshots_leave_out_the_given_windows_and_the_given_process) {
    // The pixels checked below lie inside these windows: (150, 150) in the first and (350, 150) in
    // the second. The third starts at (1100, 300) on a display whose corner is at (1000, 200), so
    // it covers 100 to 200 in that image both ways.
    const platform::WindowId kept = addWindow({100, 100, 100, 100}, 1000);
    const platform::WindowId leftOut = addWindow({300, 100, 100, 100}, 1000);
    const platform::WindowId ours = addWindow({1100, 300, 100, 100}, 77);

    const QHash<quint32, QImage> images =
        ScreenshotService(m_desktop.platform()).captureDisplaySnapshots({1, 2, 9}, {leftOut}, 77);
    ASSERT_EQ(images.size(), 2); // display 9 does not exist
    EXPECT_EQ(images.value(1).size(), QSize(1000, 800));
    EXPECT_EQ(images.value(1).pixel(150, 150), SimWindowCapture::colorOf(kept));
    EXPECT_NE(images.value(1).pixel(350, 150), SimWindowCapture::colorOf(leftOut));
    EXPECT_EQ(images.value(2).size(), QSize(800, 600));
    EXPECT_NE(images.value(2).pixel(150, 150), SimWindowCapture::colorOf(ours));
}

TEST_F(ScreenshotServiceTest, a_display_region_needs_the_display_among_the_shareable_content) {
    const platform::WindowId window = addWindow({1100, 300, 200, 200});
    const ScreenshotService service(m_desktop.platform());
    // The right display's top-left corner lies at (1000, 200) in window-server coordinates.
    const ScreenshotService::ImageResult region = service.captureDisplayRegion(2, {1150, 350, 40, 20}, 2);
    ASSERT_TRUE(region);
    EXPECT_EQ(region.value().size(), QSize(80, 40));
    EXPECT_EQ(region.value().pixel(10, 10), SimWindowCapture::colorOf(window));

    EXPECT_EQ(service.captureDisplayRegion(9, {0, 0, 10, 10}, 1).error(), ScreenshotError::captureFailure);
    // The same display now fails as well: it is looked up in the shareable content, and there is
    // none.
    capture().setShareableContentAvailable(false);
    EXPECT_EQ(service.captureDisplayRegion(2, {1150, 350, 40, 20}, 1).error(), ScreenshotError::captureFailure);
}

TEST_F(ScreenshotServiceTest, shareable_content_that_comes_too_late_is_nothing) {
    // The fetch blocks until this promise is kept, so the time-out of 0.05 s is certain to pass
    // first, whatever the speed of the machine.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto late = ScreenshotService::shareableContentWithTimeout(
        [released] {
            released.wait();
            return std::optional<platform::ShareableContent>(platform::ShareableContent{});
        },
        0.05);
    EXPECT_FALSE(late.has_value());
    // Lets the fetch that was given up on come to its end.
    release.set_value();

    addWindow({0, 0, 10, 10});
    const ScreenshotService service(m_desktop.platform());
    const auto content =
        ScreenshotService::shareableContentWithTimeout([&] { return service.fetchShareableContent(); }, 5);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->windows.size(), 1);
    EXPECT_EQ(content->displays.size(), 2);
}

struct BlankCase {
    const char* name;
    QImage::Format format;
    QSize size;
    QPoint opaquePixel; // (-1, -1): none
    bool blank;
};

class BlankImage : public ::testing::TestWithParam<BlankCase> {};

// The image starts out transparent and gets at most one opaque pixel, so the result depends on
// whether that pixel is among those sampled.
TEST_P(BlankImage, is_judged_by_the_alpha_of_sampled_pixels) {
    const BlankCase& row = GetParam();
    QImage image(row.size, row.format);
    image.fill(Qt::transparent);
    if (row.opaquePixel.x() >= 0) image.setPixel(row.opaquePixel, qRgba(10, 20, 30, 255));
    EXPECT_EQ(ScreenshotService::isBlankImage(image), row.blank);
}

// At 64 x 64 the pixel (4, 8) is sampled and (1, 1) is not, so an image with just the latter
// counts as blank. At 20 x 10 even the corner (19, 9) is seen. Formats without alpha or with more
// than 32 bits a pixel are not judged and count as not blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlankImage,
    ::testing::Values(BlankCase{"fully_transparent", QImage::Format_ARGB32_Premultiplied, {64, 64}, {-1, -1}, true},
                      BlankCase{
                          "one_opaque_sampled_pixel", QImage::Format_ARGB32_Premultiplied, {64, 64}, {4, 8}, false},
                      BlankCase{"opaque_pixel_between_samples", QImage::Format_ARGB32, {64, 64}, {1, 1}, true},
                      BlankCase{"small_image_samples_every_pixel", QImage::Format_RGBA8888, {20, 10}, {19, 9}, false},
                      BlankCase{"no_alpha_channel", QImage::Format_RGB32, {64, 64}, {-1, -1}, false},
                      BlankCase{"not_32_bits", QImage::Format_RGBA64, {64, 64}, {-1, -1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DownsampledImage, converts_deep_colour_keeps_8_bit_and_never_goes_below_one_pixel) {
    // Has 16 bits a channel, so it is converted even though factor 1 leaves its size alone.
    QImage deep(30, 20, QImage::Format_RGBA64);
    deep.fill(Qt::red);
    const std::optional<QImage> converted = ScreenshotService::downsampledImage(deep, 1);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->size(), QSize(30, 20));
    EXPECT_EQ(converted->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(converted->pixel(3, 3), qRgb(255, 0, 0));

    QImage shallow(30, 20, QImage::Format_ARGB32_Premultiplied);
    shallow.fill(Qt::red);
    // An empty result means that there was nothing to do: the image already has 8 bits a channel
    // and keeps its size. Factor 0 is treated like 1, so it causes no division by zero.
    EXPECT_FALSE(ScreenshotService::downsampledImage(shallow, 1).has_value());
    EXPECT_FALSE(ScreenshotService::downsampledImage(shallow, 0).has_value());

    // 10 / 20 would round down to 0, so each side is held at 1. The pixels of this image are not
    // set, and just its size is checked.
    const std::optional<QImage> tiny = ScreenshotService::downsampledImage(QImage(10, 10, QImage::Format_RGB32), 20);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(tiny->size(), QSize(1, 1));
}

TEST(WindowCaptureQuality, reads_and_lists_its_raw_values_in_order) {
    using Quality = quayline::OptionEnumeration<WindowCaptureQuality>;
    // The order is part of what is checked, as well as the values.
    EXPECT_EQ(Quality::allCases(), (std::vector{WindowCaptureQuality::nominal, WindowCaptureQuality::best}));
    EXPECT_EQ(Quality::rawValue(WindowCaptureQuality::best), QStringLiteral("best"));
    EXPECT_EQ(Quality::fromRawValue(u"nominal"), WindowCaptureQuality::nominal);
    // Raw values are matched with regard to case, and an unknown text gives an empty result rather
    // than a default.
    EXPECT_FALSE(Quality::fromRawValue(u"Best").has_value());
}

} // namespace
} // namespace paneforge
