#pragma once

#include "platform/WindowCapture.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <chrono>

namespace platform::sim {

class SimDisplays;
class SimWindowServer;

// Generated window images: each window is an opaque fill of its own colour, the size of its frame
// (× the display's pixel ratio at best resolution). Minimized and unknown windows have no pixels.
class SimWindowCapture : public WindowCapture {
    Q_OBJECT
public:
    SimWindowCapture(const SimWindowServer& windows, const SimDisplays& displays, const Workspace& workspace);

    std::optional<QImage> captureWindow(WindowId windowID, Resolution resolution) override;
    // The windows that have pixels: known, not minimized, not empty; a failing capture still counts.
    QList<WindowId> capturableWindows(const QList<WindowId>& windowIDs) override;
    std::optional<QImage> captureDisplay(quint32 displayID, const QList<WindowId>& leaveOutWindows,
                                         pid_t leaveOutPID) override;
    std::optional<QImage> captureRegion(quint32 displayID, const QRectF& rect, double scale) override;
    std::optional<ShareableContent> shareableContent() override;

    // The colour a window's generated image is filled with.
    static QRgb colorOf(WindowId windowID);

    // Scripting (any thread).
    // A window whose pixels are all transparent.
    void setTransparent(WindowId windowID, bool transparent);
    // A window the server gives no image for, though it has pixels.
    void setCaptureFails(WindowId windowID, bool fails);
    // False: the shareable content request gives nothing.
    void setShareableContentAvailable(bool available) { m_contentAvailable = available; }
    // Each window capture takes this long (real time), so that captures overlap.
    void setCaptureDuration(std::chrono::milliseconds duration) { m_captureDuration = duration.count(); }
    int windowCaptureCount() const { return m_captures; }
    int shareableContentRequestCount() const { return m_contentRequests; }
    // The most window captures that were running at once.
    int mostConcurrentCaptures() const { return m_mostConcurrent; }

private:
    struct Display {
        quint32 id;
        QRectF frame; // top-left origin
        qreal devicePixelRatio;
    };
    QList<Display> displayList() const;

    const SimWindowServer& m_windows;
    const SimDisplays& m_displays;
    const Workspace& m_workspace;
    mutable QMutex m_lock;
    QSet<WindowId> m_transparent;
    QSet<WindowId> m_failing;
    std::atomic<bool> m_contentAvailable{true};
    std::atomic<long long> m_captureDuration{0};
    std::atomic<int> m_captures{0};
    std::atomic<int> m_contentRequests{0};
    std::atomic<int> m_inFlight{0};
    std::atomic<int> m_mostConcurrent{0};
};

} // namespace platform::sim
