/*
 * Keeps bands along the screen's edges free of other windows by giving each owner an invisible
 * dock window whose strut properties tell the window manager how much space to leave. `reserve()`
 * drives it: the first band for an owner creates the window, a different one rewrites its strut,
 * and none destroys it. Inner edges are remembered apart from the reservations, so `isOwnEdge()`
 * still recognises a band that has since moved or gone. Requests share the caller's connection,
 * and some helpers wait on it for a reply.
 */
#include "platform/x11/X11ReservedBands.h"

#include <QCoreApplication>

#include <xcb/shape.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace platform::x11 {

namespace {

using Edge = ReservedBand::Edge;

// Enough for a band that moves a few times (an icon size or a panel changing) before the manager writes its area.
constexpr qsizetype keptEdges = 16;
// What `_NET_WM_DESKTOP` holds for a window shown on all desktops.
constexpr uint32_t allDesktops = 0xFFFFFFFFu;

// Rounds to the nearest pixel and clamps below at zero, since a negative value cast to unsigned
// would wrap into an enormous strut: 31.5 gives 32, -3.2 gives 0.
uint32_t whole(double value) {
    return uint32_t(std::max(0L, std::lround(value)));
}

// The coordinate of the band's side that faces the screen's middle: a top band at y 0 with height
// 32 gives 32, a bottom band at y 1040 gives 1040.
double innerEdge(const ReservedBand& band) {
    const QRectF& r = band.rect;
    switch (band.edge) {
    case Edge::left:
        return r.x() + r.width();
    case Edge::right:
        return r.x();
    case Edge::top:
        return r.y() + r.height();
    case Edge::bottom:
        break;
    }
    return r.y();
}

} // namespace

X11ReservedBands::X11ReservedBands(xcb_connection_t* connection)
    : m_connection(connection) {
    // Uses the first screen's root; `reserve()` refuses to work while there is none.
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data) m_root = screen->root;
}

X11ReservedBands::~X11ReservedBands() {
    // The connection is borrowed and must outlive this object. It stays open afterwards, so the
    // windows have to be destroyed explicitly or their struts would stay in force.
    if (xcb_connection_has_error(m_connection)) return;
    for (const Reservation& reservation : std::as_const(m_reservations))
        xcb_destroy_window(m_connection, reservation.window);
    xcb_flush(m_connection);
}

// Waits for the server the first time a name is asked for, then answers from the cache. A failed
// lookup is not cached, so the next call tries again.
xcb_atom_t X11ReservedBands::atom(const char* name) {
    const QByteArray key(name);
    if (const auto found = m_atoms.constFind(key); found != m_atoms.cend()) return *found;
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(key.size()), name), nullptr),
        &std::free);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (atom != XCB_ATOM_NONE) m_atoms.insert(key, atom);
    return atom;
}

// Struts are measured from the root window's edges, not the monitor's. On a 3840x1080 root, a
// bottom band at x 1920, y 1040, sized 1920x40, gives bottom 40 with the span 1920 to 3839.
std::array<uint32_t, 12> X11ReservedBands::partialStrut(const ReservedBand& band, QSizeF rootSize) {
    // left, right, top, bottom, then each edge's span: its first and last pixel.
    std::array<uint32_t, 12> values{};
    const QRectF& r = band.rect;
    // Spans include their last pixel, hence the -1; the max keeps the last from falling before the
    // first when the band is thinner than a pixel.
    const uint32_t firstX = whole(r.x()), lastX = whole(std::max(r.x(), r.x() + r.width() - 1));
    const uint32_t firstY = whole(r.y()), lastY = whole(std::max(r.y(), r.y() + r.height() - 1));
    switch (band.edge) {
    case Edge::left:
        values[0] = whole(r.x() + r.width());
        values[4] = firstY;
        values[5] = lastY;
        break;
    case Edge::right:
        values[1] = whole(rootSize.width() - r.x());
        values[6] = firstY;
        values[7] = lastY;
        break;
    case Edge::top:
        values[2] = whole(r.y() + r.height());
        values[8] = firstX;
        values[9] = lastX;
        break;
    case Edge::bottom:
        values[3] = whole(rootSize.height() - r.y());
        values[10] = firstX;
        values[11] = lastX;
        break;
    }
    return values;
}

// Because a strut starts at the root's edge, it can cut through a neighbouring monitor. The band
// is stretched to the outer edge of all monitors and tested against the others. With two 1920-wide
// monitors side by side, a 60-pixel left band on the right one reaches from 0 to 1980 and covers
// the first: false.
bool X11ReservedBands::keepsOnlyItsMonitor(const ReservedBand& band, const QList<QRectF>& monitors) {
    QRectF all = band.rect;
    for (const QRectF& monitor : monitors)
        all |= monitor;
    QRectF reach = band.rect;
    switch (band.edge) {
    case Edge::left:
        reach.setLeft(all.left());
        break;
    case Edge::right:
        reach.setRight(all.right());
        break;
    case Edge::top:
        reach.setTop(all.top());
        break;
    case Edge::bottom:
        reach.setBottom(all.bottom());
        break;
    }
    const QPointF centre = band.rect.center();
    // The monitor holding the band's centre counts as its own and is skipped; merely touching
    // another one is no overlap.
    return std::none_of(monitors.cbegin(), monitors.cend(), [&](const QRectF& monitor) {
        return !monitor.contains(centre) && !reach.intersected(monitor).isEmpty();
    });
}

// Returns whether a request went out, not whether the manager honoured it. An unchanged band, or
// removing one that was not there, sends nothing and gives false.
bool X11ReservedBands::reserve(const QString& owner, const std::optional<ReservedBand>& band) {
    if (m_root == XCB_WINDOW_NONE || xcb_connection_has_error(m_connection)) return false;
    const auto found = m_reservations.find(owner);
    if (!band) {
        if (found == m_reservations.end()) return false;
        xcb_destroy_window(m_connection, found->window);
        m_reservations.erase(found);
        xcb_flush(m_connection);
        return true;
    }
    if (found != m_reservations.end() && found->band == *band) return false;
    // Noted before the strut is sent, so the edge is already known when the manager reacts to it.
    noteEdge(*band);
    if (found != m_reservations.end()) {
        found->band = *band;
        writeStrut(found->window, *band);
    } else {
        m_reservations.insert(owner, Reservation{createWindow(*band), *band});
    }
    xcb_flush(m_connection);
    return true;
}

bool X11ReservedBands::isOwnWindow(xcb_window_t window) const {
    return std::any_of(m_reservations.cbegin(), m_reservations.cend(),
                       [&](const Reservation& reservation) { return reservation.window == window; });
}

// Matches within half a pixel, against earlier edges of that side as well as current ones.
bool X11ReservedBands::isOwnEdge(Edge edge, double at) const {
    const QList<double>& edges = m_innerEdges[size_t(edge)];
    return std::any_of(edges.cbegin(), edges.cend(), [&](double inner) { return std::abs(inner - at) < 0.5; });
}

// A repeated edge is taken out and appended again, making it the newest; past the limit the oldest
// is dropped. The edge's enum value is the index into the lists.
void X11ReservedBands::noteEdge(const ReservedBand& band) {
    QList<double>& edges = m_innerEdges[size_t(band.edge)];
    const double inner = innerEdge(band);
    edges.removeIf([&](double kept) { return std::abs(kept - inner) < 0.5; });
    edges.append(inner);
    if (edges.size() > keptEdges) edges.removeFirst();
}

xcb_window_t X11ReservedBands::createWindow(const ReservedBand& band) {
    xcb_connection_t* c = m_connection;
    const xcb_window_t window = xcb_generate_id(c);
    // Managed (the manager reads struts of its own clients only), one pixel inside the band.
    const uint32_t managed = 0;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_root, int16_t(whole(band.rect.x())),
                      int16_t(whole(band.rect.y())), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &managed);
    // Nothing of it is drawn and nothing it covers loses the pointer.
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0,
                         nullptr);
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0, nullptr);
    const auto atoms = [&](const char* property, std::initializer_list<const char*> names) {
        std::vector<xcb_atom_t> values;
        for (const char* name : names)
            values.push_back(atom(name));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_ATOM, 32,
                            uint32_t(values.size()), values.data());
    };
    atoms("_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    // Written directly because the window is not mapped yet; once it is, state changes have to be
    // requested from the manager by message.
    atoms("_NET_WM_STATE", {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    // ICCCM WM_HINTS: only the input field, false: the manager never gives it the keyboard.
    const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    // WM_CLASS is two strings, instance then class, each ended by a nul that counts towards the
    // length.
    const QByteArray windowClass = QByteArray("reserved-band") + '\0' + name + '\0';
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(windowClass.size()), windowClass.constData());
    // Strut and hints go in before mapping, so the manager finds them when it first takes on the
    // window.
    writeStrut(window, band);
    xcb_map_window(c, window);
    return window;
}

// Asks for the root's size on each write, as right and bottom struts depend on it and it changes
// with the monitor layout. Without a reply the properties stay as they were.
void X11ReservedBands::writeStrut(xcb_window_t window, const ReservedBand& band) {
    xcb_connection_t* c = m_connection;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, m_root), nullptr), &std::free);
    if (!root) return;
    const std::array<uint32_t, 12> partial = partialStrut(band, QSizeF(root->width, root->height));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        partial.data());
    // The older property, for managers that don't read the partial one: the same array's first
    // four values, without spans.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                        partial.data());
}

} // namespace platform::x11
