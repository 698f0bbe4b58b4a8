#include "platform/x11/X11ScreenPicker.h"

#include "platform/DevicePixels.h"
#include "platform/Displays.h"
#include "platform/WindowCapture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace platform::x11 {

using namespace std::chrono_literals;

// The frozen displays, veiled except where the rectangle or the window under the pointer lies. A pixel pick
// veils nothing and shows the pixels around the pointer magnified beside it.
class ScreenPickerOverlay : public QWidget {
public:
    // The magnified patch: this many device pixels a side, each shown this many times larger, this far from
    // the pointer.
    static constexpr int loupePixels = 9;
    static constexpr int loupeZoom = 10;
    static constexpr int loupeOffset = 24;
    static constexpr auto grabRetry = 25ms;
    static constexpr int grabAttempts = 40;
    // The window manager and the server may be slow to show the window on a loaded machine.
    static constexpr int unexposedTicks = 400;

    ScreenPickerOverlay(X11ScreenPicker& picker, ScreenPicker::Mode mode, QImage frozen, QRect deviceArea,
                        DevicePixels pixels, QList<WindowInfo> windows, WindowCapture& capture)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint)
        , m_picker(picker)
        , m_mode(mode)
        , m_frozen(std::move(frozen))
        , m_deviceArea(deviceArea)
        , m_pixels(std::move(pixels))
        , m_windows(std::move(windows))
        , m_capture(capture) {
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
        setGeometry(m_pixels.toLogical(QRectF(deviceArea)).toAlignedRect());
        m_grabTimer.setInterval(grabRetry);
        connect(&m_grabTimer, &QTimer::timeout, this, [this] { tryGrab(); });
        qApp->installEventFilter(this);
    }

    ~ScreenPickerOverlay() override { release(); }

    void start() {
        show();
        raise();
        m_grabTimer.start();
    }

    // Gives the pointer and the keyboard back.
    void release() {
        m_grabTimer.stop();
        qApp->removeEventFilter(this);
        if (QWindow* window = windowHandle(); window && m_grabbed) {
            window->setMouseGrabEnabled(false);
            window->setKeyboardGrabEnabled(false);
        }
        m_grabbed = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Escape reaches whichever of our windows Qt thinks has the keyboard.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            end(ScreenPick::cancelled());
            return true;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF whole = rect();
        painter.drawImage(whole, m_frozen);
        if (m_mode == ScreenPicker::Mode::pixel) {
            if (m_aimed) paintLoupe(painter);
            return;
        }
        painter.fillRect(whole, QColor(0, 0, 0, 90));
        const std::optional<QRect> lit = highlighted();
        if (!lit || lit->isEmpty()) return;
        const QRect inImage = lit->translated(-m_deviceArea.topLeft()).intersected(m_frozen.rect());
        const QRectF onScreen = toLocal(QRectF(*lit));
        painter.drawImage(onScreen, m_frozen, QRectF(inImage));
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(onScreen.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            end(ScreenPick::cancelled());
            return;
        }
        m_pressed = toDevice(event->globalPosition());
        m_current = *m_pressed;
        update();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        m_current = toDevice(event->globalPosition());
        m_aimed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_pressed) return;
        m_current = toDevice(event->globalPosition());
        end(picked());
    }

private:
    QPoint toDevice(QPointF global) const { return m_pixels.toDevice(global).toPoint(); }
    QRectF toLocal(const QRectF& device) const {
        return m_pixels.toLogical(device).translated(-QPointF(geometry().topLeft()));
    }

    std::optional<WindowInfo> windowAt(QPoint point) const {
        for (const WindowInfo& window : m_windows)
            if (window.frame.toAlignedRect().contains(point)) return window;
        return std::nullopt;
    }

    QRect dragged() const {
        if (!m_pressed) return {};
        // From corner to corner: a drag of 100 pixels picks 100 pixels.
        const QPoint corner(std::min(m_pressed->x(), m_current.x()), std::min(m_pressed->y(), m_current.y()));
        const QSize size(std::abs(m_current.x() - m_pressed->x()), std::abs(m_current.y() - m_pressed->y()));
        return QRect(corner, size).intersected(m_deviceArea);
    }

    // Where the patch goes: below and right of the pointer, on the other side where that leaves the displays.
    QRect loupeFrame() const {
        const int side = loupePixels * loupeZoom + 2;
        QPoint at = m_current + QPoint(loupeOffset, loupeOffset);
        if (at.x() + side > m_deviceArea.right() + 1) at.setX(m_current.x() - loupeOffset - side);
        if (at.y() + side > m_deviceArea.bottom() + 1) at.setY(m_current.y() - loupeOffset - side);
        return QRect(at, QSize(side, side));
    }

    void paintLoupe(QPainter& painter) const {
        const QRect frame = loupeFrame();
        const QRect inner = frame.adjusted(1, 1, -1, -1);
        const QRect source = QRect(m_current - QPoint(loupePixels / 2, loupePixels / 2), QSize(loupePixels, loupePixels))
                                 .translated(-m_deviceArea.topLeft());
        // Beyond the displays' edge the patch shows black; each pixel stays a sharp square.
        QImage patch(loupePixels, loupePixels, QImage::Format_RGB32);
        patch.fill(Qt::black);
        {
            QPainter patchPainter(&patch);
            const QRect visible = source.intersected(m_frozen.rect());
            patchPainter.drawImage(visible.topLeft() - source.topLeft(), m_frozen, visible);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(toLocal(QRectF(inner)), patch);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(toLocal(QRectF(frame)).adjusted(0.5, 0.5, -0.5, -0.5));
        // The picked pixel: a black and a white square, seen on any colour.
        const QRect centre(inner.topLeft() + QPoint(loupePixels / 2, loupePixels / 2) * loupeZoom,
                           QSize(loupeZoom, loupeZoom));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(toLocal(QRectF(centre)).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(toLocal(QRectF(centre)).adjusted(1.5, 1.5, -1.5, -1.5));
        painter.restore();
    }

    std::optional<QRect> highlighted() const {
        if (m_mode == ScreenPicker::Mode::region) return m_pressed ? std::optional<QRect>(dragged()) : std::nullopt;
        const std::optional<WindowInfo> window = windowAt(m_current);
        if (!window) return std::nullopt;
        return window->frame.toAlignedRect().intersected(m_deviceArea);
    }

    ScreenPick picked() const {
        ScreenPick pick;
        if (m_mode == ScreenPicker::Mode::pixel) {
            const QRect pixel = QRect(m_current, QSize(1, 1)).intersected(m_deviceArea);
            if (pixel.isEmpty()) return ScreenPick::cancelled();
            pick.rect = pixel;
            pick.image = m_frozen.copy(pixel.translated(-m_deviceArea.topLeft()));
            pick.color = pick.image.pixelColor(0, 0).toRgb();
        } else if (m_mode == ScreenPicker::Mode::region) {
            // A click without a drag picks nothing.
            const QRect area = dragged();
            if (area.width() < 2 || area.height() < 2) return ScreenPick::cancelled();
            pick.rect = area;
            pick.image = m_frozen.copy(area.translated(-m_deviceArea.topLeft()));
        } else {
            const std::optional<WindowInfo> window = windowAt(m_current);
            if (!window) return ScreenPick::cancelled();
            pick.window = window->id;
            pick.rect = window->frame.toAlignedRect();
            // Its own pixels, whatever covered it; else what the frozen displays show of it.
            if (std::optional<QImage> own = m_capture.captureWindow(window->id, WindowCapture::Resolution::best);
                own && !own->isNull())
                pick.image = std::move(*own);
            else
                pick.image = m_frozen.copy(pick.rect.intersected(m_deviceArea).translated(-m_deviceArea.topLeft()));
        }
        pick.outcome = ScreenPick::Outcome::picked;
        return pick;
    }

    void tryGrab() {
        QWindow* window = windowHandle();
        // A window that is not on screen yet cannot be given the grab: only tries on a shown window count.
        if (!window || !window->isExposed()) {
            if (++m_unexposedTicks >= unexposedTicks) end(ScreenPick::refused());
            return;
        }
        // Qt's pointer grab reports success even when another client holds the pointer, so the pointer is
        // taken here first, where the answer is read; Qt's grab then replaces ours on the same window.
        const bool pointerTaken = takePointer(window);
        if (pointerTaken && window->setMouseGrabEnabled(true)) {
            if (window->setKeyboardGrabEnabled(true)) {
                m_grabbed = true;
                m_grabTimer.stop();
                m_current = toDevice(QCursor::pos());
                m_aimed = true;
                update();
                return;
            }
            window->setMouseGrabEnabled(false);
        } else if (pointerTaken) {
            givePointerBack();
        }
        if (++m_attempts >= grabAttempts) end(ScreenPick::refused());
    }

    static xcb_connection_t* qtConnection() {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->connection() : nullptr;
    }

    // Whether the pointer could be grabbed for the window; false while another client holds it. The grab is of
    // the kind Qt's is, so Qt's own grab that follows on the same window replaces it.
    bool takePointer(QWindow* window) {
        xcb_connection_t* c = qtConnection();
        if (!c) return false;
        std::unique_ptr<xcb_input_xi_get_client_pointer_reply_t, decltype(&std::free)> pointer(
            xcb_input_xi_get_client_pointer_reply(c, xcb_input_xi_get_client_pointer(c, XCB_NONE), nullptr),
            &std::free);
        if (!pointer) return false;
        m_pointerDevice = pointer->deviceid;
        const uint32_t mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE |
                              XCB_INPUT_XI_EVENT_MASK_MOTION | XCB_INPUT_XI_EVENT_MASK_ENTER |
                              XCB_INPUT_XI_EVENT_MASK_LEAVE;
        std::unique_ptr<xcb_input_xi_grab_device_reply_t, decltype(&std::free)> reply(
            xcb_input_xi_grab_device_reply(
                c,
                xcb_input_xi_grab_device(c, xcb_window_t(window->winId()), XCB_CURRENT_TIME, XCB_NONE,
                                         m_pointerDevice, XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC,
                                         XCB_INPUT_GRAB_OWNER_NO_OWNER, 1, &mask),
                nullptr),
            &std::free);
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }

    void givePointerBack() {
        if (xcb_connection_t* c = qtConnection()) {
            xcb_input_xi_ungrab_device(c, XCB_CURRENT_TIME, m_pointerDevice);
            xcb_flush(c);
        }
    }

    void end(ScreenPick pick) {
        if (m_ended) return;
        m_ended = true;
        release();
        hide();
        close();
        m_picker.finish(std::move(pick));
    }

    X11ScreenPicker& m_picker;
    ScreenPicker::Mode m_mode;
    QImage m_frozen;
    QRect m_deviceArea;
    DevicePixels m_pixels;
    QList<WindowInfo> m_windows;
    WindowCapture& m_capture;
    QTimer m_grabTimer;
    int m_attempts = 0;
    int m_unexposedTicks = 0;
    xcb_input_device_id_t m_pointerDevice = 0;
    bool m_grabbed = false;
    bool m_ended = false;
    // Whether m_current holds where the pointer is.
    bool m_aimed = false;
    std::optional<QPoint> m_pressed;
    QPoint m_current;
};

X11ScreenPicker::X11ScreenPicker(WindowCapture& capture, const WindowServer& windows, const Displays& displays)
    : m_capture(capture)
    , m_windows(windows)
    , m_displays(displays) {}

X11ScreenPicker::~X11ScreenPicker() {
    m_done = {};
    delete m_overlay.data();
    delete m_ended.data();
}

bool X11ScreenPicker::pick(Mode mode, std::function<void(const ScreenPick&)> done) {
    if (m_done || !done) return false;
    m_done = std::move(done);
    const std::optional<ShareableContent> content = m_capture.shareableContent();
    QRect area;
    if (content)
        for (const ShareableDisplay& display : content->displays)
            area = area.united(display.frame.toAlignedRect());
    if (area.isEmpty()) {
        finish(ScreenPick::refused());
        return true;
    }
    QImage frozen(area.size(), QImage::Format_RGB32);
    frozen.fill(Qt::black);
    {
        QPainter painter(&frozen);
        for (const ShareableDisplay& display : content->displays)
            if (const std::optional<QImage> image = m_capture.captureDisplay(display.displayID, {}, 0))
                painter.drawImage(display.frame.toAlignedRect().topLeft() - area.topLeft(), *image);
    }
    // Front to back, as a click finds them.
    QList<WindowInfo> windows;
    for (const WindowInfo& window : m_windows.windows())
        if (window.isOnScreen && !window.isDesktopElement && !window.frame.isEmpty()) windows.append(window);
    // The last pick's window goes before this one takes the grab, so nothing of its going can touch the new grab.
    delete m_ended.data();
    auto* overlay = new ScreenPickerOverlay(*this, mode, std::move(frozen), area,
                                            DevicePixels::of(m_displays.displays()), std::move(windows), m_capture);
    m_overlay = overlay;
    overlay->start();
    return true;
}

void X11ScreenPicker::cancel() {
    if (!m_done) return;
    if (m_overlay) {
        m_overlay->release();
        m_overlay->close();
    }
    finish(ScreenPick::cancelled());
}

void X11ScreenPicker::finish(ScreenPick pick) {
    if (!m_done) return;
    std::function<void(const ScreenPick&)> done = std::move(m_done);
    m_done = {};
    if (m_overlay) m_overlay->deleteLater();
    m_ended = m_overlay;
    m_overlay.clear();
    // After the grab is gone and the overlay is down, on a turn of its own.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), pick = std::move(pick)] { done(pick); }, Qt::QueuedConnection);
}

} // namespace platform::x11
