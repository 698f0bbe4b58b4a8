/*
 * Describes the monitors by joining Qt's screens with what is read over Qt's own xcb connection:
 * output identities, struts and the window manager's work area. Readings are made on first use and
 * kept. displaysChanged drops them all through the constructor's first connection, while property
 * changes on the root window queue checkVisibleFrames(), which signals only if a visible frame
 * really moved. The bands this program reserves are taken out of the work area again, or each
 * reservation would look like a change and bring about the next one.
 */
#include "platform/x11/X11Displays.h"

#include "platform/EdidParser.h"
#include "platform/Geometry.h"
#include "platform/x11/X11ReservedBands.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {
// The cast tells a QGuiApplication from a plain QCoreApplication, under which there are no screens
// to ask about.
bool hasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Null without a QGuiApplication or when Qt runs on a platform other than xcb, so callers test it
// at each use. The connection belongs to Qt and must not be closed here.
xcb_connection_t* qtConnection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb hands out replies as malloc'd memory that the caller frees. A null reply, from a failed
// request or a broken connection, is held like any other and has to be tested before use.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

// With onlyIfExists an unknown name gives NONE. The constructor passes false for the window
// manager's names, so the atoms are valid for comparison even when no manager has started yet.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
    auto atom = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t edidAtom(xcb_connection_t* connection) {
    return internAtom(connection, "EDID", true);
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A failed read, an absent property and one of the wrong type or format all give an empty list, so
// callers need to check only the size. The length comes in bytes: 48 bytes are twelve values.
QList<uint32_t> cardinalsOf(const xcb_get_property_reply_t* property) {
    QList<uint32_t> values;
    if (!property || property->type != XCB_ATOM_CARDINAL || property->format != 32) return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(property));
    const int count = xcb_get_property_value_length(property) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

// The request counts in units of four bytes, so 64 of them are 256 bytes, two EDID blocks of 128.
// An output without the property gives an empty array.
QByteArray readEdid(xcb_connection_t* connection, xcb_randr_output_t output, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) return {};
    // 64 longs: the base block and one extension block are plenty for identity.
    auto property = reply(xcb_randr_get_output_property_reply(
        connection, xcb_randr_get_output_property(connection, output, atom, XCB_ATOM_ANY, 0, 64, 0, 0), nullptr));
    if (!property || property->format != 8) return {};
    const int length = xcb_randr_get_output_property_data_length(property.get());
    return QByteArray(reinterpret_cast<const char*>(xcb_randr_get_output_property_data(property.get())), length);
}
} // namespace

X11Displays::X11Displays() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) {
        qWarning("X11Displays: no QGuiApplication, so no screens");
        return;
    }
    // First, so every other receiver of the change already reads the new outputs and pixels.
    connect(this, &Displays::displaysChanged, this, [this] {
        m_outputs.reset();
        m_struts.reset();
        m_workArea.reset();
        m_shownWindows.reset();
        m_clientStruts.clear();
        updateDevicePixels();
    });
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        Q_EMIT displaysChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &Displays::displaysChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Displays::displaysChanged);
    // Screens that are already there never pass through screenAdded, so they are watched here.
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // Must come before the first visibleArea() below, which converts between logical and device
    // pixels with this mapping.
    updateDevicePixels();
    if (xcb_connection_t* connection = qtConnection()) {
        m_clientListAtom = internAtom(connection, "_NET_CLIENT_LIST", false);
        m_workAreaAtom = internAtom(connection, "_NET_WORKAREA", false);
        m_strutPartialAtom = internAtom(connection, "_NET_WM_STRUT_PARTIAL", false);
        m_strutAtom = internAtom(connection, "_NET_WM_STRUT", false);
        m_currentDesktopAtom = internAtom(connection, "_NET_CURRENT_DESKTOP", false);
        m_frameExtentsAtom = internAtom(connection, "_NET_FRAME_EXTENTS", false);
        m_requestFrameExtentsAtom = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS", false);
        m_supportedAtom = internAtom(connection, "_NET_SUPPORTED", false);
        m_bands = std::make_unique<X11ReservedBands>(connection);
        // Qt's connection already hears the root window's property changes.
        app->installNativeEventFilter(this);
    }
    // The frames that checkVisibleFrames() compares with; without them the first property change
    // would be reported as a move. Taken last because visibleArea() uses the atoms, the bands and
    // the pixel mapping set above.
    for (const QScreen* screen : QGuiApplication::screens())
        m_visibleFrames.append(visibleArea(*screen));
}

X11Displays::~X11Displays() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->removeNativeEventFilter(this);
}

// Only listens: it returns false on every path, so Qt goes on to handle the event as usual.
bool X11Displays::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent with SendEvent; without the mask such a
    // PropertyNotify would read as 156 and not 28.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->atom == m_frameExtentsAtom && m_frameExtentsAtom != XCB_ATOM_NONE) {
        // After Qt has seen the same event; a window of ours, since Qt's connection hears only its own and the root.
        const quint32 window = change->window;
        QMetaObject::invokeMethod(
            this, [this, window] { Q_EMIT frameExtentsChanged(window); }, Qt::QueuedConnection);
        return false;
    }
    if (change->atom != m_clientListAtom && change->atom != m_workAreaAtom && change->atom != m_currentDesktopAtom &&
        change->atom != m_supportedAtom)
        return false;
    // Qt's windows can carry properties of their own, but only those on the root speak for the
    // whole desktop.
    if (xcb_connection_t* connection = qtConnection(); !connection || change->window != rootOf(connection))
        return false;
    if (change->atom == m_supportedAtom) {
        // The list changes when another window manager takes over, so requestFrameExtents() has to
        // read it again. No visible frame depends on it, hence no check is posted.
        m_answersFrameRequests.reset();
        return false;
    }
    // The window manager writes the work area again for every strut change; a change of the list alone reads
    // only the clients that came.
    if (change->atom == m_workAreaAtom) m_clientStruts.clear();
    postVisibleFramesCheck();
    return false;
}

void X11Displays::postVisibleFramesCheck() {
    // After Qt has seen the same event, so that its available geometry is current too; once for a burst.
    if (std::exchange(m_checkPosted, true)) return;
    QMetaObject::invokeMethod(this, &X11Displays::checkVisibleFrames, Qt::QueuedConnection);
}

void X11Displays::checkVisibleFrames() {
    // Cleared before the work, so that a change noticed from here on, also by a receiver of
    // displaysChanged, can post another check.
    m_checkPosted = false;
    // m_clientStruts is kept on purpose: struts() drops the windows that have gone from it and
    // asks only about new ones.
    m_struts.reset();
    m_workArea.reset();
    m_shownWindows.reset();
    QList<QRectF> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(visibleArea(*screen));
    // This comparison ends the circle in which our own band changes the work area, the change
    // rebuilds the docks and the docks reserve the band again.
    if (frames == m_visibleFrames) return;
    // Stored before the signal, so that a check which follows from it compares with the new
    // frames.
    m_visibleFrames = frames;
    Q_EMIT displaysChanged();
}

// The outer optional tells whether the struts have been read, the inner one whether the root has a
// client list at all. An empty inner value makes visibleArea() fall back on Qt's area, whereas an
// empty list means that a manager runs and no strut counts.
const std::optional<QList<Strut>>& X11Displays::struts() const {
    if (m_struts) return *m_struts;
    // Makes the outer value with an empty inner one, so every early return below is remembered as
    // "no client list" and not tried again until the next reset.
    m_struts.emplace();
    xcb_connection_t* connection = qtConnection();
    if (!connection || !m_clientListAtom) return *m_struts;
    const xcb_window_t root = rootOf(connection);
    auto list = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, m_clientListAtom, XCB_ATOM_WINDOW, 0, 1u << 16), nullptr));
    if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32) return *m_struts;
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    const QSet<xcb_window_t> listed(clients, clients + count);
    // Windows that have closed are forgotten first: the server may give their ids out again, and a
    // new window would then inherit an old strut.
    for (auto it = m_clientStruts.begin(); it != m_clientStruts.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_clientStruts.erase(it);
    // Every request first, then the replies: one round trip for the clients not read yet.
    QList<xcb_window_t> unread;
    QSet<xcb_window_t> asked;
    QList<xcb_get_property_cookie_t> partial;
    QList<xcb_get_property_cookie_t> edges;
    for (int i = 0; i < count; ++i) {
        if (m_clientStruts.contains(clients[i]) || asked.contains(clients[i])) continue;
        asked.insert(clients[i]);
        unread.append(clients[i]);
        // Twelve values are the four widths followed by a start and an end for each edge; the
        // plain strut on the next line has the four widths only.
        partial.append(xcb_get_property(connection, 0, clients[i], m_strutPartialAtom, XCB_ATOM_CARDINAL, 0, 12));
        edges.append(xcb_get_property(connection, 0, clients[i], m_strutAtom, XCB_ATOM_CARDINAL, 0, 4));
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const QSizeF rootSize = screen ? QSizeF(screen->width_in_pixels, screen->height_in_pixels) : QSizeF();
    // Both replies are collected even when the first one is enough, since a reply that nobody
    // fetches stays queued in the connection.
    for (qsizetype i = 0; i < unread.size(); ++i) {
        auto partialReply = reply(xcb_get_property_reply(connection, partial[i], nullptr));
        auto edgesReply = reply(xcb_get_property_reply(connection, edges[i], nullptr));
        // The partial strut takes precedence, because it also says which stretch of the edge is
        // reserved; the plain one stands in when it is absent or unusable.
        std::optional<Strut> strut = Strut::fromPartial(cardinalsOf(partialReply.get()));
        if (!strut) strut = Strut::fromEdges(cardinalsOf(edgesReply.get()), rootSize);
        // A client without a strut is stored as well, as an empty optional, so that it is not
        // asked again at the next change of the list.
        m_clientStruts.insert(unread[i], strut);
    }
    QList<Strut> found;
    // Our own band windows are left out here and not at the read above, so the kept readings do
    // not depend on which windows were ours at that time.
    for (int i = 0; i < count; ++i)
        if (const std::optional<Strut> strut = m_clientStruts.value(clients[i]);
            strut && !(m_bands && m_bands->isOwnWindow(clients[i])))
            found.append(*strut);
    m_struts->emplace(std::move(found));
    return *m_struts;
}

// Kept in the same two levels as the struts: the inner optional stays empty when the manager
// writes no work area or an empty one.
const std::optional<QRectF>& X11Displays::workArea() const {
    if (m_workArea) return *m_workArea;
    m_workArea.emplace();
    xcb_connection_t* connection = qtConnection();
    if (!connection || !m_workAreaAtom) return *m_workArea;
    const xcb_window_t root = rootOf(connection);
    // Both requests go out before either reply is awaited, which costs one round trip and not two.
    const auto desktopCookie = xcb_get_property(connection, 0, root, m_currentDesktopAtom, XCB_ATOM_CARDINAL, 0, 1);
    // Four values per desktop; a bound on what is read, whatever the property holds.
    const auto areaCookie = xcb_get_property(connection, 0, root, m_workAreaAtom, XCB_ATOM_CARDINAL, 0, 4 * 1024);
    auto desktopReply = reply(xcb_get_property_reply(connection, desktopCookie, nullptr));
    auto areaReply = reply(xcb_get_property_reply(connection, areaCookie, nullptr));
    const QList<uint32_t> desktop = cardinalsOf(desktopReply.get());
    const QList<uint32_t> areas = cardinalsOf(areaReply.get());
    // Desktop 2 starts at value 8 and needs twelve values. When the manager wrote only four, for
    // all desktops together, the first area is used; a current desktop that cannot be read counts
    // as 0.
    qsizetype first = 4 * qsizetype(desktop.value(0, 0));
    if (first + 4 > areas.size()) first = 0;
    if (areas.size() < 4) return *m_workArea;
    const QRectF area(areas[first], areas[first + 1], areas[first + 2], areas[first + 3]);
    if (!area.isEmpty()) m_workArea->emplace(area);
    return *m_workArea;
}

// An empty band releases what the owner had, and so does a band that is refused below. m_keptBands
// holds the logical rectangle while m_bands gets device pixels; the two are updated together,
// because workAreaWithoutOwnBands() relies on m_keptBands to know what has been reserved.
void X11Displays::reserveBand(const QString& owner, const std::optional<ReservedBand>& band) {
    if (!m_bands) return;
    std::optional<ReservedBand> device;
    if (band) {
        device = deviceBand(*band);
        QList<QRectF> monitors;
        for (const QScreen* screen : QGuiApplication::screens())
            monitors.append(devicePixels().toDevice(QRectF(screen->geometry())));
        // A band between two monitors cannot be kept: nothing is, rather than the other monitor too.
        if (!X11ReservedBands::keepsOnlyItsMonitor(*device, monitors)) device.reset();
    }
    if (device)
        m_keptBands.insert(owner, *band);
    else
        m_keptBands.remove(owner);
    m_bands->reserve(owner, device);
}

// Asks the window manager to announce the frame it would give the window. The answer arrives later
// as a property change, which nativeEventFilter() turns into frameExtentsChanged. False means that
// nothing was sent, so no answer is to be awaited.
bool X11Displays::requestFrameExtents(quint32 window) {
    xcb_connection_t* connection = qtConnection();
    if (!connection || m_requestFrameExtentsAtom == XCB_ATOM_NONE) return false;
    const xcb_window_t root = rootOf(connection);
    if (!m_answersFrameRequests) {
        auto supported = reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, m_supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr));
        const bool listed = [&] {
            if (!supported || supported->type != XCB_ATOM_ATOM || supported->format != 32) return false;
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
            const int count = xcb_get_property_value_length(supported.get()) / 4;
            return std::find(atoms, atoms + count, m_requestFrameExtentsAtom) != atoms + count;
        }();
        m_answersFrameRequests = listed;
    }
    if (!*m_answersFrameRequests) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_requestFrameExtentsAtom;
    // The message goes to the root with the substructure masks, which is how it reaches the window
    // manager; the window in question is named inside the message.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb only buffers the request, and with no reply to wait for it could otherwise stay there
    // unsent.
    xcb_flush(connection);
    return true;
}

std::optional<QMargins> X11Displays::frameExtents(quint32 window) const {
    xcb_connection_t* connection = qtConnection();
    if (!connection || m_frameExtentsAtom == XCB_ATOM_NONE) return std::nullopt;
    auto property = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, m_frameExtentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    const QList<uint32_t> values = cardinalsOf(property.get());
    // A frame wider than any screen is no frame a manager draws.
    constexpr uint32_t widest = 1024;
    if (values.size() < 4 || std::any_of(values.cbegin(), values.cend(), [](uint32_t v) { return v > widest; }))
        return std::nullopt;
    // The property is in the server's pixels, the margins are logical: at a ratio of 2 a title bar
    // of 74 pixels becomes 37. A window that is not one of Qt's keeps the ratio 1.
    qreal ratio = 1;
    // handle() is tested first because winId() would create a native window for a QWindow that has
    // none.
    for (const QWindow* shown : QGuiApplication::allWindows())
        if (shown->handle() && shown->winId() == window) ratio = shown->devicePixelRatio();
    const auto logical = [&](uint32_t value) { return int(std::lround(value / ratio)); };
    // Left, right, top, bottom.
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}

ReservedBand X11Displays::deviceBand(const ReservedBand& band) const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The origin is changed before scaling: the primary screen's height is logical, so turning
    // round the order would mix two units.
    const QRectF topLeft = toTopLeftOrigin(band.rect, primary ? primary->geometry().height() : 0);
    return ReservedBand{band.edge, devicePixels().toDevice(topLeft)};
}

// Works out where the manager's work area would end without our bands, one edge at a time. An edge
// that our band made goes back to its last known place, an edge that counts our band and a panel
// together is moved out by the band, and any other edge stands. The places accepted are remembered
// in m_workAreaEdges for later calls.
QRectF X11Displays::workAreaWithoutOwnBands(const QRectF& work, QSizeF rootSize, const QList<Strut>& struts) const {
    using Edge = ReservedBand::Edge;
    // This array and the ones below are indexed by the numeric value of Edge, so their order of
    // left, right, top, bottom has to agree with the enum.
    std::array<double, 4> edges{work.left(), work.x() + work.width(), work.top(), work.y() + work.height()};
    // A manager that writes no work area until a strut asks for one (or one first read with our band in it) left
    // the edge at the desktop's own.
    const std::array<double, 4> desktop{0, rootSize.width(), 0, rootSize.height()};
    // How far our widest band at each edge reaches in from the root's edge.
    std::array<double, 4> ownWidth{};
    for (const ReservedBand& band : std::as_const(m_keptBands)) {
        const auto strut = X11ReservedBands::partialStrut(deviceBand(band), rootSize);
        // The first four strut values are the widths in the same order as the edges. Bands at one
        // edge overlap and do not add up, so the widest counts.
        ownWidth[size_t(band.edge)] = std::max(ownWidth[size_t(band.edge)], double(strut[size_t(band.edge)]));
    }
    for (const Edge edge : {Edge::left, Edge::right, Edge::top, Edge::bottom}) {
        double& at = edges[size_t(edge)];
        std::optional<double>& before = m_workAreaEdges[size_t(edge)];
        if (m_bands && m_bands->isOwnEdge(edge, at)) {
            // Leaves the remembered place untouched: if our own band's edge were stored there, the
            // area would stay shortened after the band has gone.
            at = before.value_or(desktop[size_t(edge)]);
            continue;
        }
        // An edge further in than our band reaches, and than no client's strut reaches, is that of a manager that
        // adds its panels to our strut: with our band counted the panel would lift the dock, the dock's band with it,
        // and the edge again, each time. One a client's deeper strut put there is that strut's alone.
        const bool fromStart = edge == Edge::left || edge == Edge::top;
        // The distance from the root's edge inwards: a bottom edge at 980 on a root 1080 high has
        // an inset of 100.
        const double inset = fromStart ? at : desktop[size_t(edge)] - at;
        const bool aClients = std::any_of(struts.cbegin(), struts.cend(), [&](const Strut& strut) {
            const std::array<double, 4> depth{strut.left, strut.right, strut.top, strut.bottom};
            // The values are whole pixels held as doubles, so half a pixel of tolerance means
            // equality.
            return std::abs(depth[size_t(edge)] - inset) < 0.5;
        });
        // With a band of 60 and an inset of 100 that no client's strut accounts for, the bottom
        // edge moves from 980 to 1040, leaving only the manager's own 40. If a client has a strut
        // of 100, the edge stays at 980.
        if (const double own = ownWidth[size_t(edge)]; own > 0 && inset > own + 0.5 && !aClients)
            at += fromStart ? -own : own;
        before = at;
    }
    return QRectF(QPointF(edges[0], edges[2]), QPointF(edges[1], edges[3]));
}

// The rectangles, in the server's pixels, of the viewable windows directly below the root, leaving
// out ours. It takes two requests per window, so visibleArea() passes it on as a function to be
// called only when needed.
const QList<QRectF>& X11Displays::shownWindows() const {
    if (m_shownWindows) return *m_shownWindows;
    m_shownWindows.emplace();
    xcb_connection_t* connection = qtConnection();
    if (!connection) return *m_shownWindows;
    auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, rootOf(connection)), nullptr));
    if (!tree) return *m_shownWindows;
    QSet<xcb_window_t> ours;
    // Only windows with a native handle can be among the root's children, and asking the others
    // for winId() would create one.
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->handle()) ours.insert(xcb_window_t(window->winId()));
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // A bound on the round trip, whatever the server holds; panels are made early and stand low in the stack.
    const int count = std::min(xcb_query_tree_children_length(tree.get()), 4096);
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_geometry_cookie_t> geometries;
    for (int i = 0; i < count; ++i) {
        attributes.append(xcb_get_window_attributes(connection, children[i]));
        geometries.append(xcb_get_geometry(connection, children[i]));
    }
    for (int i = 0; i < count; ++i) {
        auto attribute = reply(xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
        auto geometry = reply(xcb_get_geometry_reply(connection, geometries[i], nullptr));
        // A window can vanish between the tree and these questions; its replies are then null and
        // it is skipped. Input-only windows draw nothing and cannot be a panel.
        if (!attribute || !geometry || attribute->map_state != XCB_MAP_STATE_VIEWABLE ||
            attribute->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT || ours.contains(children[i]) ||
            (m_bands && m_bands->isOwnWindow(children[i])))
            continue;
        // X leaves the border out of width and height, though it lies around them: a width of 100
        // with a border of 2 covers 104 pixels.
        const int border = 2 * geometry->border_width;
        m_shownWindows->append(QRectF(geometry->x, geometry->y, geometry->width + border, geometry->height + border));
    }
    return *m_shownWindows;
}

// The calculation runs in the server's pixels and only the result is turned back into logical
// ones. First the struts cut the monitor's rectangle; then, if the manager publishes a work area,
// that area with our bands removed is applied as well.
QRectF X11Displays::visibleArea(const QScreen& screen) const {
    const std::optional<QList<Strut>>& reserved = struts();
    // Without a window manager's client list nobody keeps windows out of the struts: Qt's area stands.
    if (!reserved) return QRectF(screen.availableGeometry());
    xcb_connection_t* connection = qtConnection();
    const xcb_screen_t* root = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!root) return QRectF(screen.availableGeometry());
    // Struts are in the server's pixels, measured from the edges of the whole root window.
    const DevicePixels pixels = devicePixels();
    const QRectF monitor = pixels.toDevice(QRectF(screen.geometry()));
    const QSizeF rootSize(root->width_in_pixels, root->height_in_pixels);
    QRectF area = Strut::visibleArea(monitor, rootSize, *reserved);
    if (const std::optional<QRectF>& work = workArea()) {
        const QRectF without = workAreaWithoutOwnBands(*work, rootSize, *reserved);
        // The root's windows are read only for an edge no strut explains.
        area = Strut::withinWorkArea(area, without, rootSize, *reserved,
                                     [this]() -> const QList<QRectF>& { return shownWindows(); });
    }
    return pixels.toLogical(area);
}

// Rebuilt from all screens at once. It has to run before anything converts again after a change,
// which is why the constructor's first connection calls it.
void X11Displays::updateDevicePixels() {
    QList<DevicePixels::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({QRectF(screen->geometry()), screen->devicePixelRatio()});
    setDevicePixels(DevicePixels(std::move(screens)));
}

void X11Displays::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &Displays::displaysChanged);
    // Qt's available geometry counts our own bands too: only a move of the visible frame is a change, or every
    // band we reserve would rebuild the docks, which reserve it again.
    connect(screen, &QScreen::availableGeometryChanged, this, &X11Displays::postVisibleFramesCheck);
}

// Finds the RandR output and the EDID for a Qt screen's name. Connected outputs are entered under
// their own names, then monitors whose names differ are added as further names for their first
// output. Without RandR the table is empty, and it is kept until the displays change.
const QHash<QString, X11Displays::Output>& X11Displays::outputs() const {
    if (m_outputs) return *m_outputs;
    m_outputs.emplace();
    xcb_connection_t* connection = qtConnection();
    if (!connection) return *m_outputs;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present) return *m_outputs;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root) return *m_outputs;
    // The "current" request returns what the server already knows; the plain one may probe the
    // hardware, which can take noticeably long.
    auto resources = reply(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, root->root), nullptr));
    if (!resources) return *m_outputs;
    const xcb_atom_t atom = edidAtom(connection);
    QHash<xcb_randr_output_t, QString> outputNames;
    const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        auto info = reply(xcb_randr_get_output_info_reply(
            connection, xcb_randr_get_output_info(connection, ids[i], resources->config_timestamp), nullptr));
        if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED) continue;
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                              xcb_randr_get_output_info_name_length(info.get()));
        m_outputs->insert(name, Output{ids[i], readEdid(connection, ids[i], atom)});
        outputNames.insert(ids[i], name);
    }
    // Monitors (RandR 1.5) are what Qt makes screens of; an output's automatic monitor has the output's name.
    auto version = reply(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    // Monitors can be asked for only from RandR 1.5 on; with less, the outputs found so far are
    // the whole answer.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return *m_outputs;
    auto monitors =
        reply(xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root->root, 1), nullptr));
    if (!monitors) return *m_outputs;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        auto name = reply(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, it.data->name), nullptr));
        if (!name) continue;
        const QString monitor =
            QString::fromUtf8(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
        // The name is already in the table as an output's own, and that entry is the more exact
        // one.
        if (m_outputs->contains(monitor)) continue;
        const int outputCount = xcb_randr_monitor_info_outputs_length(it.data);
        // A monitor defined without outputs has no first one to read in the next line.
        if (outputCount == 0) continue;
        // One monitor may span several outputs. If DP-1 and DP-2 drive it together and DP-1 comes
        // first, it gets the id and the EDID of DP-1.
        const xcb_randr_output_t first = xcb_randr_monitor_info_outputs(it.data)[0];
        if (const auto output = outputNames.constFind(first); output != outputNames.cend())
            m_outputs->insert(monitor, m_outputs->value(*output));
    }
    return *m_outputs;
}

// Both frames are turned from Qt's top-left origin to a bottom-left one with the height of the
// primary screen, whichever screen is described, so that all displays share one coordinate system.
DisplayInfo X11Displays::describe(const QScreen& screen) const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const qreal primaryHeight = primary ? primary->geometry().height() : 0;
    DisplayInfo info;
    info.name = screen.name();
    info.frame = toBottomLeftOrigin(QRectF(screen.geometry()), primaryHeight);
    info.visibleFrame = toBottomLeftOrigin(visibleArea(screen), primaryHeight);
    info.devicePixelRatio = screen.devicePixelRatio();
    info.refreshRate = screen.refreshRate();
    info.isMain = &screen == primary;
    // A screen whose name RandR does not know gets a default Output, for which displayIDOf() makes
    // up an id.
    const Output output = outputs().value(info.name);
    info.displayID = displayIDOf(info.name, output);
    EdidParser::fillIdentity(info, output.edid);
    return info;
}

quint32 X11Displays::displayIDOf(const QString& name, const Output& output) const {
    if (output.id != 0) return output.id;
    // Made-up ids are kept by screen name, so a screen that goes and comes back is known by the
    // same id.
    if (const auto own = m_ownIDs.constFind(name); own != m_ownIDs.cend()) return *own;
    // X ids have their three top bits clear, so ours never meet an output's.
    const quint32 id = 0x80000000u + quint32(m_ownIDs.size()) + 1;
    m_ownIDs.insert(name, id);
    return id;
}

QList<DisplayInfo> X11Displays::displays() const {
    QList<DisplayInfo> result;
    if (!hasGuiApplication()) return result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(describe(*screen));
    return result;
}

// Empty also while Qt has no screen at all, as can happen when every monitor is unplugged.
std::optional<DisplayInfo> X11Displays::mainDisplay() const {
    if (!hasGuiApplication()) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return std::nullopt;
    return describe(*primary);
}

std::optional<DisplayInfo> X11Displays::displayUnderPointer() const {
    if (!hasGuiApplication()) return std::nullopt;
    // Null when the pointer's position lies on no screen, for instance in a corner that monitors
    // of different sizes leave uncovered.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) return std::nullopt;
    return describe(*screen);
}

} // namespace platform::x11
