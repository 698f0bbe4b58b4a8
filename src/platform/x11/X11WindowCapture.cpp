#include "platform/x11/X11WindowCapture.h"

#include "platform/Displays.h"
#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

#include <QPainter>
#include <QRegion>

#include <xcb/composite.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::x11 {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

bool hasWmState(X11Connection& x, xcb_window_t window) {
    const xcb_atom_t wmState = x.atom("WM_STATE");
    return x.property(window, wmState, wmState, 2).has_value();
}

// The client window inside a top-level frame (the frame itself for an unmanaged window).
xcb_window_t clientOf(X11Connection& x, xcb_window_t frame, int depth = 2) {
    if (hasWmState(x, frame)) return frame;
    if (depth == 0) return XCB_WINDOW_NONE;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x.connection(), xcb_query_tree(x.connection(), frame), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i)
        if (const xcb_window_t client = clientOf(x, children[i], depth - 1); client != XCB_WINDOW_NONE) return client;
    return XCB_WINDOW_NONE;
}

// The server's 32-bit pixels of a depth-24 drawable as an opaque image: their fourth byte is undefined (0 on
// most servers), and Qt's opaque format wants 0xff there, so it is set while copying.
QImage opaqueImageOf(const uint8_t* data, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    const auto* source = reinterpret_cast<const quint32*>(data);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = source[qsizetype(y) * width + x] | 0xff000000u;
    }
    return image;
}

// The window's bounding shape in its own coordinates; nothing when it is not shaped.
std::optional<QRegion> boundingShapeOf(xcb_connection_t* c, xcb_window_t window) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shape_id);
    if (!extension || !extension->present) return std::nullopt;
    Reply<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr));
    if (!extents || !extents->bounding_shaped) return std::nullopt;
    Reply<xcb_shape_get_rectangles_reply_t> rectangles(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!rectangles) return std::nullopt;
    QRegion shape;
    const xcb_rectangle_t* each = xcb_shape_get_rectangles_rectangles(rectangles.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(rectangles.get()); ++i)
        shape += QRect(each[i].x, each[i].y, each[i].width, each[i].height);
    return shape;
}

// Clear outside the shape: what a shaped window's pixmap holds there is never shown.
QImage cutToShape(QImage image, const QRegion& shape) {
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setClipRegion(QRegion(image.rect()).subtracted(shape));
    painter.fillRect(image.rect(), Qt::transparent);
    return image;
}

} // namespace

X11WindowCapture::X11WindowCapture(std::shared_ptr<X11Connection> connection, const WindowServer& windows,
                                   Displays& displays)
    : m_connection(std::move(connection))
    , m_windows(windows)
    , m_screens(displays) {
    if (m_connection->isValid()) {
        xcb_connection_t* c = m_connection->connection();
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_composite_id);
        if (extension && extension->present) {
            Reply<xcb_composite_query_version_reply_t> version(
                xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 2), nullptr));
            m_hasComposite = version && (version->major_version > 0 || version->minor_version >= 2);
        }
    }
    refreshDisplays(displays);
    connect(&displays, &Displays::displaysChanged, this, [this, &displays] { refreshDisplays(displays); });
}

void X11WindowCapture::refreshDisplays(const Displays& displays) {
    const QList<DisplayInfo> list = displays.displays();
    qreal primaryHeight = 0;
    for (const DisplayInfo& display : list)
        if (display.isMain) primaryHeight = display.frame.height();
    QList<ShareableDisplay> converted;
    for (const DisplayInfo& display : list)
        converted.append({display.displayID, toTopLeftOrigin(display.frame, primaryHeight)});
    QMutexLocker locker(&m_lock);
    m_displays = converted;
}

std::optional<QRectF> X11WindowCapture::displayFrame(quint32 displayID) const {
    QMutexLocker locker(&m_lock);
    for (const ShareableDisplay& display : m_displays)
        if (display.displayID == displayID) return display.frame;
    return std::nullopt;
}

std::optional<QImage> X11WindowCapture::captureDrawable(xcb_window_t window) {
    if (!m_connection->isValid() || window == XCB_WINDOW_NONE) return std::nullopt;
    xcb_connection_t* c = m_connection->connection();
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // An unmapped window has no pixels: its pixmap would be empty or stale.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0) return std::nullopt;
    if (geometry->depth != 24 && geometry->depth != 32) return std::nullopt;

    xcb_drawable_t drawable = window;
    xcb_pixmap_t pixmap = XCB_PIXMAP_NONE;
    if (m_hasComposite) {
        // Redirecting an already redirected window is harmless; automatic redirection by several clients is
        // allowed, so a compositing manager is not disturbed.
        Reply<xcb_generic_error_t> redirectError(
            xcb_request_check(c, xcb_composite_redirect_window_checked(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
        pixmap = xcb_generate_id(c);
        Reply<xcb_generic_error_t> nameError(
            xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap)));
        if (nameError)
            pixmap = XCB_PIXMAP_NONE;
        else
            drawable = pixmap;
    }
    Reply<xcb_generic_error_t> error;
    xcb_generic_error_t* rawError = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0, geometry->width, geometry->height, ~0u),
        &rawError));
    error.reset(rawError);
    if (pixmap != XCB_PIXMAP_NONE) xcb_free_pixmap(c, pixmap);
    if (!image) return std::nullopt;

    const int width = geometry->width;
    const int height = geometry->height;
    const int length = xcb_get_image_data_length(image.get());
    if (length < width * height * 4) return std::nullopt; // not 32 bits per pixel
    QImage picture = geometry->depth == 24 ? opaqueImageOf(xcb_get_image_data(image.get()), width, height)
                                           : QImage(xcb_get_image_data(image.get()), width, height, width * 4,
                                                    QImage::Format_ARGB32_Premultiplied)
                                                 .copy();
    if (const std::optional<QRegion> shape = boundingShapeOf(c, window)) return cutToShape(std::move(picture), *shape);
    return picture;
}

std::optional<QImage> X11WindowCapture::captureArea(xcb_drawable_t drawable, const QRect& area) {
    if (drawable == XCB_NONE || area.isEmpty()) return std::nullopt;
    xcb_connection_t* c = m_connection->connection();
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, drawable), nullptr));
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32)) return std::nullopt;
    const QRect inside = area.intersected(QRect(0, 0, geometry->width, geometry->height));
    if (inside.isEmpty()) return std::nullopt;
    xcb_generic_error_t* rawError = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(inside.x()), int16_t(inside.y()),
                      uint16_t(inside.width()), uint16_t(inside.height()), ~0u),
        &rawError));
    Reply<xcb_generic_error_t> error(rawError);
    if (!image || xcb_get_image_data_length(image.get()) < inside.width() * inside.height() * 4) return std::nullopt;
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawImage(inside.topLeft() - area.topLeft(),
                      opaqueImageOf(xcb_get_image_data(image.get()), inside.width(), inside.height()));
    return picture;
}

std::optional<QImage> X11WindowCapture::captureWindow(WindowId windowID, Resolution) {
    return captureDrawable(windowID);
}

QList<WindowId> X11WindowCapture::capturableWindows(const QList<WindowId>& windowIDs) {
    if (!m_connection->isValid() || windowIDs.isEmpty()) return {};
    xcb_connection_t* c = m_connection->connection();
    // Every request first, then the replies: one round trip for the whole list.
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(size_t(windowIDs.size()));
    for (const WindowId id : windowIDs)
        cookies.push_back(xcb_get_window_attributes(c, id));
    QList<WindowId> capturable;
    for (qsizetype i = 0; i < windowIDs.size(); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, cookies[size_t(i)], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) capturable.append(windowIDs[i]);
    }
    return capturable;
}

std::optional<QImage> X11WindowCapture::captureDisplay(quint32 displayID, const QList<WindowId>& leaveOutWindows,
                                                       pid_t leaveOutPID) {
    const std::optional<QRectF> logical = displayFrame(displayID);
    if (!logical || logical->isEmpty() || !m_connection->isValid()) return std::nullopt;
    const QRectF frame = m_screens.devicePixels().toDevice(*logical);
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x.rootWindow()), nullptr));
    if (!tree) return std::nullopt;

    // The windows to draw, bottom to top, and what of the screen the ones left out hide: an unmapped one nothing,
    // a translucent one under a compositing manager only what it paints (our own cover shows the desktop through),
    // any other its whole frame.
    struct Shown {
        xcb_window_t window;
        QPointF origin;
        QRect area; // with its border
    };
    std::vector<Shown> shown;
    std::vector<Shown> blended;
    QRegion leftOut;
    const bool composited = x.hasCompositingManager();
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const xcb_window_t child = children[i];
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr));
        if (!geometry) continue;
        const QRectF childFrame(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                                geometry->height + 2 * geometry->border_width);
        if (!childFrame.intersects(frame)) continue;
        const Shown placed{child,
                           QPointF(geometry->x + geometry->border_width, geometry->y + geometry->border_width) -
                               frame.topLeft(),
                           childFrame.translated(-frame.topLeft()).toAlignedRect()};
        const xcb_window_t client = clientOf(x, child);
        // Windows the window manager leaves alone (our covers, panels and tooltips) have no client inside.
        const xcb_window_t own = client != XCB_WINDOW_NONE ? client : child;
        if (leaveOutWindows.contains(own) || leaveOutWindows.contains(child) ||
            (leaveOutPID != 0 && (x.ownerPid(own) == leaveOutPID || x.clientPid(own) == leaveOutPID))) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            if (composited && geometry->depth == 32)
                blended.push_back(placed);
            else
                leftOut += placed.area;
            continue;
        }
        shown.push_back(placed);
    }

    QImage result(frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The screen as it shows now is the base: under a compositing manager it holds the desktop as the manager
    // paints it, which no other request tells (a session whose wallpaper is no window and whose root names no
    // picture); without one, the windows below give the same pixels again.
    const std::optional<QImage> onScreen = captureArea(x.rootWindow(), frame.toAlignedRect());
    if (onScreen) painter.drawImage(QPointF(0, 0), *onScreen);
    // Cleared where a window left out shows (everywhere, without the screen's pixels), a translucent one as far as
    // it paints.
    QRegion unknown = onScreen ? leftOut : QRegion(result.rect());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : unknown)
        painter.fillRect(rect, Qt::transparent);
    if (onScreen) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        for (const Shown& window : blended)
            if (const std::optional<QImage> image = captureDrawable(window.window)) {
                painter.drawImage(window.origin, *image);
                unknown += window.area;
            }
    }
    if (unknown.isEmpty()) return result;
    // What is clear shows the windows there and, beneath them, only the root's background picture where a setter
    // left one (compositing managers paint the same): drawn behind what is left, the topmost first. Elsewhere the
    // screen already shows the windows as the compositing manager draws them, its window opacity and translucency
    // included: drawn again, they would not look as they show.
    painter.setClipRegion(unknown);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    for (auto window = shown.rbegin(); window != shown.rend(); ++window)
        if (unknown.intersects(window->area))
            if (const std::optional<QImage> image = captureDrawable(window->window))
                painter.drawImage(window->origin, *image);
    for (const char* name : {"_XROOTPMAP_ID", "_XSETROOT_ID"})
        if (const std::optional<uint32_t> background = x.cardinal(x.rootWindow(), x.atom(name), XCB_ATOM_PIXMAP))
            if (const std::optional<QImage> picture = captureArea(*background, frame.toAlignedRect())) {
                painter.drawImage(QPointF(0, 0), *picture);
                break;
            }
    return result;
}

std::optional<QImage> X11WindowCapture::captureRegion(quint32 displayID, const QRectF& rect, double scale) {
    const std::optional<QRectF> frame = displayFrame(displayID);
    if (!frame || !frame->intersects(rect) || !(scale > 0)) return std::nullopt;
    const QSize size(int(rect.width() * scale), int(rect.height() * scale));
    if (size.isEmpty()) return std::nullopt;
    const std::optional<QImage> whole = captureDisplay(displayID, {}, 0);
    if (!whole) return std::nullopt;
    const DevicePixels pixels = m_screens.devicePixels();
    return whole->copy(pixels.toDevice(rect).translated(-pixels.toDevice(*frame).topLeft()).toRect())
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<ShareableContent> X11WindowCapture::shareableContent() {
    if (!m_connection->isValid()) return std::nullopt;
    ShareableContent content;
    for (const WindowInfo& window : m_windows.windows()) {
        if (!window.isOnScreen || window.isDesktopElement) continue;
        content.windows.append(ShareableWindow::of(window));
    }
    QMutexLocker locker(&m_lock);
    content.displays = m_displays;
    return content;
}

} // namespace platform::x11
