/*
 * Answers widgets' questions about windows by passing them to the window package and turning its
 * results into plain widget data. Listing is answered before the call returns, while focusing and
 * imaging first look the window up by id and continue in a callback. Those callbacks hold pointers
 * to the long-lived collaborators instead of this object.
 */
#include "widgets/framework/AppWidgetWindowSource.h"

#include "paneforge/ScreenshotService.h"
#include "platform/BlockingCallPool.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

namespace quayline {

AppWidgetWindowSource::AppWidgetWindowSource(platform::Platform& platform, paneforge::Paneforge& facade,
                                             QuaylineService& service)
    : m_platform(platform)
    , m_facade(facade)
    , m_service(service) {}

WidgetWindowInfo AppWidgetWindowSource::info(const paneforge::CapturedWindow& window) const {
    // The lookup may find no running application; the window is still reported, with an empty app
    // name.
    const std::optional<platform::RunningApp> app = m_facade.runningApplication(window);
    return {
        .id = window.id,
        .title = window.title.value_or(QString()),
        .appName = app ? app->name : QString(),
        .bundleIdentifier = window.ownerBundleID,
        .pid = window.ownerPID,
        .isMinimized = window.isMinimized,
        .isHidden = window.isOwnerHidden,
        .lastInteraction = window.lastInteractionTime,
    };
}

void AppWidgetWindowSource::windows(std::function<void(std::vector<WidgetWindowInfo>)> done) {
    QList<paneforge::CapturedWindow> windows = m_facade.allWindows();
    // Most recently used windows come first. The stable sort keeps the package's order for equal
    // times: windows last used at 5, 9 and 9 come out as 9, 9, 5, with the two nines in their
    // original order.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a.lastInteractionTime > b.lastInteractionTime; });
    std::vector<WidgetWindowInfo> infos;
    infos.reserve(windows.size());
    for (const paneforge::CapturedWindow& window : windows)
        infos.push_back(info(window));
    if (done) done(std::move(infos));
}

void AppWidgetWindowSource::focusWindow(quint32 windowId) {
    platform::Platform* platform = &m_platform;
    paneforge::Paneforge* facade = &m_facade;
    QuaylineService* service = &m_service;
    m_facade.window(windowId, [=](std::optional<paneforge::CapturedWindow> window) {
        if (!window) return;
        // Restoring has to come before the focus request, since a window that is on no space has
        // nowhere to show when it gets the focus.
        if (paneforge::WindowSpaces::isWindowOffAllSpaces(*platform, windowId))
            ActiveWindowHider::restoreWindow(*platform, windowId);
        // The window is copied into the inner callback because the outer one's parameter is gone
        // by the time focusing reports back. The pointer is moved only when no error came back.
        facade->focus(*window, [service, window = *window](std::optional<paneforge::WindowOperationError> error) {
            if (!error) service->centerMouseInWindow(window);
        });
    });
}

void AppWidgetWindowSource::windowImage(quint32 windowId, std::function<void(std::optional<QImage>)> done) {
    platform::Platform* platform = &m_platform;
    // Read up front so that the worker thread gets a plain bool and never touches the facade.
    const bool headless = m_facade.headless();
    m_facade.window(windowId, [=, done = std::move(done)](std::optional<paneforge::CapturedWindow> window) {
        // The quick path needs both a found window and a cached preview. An id that finds no
        // window still goes on to the capture, whose failure is reported as an empty image.
        if (window && window->cachedPreview) {
            if (done) done(window->cachedPreview);
            return;
        }
        // A capture blocks on the window's program and the server, so it runs off the main thread and off Qt's
        // pool; the answer comes back to it.
        static QThreadPool& captures = platform::BlockingCallPool::create(2);
        // Everything the task uses is captured by value, as it may start after this callback has
        // returned.
        captures.start([=] {
            const paneforge::ScreenshotService screenshots(*platform, headless,
                                                           paneforge::WindowCaptureQuality::nominal, 1);
            auto captured = screenshots.captureWindow(windowId);
            std::optional<QImage> image = captured ? std::optional<QImage>(captured.value()) : std::nullopt;
            // The queued call runs on the thread of the application object, so the receiver can
            // use the image in its widgets without locking. A failed capture is delivered too, as
            // an empty optional, so the caller isn't left waiting.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [done, image = std::move(image)] {
                    if (done) done(image);
                },
                Qt::QueuedConnection);
        });
    });
}

} // namespace quayline
