#pragma once

#include "paneforge/ScreenshotError.h"
#include "paneforge/WindowCaptureQuality.h"
#include "platform/Result.h"
#include "platform/WindowCapture.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>

#include <atomic>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace platform {
class Platform;
}

namespace paneforge {

// Window and display images for previews and the minimize animation. A small value, copied freely;
// it refers to the platform, which outlives it. Every capture blocks its caller: call it off the main
// thread. Nothing is captured while headless (its own flag or HeadlessMode) or without screen-capture
// permission (SystemPermissions' cached answer when it exists, else the platform's). Nothing is logged
// here: callers log and keep their previous preview.
class ScreenshotService {
public:
    using ImageResult = platform::Result<QImage, ScreenshotError>;
    using ContentOperation = std::function<std::optional<platform::ShareableContent>()>;

    // headless false, nominal, no downsampling.
    explicit ScreenshotService(platform::Platform& platform);
    ScreenshotService(platform::Platform& platform, WindowCaptureQuality captureQuality);
    ScreenshotService(platform::Platform& platform, bool headless, WindowCaptureQuality captureQuality,
                      int downsampleFactor);
    // A copy takes the settings as they are at that moment.
    ScreenshotService(const ScreenshotService& other);
    ScreenshotService& operator=(const ScreenshotService& other);

    // Written on the main thread while captures on other threads read them.
    std::atomic<bool> headless{false};
    std::atomic<WindowCaptureQuality> captureQuality{WindowCaptureQuality::nominal};
    // Divides both image dimensions; 1 or less: no scaling.
    std::atomic<int> downsampleFactor{1};

    // permissionDenied, or captureFailure when the window has no pixels or only transparent ones.
    ImageResult captureWindow(platform::WindowId number) const;
    // At most maxConcurrent captures at a time; windows whose capture failed are absent.
    QHash<platform::WindowId, QImage> captureWindows(const QList<platform::WindowId>& numbers, int maxConcurrent) const;
    // Per display, every on-screen window except the ones left out; all displays in parallel. Displays that
    // gave no image are absent.
    QHash<quint32, QImage> captureDisplaySnapshots(const QList<quint32>& displayIDs,
                                                   const QSet<platform::WindowId>& leftOutNumbers,
                                                   pid_t leftOutPID) const;
    // rect in global window-server coordinates; output size rect size × scale.
    ImageResult captureDisplayRegion(quint32 displayID, const QRectF& rect, double scale) const;

    // The shareable content (on-screen windows, desktop windows left out); nothing on an error.
    std::optional<platform::ShareableContent> fetchShareableContent() const;
    // The operation's content, or nothing when it gave none or took longer than the seconds.
    static std::optional<platform::ShareableContent> shareableContentWithTimeout(ContentOperation operation,
                                                                                 double seconds);

    // True when every sampled alpha byte (at most about 17 × 17 samples) is 0. Images without alpha, or
    // not 32 bits per pixel, are never blank.
    static bool isBlankImage(const QImage& image);
    // The image scaled down by factor (each side at least 1), in 8-bit premultiplied ARGB. With factor 1 or
    // less: nothing for an 8-bit image (no scaling needed), the same size in 8 bits for a deeper one.
    static std::optional<QImage> downsampledImage(const QImage& image, int factor);

private:
    bool mayCapture() const;

    platform::Platform* m_platform;
};

} // namespace paneforge
