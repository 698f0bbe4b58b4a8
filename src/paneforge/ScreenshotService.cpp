/*
 * Captures windows, displays and display regions through the platform, after mayCapture() has let
 * the request pass. A window image goes through a blank check and then optional downsampling,
 * while display and region images are returned as they come. Batch captures run on std::async
 * threads, and the calling thread waits for all of them before it returns. The query for shareable
 * content runs on a detached thread instead, so that a slow answer can be abandoned; whatever that
 * thread uses must therefore be owned by it.
 */
#include "paneforge/ScreenshotService.h"

#include "paneforge/HeadlessMode.h"
#include "paneforge/Logger.h"
#include "paneforge/SystemPermissions.h"
#include "platform/Platform.h"

#include <QColorSpace>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace paneforge {

namespace {

// True for formats with more than 8 bits per component. Depth alone cannot tell: RGB30 takes 32
// bits per pixel just like ARGB32. A format missing from the list counts as 8-bit, and
// downsampledImage then leaves it unconverted at factor 1.
bool hasDeepComponents(QImage::Format format) {
    switch (format) {
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

platform::WindowCapture::Resolution resolutionOf(WindowCaptureQuality quality) {
    return quality == WindowCaptureQuality::best ? platform::WindowCapture::Resolution::best
                                                 : platform::WindowCapture::Resolution::nominal;
}

} // namespace

ScreenshotService::ScreenshotService(platform::Platform& platform)
    : ScreenshotService(platform, false, WindowCaptureQuality::nominal, 1) {}

ScreenshotService::ScreenshotService(platform::Platform& platform, WindowCaptureQuality captureQuality)
    : ScreenshotService(platform, false, captureQuality, 1) {}

ScreenshotService::ScreenshotService(platform::Platform& platform, bool headless, WindowCaptureQuality captureQuality,
                                     int downsampleFactor)
    : headless(headless)
    , captureQuality(captureQuality)
    , downsampleFactor(downsampleFactor)
    , m_platform(&platform) {}

// Atomics cannot be copied, so each setting is loaded by hand, here and in the assignment; a new
// setting has to be added to both. The loads are separate, so a write in between can leave the
// copy with a mix of old and new settings.
ScreenshotService::ScreenshotService(const ScreenshotService& other)
    : headless(other.headless.load())
    , captureQuality(other.captureQuality.load())
    , downsampleFactor(other.downsampleFactor.load())
    , m_platform(other.m_platform) {}

ScreenshotService& ScreenshotService::operator=(const ScreenshotService& other) {
    headless = other.headless.load();
    captureQuality = other.captureQuality.load();
    downsampleFactor = other.downsampleFactor.load();
    m_platform = other.m_platform;
    return *this;
}

bool ScreenshotService::mayCapture() const {
    // The instance's own flag and the global one each suffice to refuse, before any permission is
    // asked.
    if (headless || HeadlessMode::isActive()) return false;
    // The shared permissions keep a grant once seen until their next refresh.
    if (SystemPermissions::shared()) return SystemPermissions::hasScreenRecordingPermission();
    return m_platform->permissions().isScreenCaptureAllowed();
}

ScreenshotService::ImageResult ScreenshotService::captureWindow(platform::WindowId number) const {
    if (!mayCapture()) return ScreenshotError::permissionDenied;
    // One line per capture taken, so that a debug log tells how often windows are captured.
    if (Logger::isEnabled()) Logger::debug(QStringLiteral("window capture"), QStringLiteral("window=%1").arg(number));
    std::optional<QImage> image = m_platform->windowCapture().captureWindow(number, resolutionOf(captureQuality));
    if (!image || image->isNull() || isBlankImage(*image)) return ScreenshotError::captureFailure;
    // No scaled image means none was needed or the conversion failed; either way the captured
    // image itself is returned.
    if (std::optional<QImage> scaled = downsampledImage(*image, downsampleFactor)) return std::move(*scaled);
    return std::move(*image);
}

QHash<platform::WindowId, QImage> ScreenshotService::captureWindows(const QList<platform::WindowId>& numbers,
                                                                    int maxConcurrent) const {
    QHash<platform::WindowId, QImage> images;
    if (!mayCapture()) return images;
    // At least 1, because with a limit of 0 the loop below would take the front of an empty deque.
    const auto limit = size_t(std::max(maxConcurrent, 1));
    using Child = std::future<std::pair<platform::WindowId, std::optional<QImage>>>;
    std::deque<Child> running;
    const auto take = [&](Child& child) {
        auto [number, image] = child.get();
        if (image) images.insert(number, std::move(*image));
    };
    for (const platform::WindowId number : numbers) {
        if (running.size() >= limit) {
            // Waits for the oldest capture, not the first to finish: with a limit of 2 and windows
            // A, B, C, the capture of C starts once A is collected, even if B was done earlier.
            // Only this thread touches the hash, so it needs no lock.
            take(running.front());
            running.pop_front();
        }
        // Each child works on its own copy of the service, with the settings as they are when it
        // is launched.
        running.push_back(std::async(std::launch::async, [service = *this, number] {
            ImageResult result = service.captureWindow(number);
            return std::pair(number, result ? std::optional<QImage>(std::move(result).value()) : std::nullopt);
        }));
    }
    for (Child& child : running)
        take(child);
    return images;
}

QHash<quint32, QImage> ScreenshotService::captureDisplaySnapshots(const QList<quint32>& displayIDs,
                                                                  const QSet<platform::WindowId>& leftOutNumbers,
                                                                  pid_t leftOutPID) const {
    QHash<quint32, QImage> images;
    if (!mayCapture()) return images;
    const QList<platform::WindowId> leftOut(leftOutNumbers.begin(), leftOutNumbers.end());
    std::mutex lock;
    // Declared after the hash and the mutex, which the children use by reference. Futures from
    // std::async wait in their destructor, so even if get() throws, the children end before those
    // two are destroyed.
    std::vector<std::future<void>> children;
    for (const quint32 display : displayIDs)
        children.push_back(std::async(std::launch::async, [&, display] {
            std::optional<QImage> image = m_platform->windowCapture().captureDisplay(display, leftOut, leftOutPID);
            if (!image) return;
            // Held for the insertion only, so the captures themselves run in parallel.
            std::lock_guard guard(lock);
            images.insert(display, std::move(*image));
        }));
    for (auto& child : children)
        child.get();
    return images;
}

ScreenshotService::ImageResult ScreenshotService::captureDisplayRegion(quint32 displayID, const QRectF& rect,
                                                                       double scale) const {
    if (!mayCapture()) return ScreenshotError::permissionDenied;
    // The operation holds a copy of the service because it may still be running after this call
    // has given up at 10 seconds.
    const std::optional<platform::ShareableContent> content =
        shareableContentWithTimeout([service = *this] { return service.fetchShareableContent(); }, 10);
    if (!content) return ScreenshotError::captureFailure;
    const bool listed = std::any_of(content->displays.begin(), content->displays.end(),
                                    [&](const platform::ShareableDisplay& d) { return d.displayID == displayID; });
    if (!listed) return ScreenshotError::captureFailure;
    std::optional<QImage> image = m_platform->windowCapture().captureRegion(displayID, rect, scale);
    if (!image) return ScreenshotError::captureFailure;
    return std::move(*image);
}

std::optional<platform::ShareableContent> ScreenshotService::fetchShareableContent() const {
    return m_platform->windowCapture().shareableContent();
}

std::optional<platform::ShareableContent> ScreenshotService::shareableContentWithTimeout(ContentOperation operation,
                                                                                         double seconds) {
    struct State {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        std::optional<platform::ShareableContent> content;
    };
    // Shared by the caller and the thread, so it lives until the later of the two is finished with
    // it.
    const auto state = std::make_shared<State>();
    // A late operation runs on by itself and its answer is dropped; the caller never waits past the limit.
    std::thread([state, operation = std::move(operation)] {
        std::optional<platform::ShareableContent> content = operation();
        std::lock_guard guard(state->lock);
        state->content = std::move(content);
        state->done = true;
        state->finished.notify_all();
    }).detach();
    std::unique_lock guard(state->lock);
    const auto limit = std::chrono::duration<double>(std::max(seconds, 0.0));
    // The predicate covers an operation that finished before the wait began, as well as spurious
    // wakeups. A negative limit counts as 0, which gives content only if it is already there.
    if (!state->finished.wait_for(guard, limit, [&] { return state->done; })) return std::nullopt;
    return std::move(state->content);
}

bool ScreenshotService::isBlankImage(const QImage& image) {
    if (image.depth() != 32 || !image.hasAlphaChannel()) return false;
    const int width = image.width();
    const int height = image.height();
    // Samples a coarse grid: 1600 pixels of width give a step of 100 and 16 samples per row. Sides
    // under 32 pixels are read in full. The first sample that is not fully transparent ends the
    // scan.
    const int stepX = width >= 32 ? width / 16 : 1;
    const int stepY = height >= 32 ? height / 16 : 1;
    for (int y = 0; y < height; y += stepY)
        for (int x = 0; x < width; x += stepX)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

std::optional<QImage> ScreenshotService::downsampledImage(const QImage& image, int factor) {
    if (image.isNull()) return std::nullopt;
    if (factor <= 1) {
        // At factor 1 or less only deep images go on, to be converted at their own size.
        if (!hasDeepComponents(image.format())) return std::nullopt;
        factor = 1;
    }
    // Integer division rounds down, and the minimum keeps thin images alive: 1001 × 3 with factor
    // 4 becomes 250 × 1.
    const QSize size(std::max(image.width() / factor, 1), std::max(image.height() / factor, 1));
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (converted.isNull()) return std::nullopt;
    if (converted.size() != size) converted = converted.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only an image without a valid color space is tagged sRGB; this sets the tag and leaves the
    // pixel values alone.
    if (!image.colorSpace().isValid()) converted.setColorSpace(QColorSpace::SRgb);
    return converted;
}

} // namespace paneforge
