/*
 * Makes up images and window lists from the state of the simulated window server, displays and
 * workspace. The capture methods read that state afresh on each call and paint flat colours from
 * colorOf(), so a test can tell from a pixel which window it sees. Display frames are first turned
 * to a top-left origin by displayList(), to be compared with window frames. The mutex guards only
 * the two scripted id sets; the counters and switches are atomics, as captures may run on several
 * threads at once.
 */
#include "platform/sim/SimWindowCapture.h"

#include "platform/Geometry.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimWindowServer.h"

#include <QPainter>

#include <algorithm>
#include <thread>

namespace platform::sim {

SimWindowCapture::SimWindowCapture(const SimWindowServer& windows, const SimDisplays& displays,
                                   const Workspace& workspace)
    : m_windows(windows)
    , m_displays(displays)
    , m_workspace(workspace) {}

QRgb SimWindowCapture::colorOf(WindowId windowID) {
    // Spread neighbouring ids over clearly different opaque colours.
    const quint32 h = windowID * 2654435761u;
    // Each channel lands in 64 to 223, so no window is as dark as the black display background. Id
    // 100 gives h = 3450571044 after wrapping to 32 bits, and the colour (109, 75, 137).
    return qRgb(64 + (h >> 24) % 160, 64 + (h >> 16) % 160, 64 + (h >> 8) % 160);
}

void SimWindowCapture::setTransparent(WindowId windowID, bool transparent) {
    QMutexLocker locker(&m_lock);
    if (transparent)
        m_transparent.insert(windowID);
    else
        m_transparent.remove(windowID);
}

void SimWindowCapture::setCaptureFails(WindowId windowID, bool fails) {
    QMutexLocker locker(&m_lock);
    if (fails)
        m_failing.insert(windowID);
    else
        m_failing.remove(windowID);
}

QList<SimWindowCapture::Display> SimWindowCapture::displayList() const {
    const QList<DisplayInfo> displays = m_displays.displays();
    // The flip to a top-left origin is measured from the main display's height, so that has to be
    // found before any frame is converted.
    qreal primaryHeight = 0;
    for (const DisplayInfo& display : displays)
        if (display.isMain) primaryHeight = display.frame.height();
    QList<Display> list;
    for (const DisplayInfo& display : displays)
        list.append({display.displayID, toTopLeftOrigin(display.frame, primaryHeight), display.devicePixelRatio});
    return list;
}

std::optional<QImage> SimWindowCapture::captureWindow(WindowId windowID, Resolution resolution) {
    ++m_captures;
    const int running = ++m_inFlight;
    int most = m_mostConcurrent.load();
    // Raises the maximum without a lock. A failed exchange reloads most, so the loop ends once the
    // stored value is at least running: if another thread has just stored 3, a thread with 2 gives
    // up.
    while (running > most && !m_mostConcurrent.compare_exchange_weak(most, running)) {
    }
    // The wait comes after the capture is counted as running, so that captures overlap, and before
    // the window is looked up, so a window removed meanwhile yields no image.
    if (const long long duration = m_captureDuration.load(); duration > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(duration));
    // Covers every return below, including those without an image.
    const auto finished = qScopeGuard([this] { --m_inFlight; });

    const std::optional<WindowInfo> window = m_windows.window(windowID);
    if (!window || window->isMinimized || window->frame.isEmpty()) return std::nullopt;
    bool transparent = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_failing.contains(windowID)) return std::nullopt;
        transparent = m_transparent.contains(windowID);
    }
    // The first listed display that the window touches sets the ratio, however small the overlap;
    // a window on no display keeps 1. An 800 × 600 window at ratio 2 becomes 1600 × 1200 pixels.
    qreal ratio = 1;
    if (resolution == Resolution::best)
        for (const Display& display : displayList())
            if (display.frame.intersects(window->frame)) {
                ratio = display.devicePixelRatio;
                break;
            }
    // A very small frame can round to zero, which would make a null image, so each side is at
    // least one pixel.
    const QSize size = (window->frame.size() * ratio).toSize().expandedTo({1, 1});
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(transparent ? Qt::transparent : QColor(colorOf(windowID)));
    return image;
}

QList<WindowId> SimWindowCapture::capturableWindows(const QList<WindowId>& windowIDs) {
    QList<WindowId> capturable;
    for (const WindowId id : windowIDs) {
        const std::optional<WindowInfo> window = m_windows.window(id);
        if (window && !window->isMinimized && !window->frame.isEmpty()) capturable.append(id);
    }
    return capturable;
}

std::optional<QImage> SimWindowCapture::captureDisplay(quint32 displayID, const QList<WindowId>& leaveOutWindows,
                                                       pid_t leaveOutPID) {
    const QList<Display> displays = displayList();
    const auto display =
        std::find_if(displays.begin(), displays.end(), [&](const Display& d) { return d.id == displayID; });
    if (display == displays.end() || display->frame.isEmpty()) return std::nullopt;
    // One pixel for each logical unit: the display's pixel ratio is not applied here.
    QImage image(display->frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    QList<WindowInfo> windows = m_windows.windows();
    std::reverse(windows.begin(), windows.end()); // paint back to front
    QMutexLocker locker(&m_lock);
    for (const WindowInfo& window : windows) {
        if (!window.isOnScreen || leaveOutWindows.contains(window.id)) continue;
        if (leaveOutPID != 0 && window.ownerPid == leaveOutPID) continue;
        if (m_transparent.contains(window.id)) continue;
        // Window frames are in desktop coordinates, the image starts at the display's corner: a
        // window at x 1500 on a display starting at 1440 is painted at 60.
        painter.fillRect(window.frame.translated(-display->frame.topLeft()), QColor(colorOf(window.id)));
    }
    return image;
}

std::optional<QImage> SimWindowCapture::captureRegion(quint32 displayID, const QRectF& rect, double scale) {
    const QList<Display> displays = displayList();
    const auto display =
        std::find_if(displays.begin(), displays.end(), [&](const Display& d) { return d.id == displayID; });
    if (display == displays.end() || !display->frame.intersects(rect) || scale <= 0) return std::nullopt;
    const std::optional<QImage> whole = captureDisplay(displayID, {}, 0);
    if (!whole) return std::nullopt;
    // The rectangle is given in desktop coordinates, like the display frames, and is moved to the
    // image's own before cutting. Parts beyond the display come out transparent.
    const QRect source = rect.translated(-display->frame.topLeft()).toRect();
    // The scale applies to logical size, and fractions are cut off: 200 × 100 at 0.5 gives 100 ×
    // 50, while a width of 0.4 at scale 2 gives 0 and so no image.
    const QSize size(int(rect.width() * scale), int(rect.height() * scale));
    if (size.isEmpty()) return std::nullopt;
    return whole->copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<ShareableContent> SimWindowCapture::shareableContent() {
    // Counted before the availability check, so refused requests show up in the count too.
    ++m_contentRequests;
    if (!m_contentAvailable) return std::nullopt;
    ShareableContent content;
    for (const WindowInfo& window : m_windows.windows()) {
        if (!window.isOnScreen || window.isDesktopElement) continue;
        ShareableWindow shareable = ShareableWindow::of(window);
        if (const std::optional<RunningApp> app = m_workspace.runningApplication(window.ownerPid))
            shareable.ownerBundleIdentifier = app->bundleIdentifier;
        content.windows.append(shareable);
    }
    for (const Display& display : displayList())
        content.displays.append({display.id, display.frame});
    return content;
}

} // namespace platform::sim
