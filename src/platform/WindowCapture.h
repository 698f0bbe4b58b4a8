#pragma once

#include "platform/WindowServer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace platform {

// Frames here are window-server coordinates: global, origin at the top-left of the primary screen.
struct ShareableWindow {
    WindowId windowID = 0;
    pid_t ownerPID = 0;
    QString ownerBundleIdentifier; // empty when the owner has none
    QString title;
    QRectF frame;
    int layer = 0; // 0 for ordinary windows
    bool isOnScreen = true;

    bool operator==(const ShareableWindow&) const = default;

    // The window as the window server lists it (no bundle identifier: the server knows only pids).
    static ShareableWindow of(const WindowInfo& window) {
        return ShareableWindow{window.id,    window.ownerPid, QString(),        window.title.value_or(QString()),
                               window.frame, window.level,    window.isOnScreen};
    }
};

struct ShareableDisplay {
    quint32 displayID = 0;
    QRectF frame;

    bool operator==(const ShareableDisplay&) const = default;
};

// What may be captured now: the on-screen windows front to back (desktop windows left out) and the displays.
struct ShareableContent {
    QList<ShareableWindow> windows;
    QList<ShareableDisplay> displays;
};

// Images of windows and displays (whether capturing is allowed is Permissions' answer). Every operation may be called
// from any thread and blocks its caller; a failure is simply no image, the caller decides what it means.
class WindowCapture : public QObject {
    Q_OBJECT
public:
    enum class Resolution { nominal, best };

    ~WindowCapture() override = default;

    // The window's own pixels, its size that of the window. Nothing when the window is gone or has no pixels
    // (unmapped or minimized).
    virtual std::optional<QImage> captureWindow(WindowId windowID, Resolution resolution) = 0;
    // The windows among those given that have pixels now, in the order given; one round trip for all of them, so
    // callers ask before they queue captures.
    virtual QList<WindowId> capturableWindows(const QList<WindowId>& windowIDs) = 0;
    // The display's whole area as the on-screen windows paint it, without the windows given and without every
    // window of leaveOutPID (0: none). Nothing when the display is unknown.
    virtual std::optional<QImage> captureDisplay(quint32 displayID, const QList<WindowId>& leaveOutWindows,
                                                 pid_t leaveOutPID) = 0;
    // A rectangle of one display (global coordinates), output size rect size × scale. Nothing when the display
    // is unknown or the rectangle lies outside it.
    virtual std::optional<QImage> captureRegion(quint32 displayID, const QRectF& rect, double scale) = 0;
    // Nothing when the window system gave no answer.
    virtual std::optional<ShareableContent> shareableContent() = 0;

protected:
    WindowCapture() = default;
};

} // namespace platform
