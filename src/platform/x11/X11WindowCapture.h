#pragma once

#include "platform/WindowCapture.h"

#include <QMutex>

#include <xcb/xcb.h>

#include <memory>

namespace platform {
class Displays;
}

namespace platform::x11 {

class X11Connection;

// Window images from XComposite named pixmaps read with xcb_get_image: a captured window is redirected
// (automatically, so the server still paints it) and stays so, which keeps its pixmap current even while
// other windows cover it. An unmapped window (minimized, on another desktop) has no pixels. Without the
// Composite extension the window's visible pixels are read instead. Images have the server's device pixels.
class X11WindowCapture : public WindowCapture {
    Q_OBJECT
public:
    // Built on the main thread; the display list is kept from there.
    X11WindowCapture(std::shared_ptr<X11Connection> connection, const WindowServer& windows, Displays& displays);

    std::optional<QImage> captureWindow(WindowId windowID, Resolution resolution) override;
    // Viewable windows only: a composite pixmap can be named for nothing else, and the window manager unmaps
    // minimized windows and those on other desktops.
    QList<WindowId> capturableWindows(const QList<WindowId>& windowIDs) override;
    std::optional<QImage> captureDisplay(quint32 displayID, const QList<WindowId>& leaveOutWindows,
                                         pid_t leaveOutPID) override;
    std::optional<QImage> captureRegion(quint32 displayID, const QRectF& rect, double scale) override;
    std::optional<ShareableContent> shareableContent() override;

private:
    std::optional<QImage> captureDrawable(xcb_window_t window);
    // The part of a pixmap or window that lies in `area` (its own coordinates), black where it has none.
    std::optional<QImage> captureArea(xcb_drawable_t drawable, const QRect& area);
    std::optional<QRectF> displayFrame(quint32 displayID) const;
    void refreshDisplays(const Displays& displays);

    std::shared_ptr<X11Connection> m_connection;
    const WindowServer& m_windows;
    const Displays& m_screens;
    bool m_hasComposite = false;
    mutable QMutex m_lock;
    QList<ShareableDisplay> m_displays; // top-left origin
};

} // namespace platform::x11
