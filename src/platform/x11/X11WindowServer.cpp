/*
 * Answers questions about the X server's windows and turns raw X events into signals about windows
 * that appear, change or go. Reads send the requests for a whole list of windows first and collect
 * the replies after, so a long list costs few round trips. Event handling only marks what is out
 * of date and asks for a batch flush; the batch hook then runs refresh(), which compares a fresh
 * reading with the cached m_known and m_order and emits the differences. The client list is
 * settled before single windows are, since a window's changes are reported only while it is known.
 * Frames are read in device pixels and handed out in logical ones. Queries such as window() and
 * windows() read the server anew and do not use the cache.
 */
#include "platform/x11/X11WindowServer.h"

#include "platform/x11/X11Connection.h"

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <QSet>

#include <cstdlib>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {

// xcb hands out replies as malloc'd blocks that the caller must free, so std::free is the deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of a reply. Null, the result of a failed request, is fine: the deleter is not
// run for it, and callers test the pointer.
template <typename T> Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The _NET_WM_DESKTOP value of a window that shows on every desktop.
constexpr uint32_t allDesktops = 0xFFFFFFFFu;
constexpr uint32_t iconicState = 3;      // ICCCM WM_STATE
constexpr uint32_t opaque = 0xFFFFFFFFu; // _NET_WM_WINDOW_OPACITY

} // namespace

// The atoms compared against properties and events, looked up together when the server object is
// built. Afterwards a comparison is one of plain integers, with no name lookup for each window or
// event.
struct WindowAtoms {
    xcb_atom_t clientListStacking, clientList, wmName, utf8String, frameExtents, windowType, wmState, netWmState,
        wmDesktop, opacity, wmPid;
    xcb_atom_t typeDesktop, typeDock, typeToolbar, typeMenu, typeUtility, typeSplash, typeDialog, typeDropdown,
        typePopup, typeTooltip, typeNotification, typeCombo;
    xcb_atom_t stateAbove, stateBelow, stateHidden, stateFullscreen, stateMaximizedVert, stateMaximizedHorz, stateModal;
    xcb_atom_t currentDesktop;

    explicit WindowAtoms(X11Connection& x)
        : clientListStacking(x.atom("_NET_CLIENT_LIST_STACKING"))
        , clientList(x.atom("_NET_CLIENT_LIST"))
        , wmName(x.atom("_NET_WM_NAME"))
        , utf8String(x.atom("UTF8_STRING"))
        , frameExtents(x.atom("_NET_FRAME_EXTENTS"))
        , windowType(x.atom("_NET_WM_WINDOW_TYPE"))
        , wmState(x.atom("WM_STATE"))
        , netWmState(x.atom("_NET_WM_STATE"))
        , wmDesktop(x.atom("_NET_WM_DESKTOP"))
        , opacity(x.atom("_NET_WM_WINDOW_OPACITY"))
        , wmPid(x.atom("_NET_WM_PID"))
        , typeDesktop(x.atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
        , typeDock(x.atom("_NET_WM_WINDOW_TYPE_DOCK"))
        , typeToolbar(x.atom("_NET_WM_WINDOW_TYPE_TOOLBAR"))
        , typeMenu(x.atom("_NET_WM_WINDOW_TYPE_MENU"))
        , typeUtility(x.atom("_NET_WM_WINDOW_TYPE_UTILITY"))
        , typeSplash(x.atom("_NET_WM_WINDOW_TYPE_SPLASH"))
        , typeDialog(x.atom("_NET_WM_WINDOW_TYPE_DIALOG"))
        , typeDropdown(x.atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"))
        , typePopup(x.atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"))
        , typeTooltip(x.atom("_NET_WM_WINDOW_TYPE_TOOLTIP"))
        , typeNotification(x.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"))
        , typeCombo(x.atom("_NET_WM_WINDOW_TYPE_COMBO"))
        , stateAbove(x.atom("_NET_WM_STATE_ABOVE"))
        , stateBelow(x.atom("_NET_WM_STATE_BELOW"))
        , stateHidden(x.atom("_NET_WM_STATE_HIDDEN"))
        , stateFullscreen(x.atom("_NET_WM_STATE_FULLSCREEN"))
        , stateMaximizedVert(x.atom("_NET_WM_STATE_MAXIMIZED_VERT"))
        , stateMaximizedHorz(x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"))
        , stateModal(x.atom("_NET_WM_STATE_MODAL"))
        , currentDesktop(x.atom("_NET_CURRENT_DESKTOP")) {}
};

namespace {

using Atoms = WindowAtoms;

// Copies a 32-bit property out of its reply, so the list outlives the reply. A null reply, a
// missing property (format 0) and one of another format all give an empty list, which callers take
// as "not set".
QList<uint32_t> values32(const xcb_get_property_reply_t* reply) {
    QList<uint32_t> values;
    if (!reply || reply->format != 32) return values;
    // The length comes in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply) / 4;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

// Prefers _NET_WM_NAME and falls back to the older WM_NAME, both when the first is missing and
// when its text cannot be had.
std::optional<QString> titleFrom(const xcb_get_property_reply_t* netName, const xcb_get_property_reply_t* name,
                                 xcb_atom_t utf8String) {
    // A property that is missing or of another type answers with a different type field, so the
    // type is checked before the value is used.
    if (netName && netName->type == utf8String)
        if (auto title = X11Connection::textOf(netName, utf8String)) return title;
    return X11Connection::textOf(name, utf8String);
}

// The frame in device pixels on the root. The origin comes from the translated position because
// the geometry's own x and y are relative to the parent, often a decoration frame. A client at
// (100, 130) of 800x600 with extents 4, 4, 26, 4 gives (96, 104) and 808x630.
std::optional<QRectF> frameFrom(const xcb_get_geometry_reply_t* geometry,
                                const xcb_translate_coordinates_reply_t* position,
                                const xcb_get_property_reply_t* extents) {
    if (!geometry || !position) return std::nullopt;
    QRectF frame(position->dst_x, position->dst_y, geometry->width, geometry->height);
    const QList<uint32_t> extent = values32(extents); // left, right, top, bottom
    // The property's order is not that of adjust(), which wants left, top, right, bottom; hence
    // the indexes 0, 2, 1, 3. Without exactly four values the bare client area is the frame.
    if (extent.size() == 4) frame.adjust(-qreal(extent[0]), -qreal(extent[2]), extent[1], extent[3]);
    return frame;
}

// The pending requests for one window, filled by send() and used up by receive(). A cookie can be
// redeemed once, so a Requests must not be received twice.
struct Requests {
    // Whether clientIds stands for a request really sent; if not, it holds a zero cookie that must
    // not be waited on.
    bool hasRes = false;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_property_cookie_t netName, name, extents, type, wmState, netState, desktop, opacity, pid;
    xcb_res_query_client_ids_cookie_t clientIds;
};

// A request of an extension the server lacks closes the whole connection: ask XRes only when it is there.
bool hasXRes(xcb_connection_t* c) {
    // The extension data belongs to the connection and must not be freed, so it is not wrapped in
    // a Reply.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_res_id);
    return extension && extension->present;
}

// Queues the requests for one window without waiting for an answer. The values below are matched
// to the fields of Requests by position, so both orders must change together.
Requests send(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, const Atoms& a, bool hasRes) {
    // The length counts 32-bit units, not bytes: 1024 lets up to 4096 bytes of a title through,
    // and a longer one is cut there.
    const auto get = [&](xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
        return xcb_get_property(c, 0, window, property, type, 0, longs);
    };
    // Asks XRes for the process id of the client that made the window. xcb takes the data during
    // the call, so a local is enough.
    xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return Requests{hasRes,
                    xcb_get_geometry(c, window),
                    xcb_translate_coordinates(c, window, root, 0, 0),
                    xcb_get_window_attributes(c, window),
                    get(a.wmName, a.utf8String, 1024),
                    get(XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 1024),
                    get(a.frameExtents, XCB_ATOM_CARDINAL, 4),
                    get(a.windowType, XCB_ATOM_ATOM, 32),
                    get(a.wmState, a.wmState, 2),
                    get(a.netWmState, XCB_ATOM_ATOM, 32),
                    get(a.wmDesktop, XCB_ATOM_CARDINAL, 1),
                    get(a.opacity, XCB_ATOM_CARDINAL, 1),
                    get(a.wmPid, XCB_ATOM_CARDINAL, 1),
                    hasRes ? xcb_res_query_client_ids(c, 1, &wanted) : xcb_res_query_client_ids_cookie_t{0}};
}

// The process id from XRes, or 0 when the request failed or brought no value. The cookie must come
// from a request that was sent, which receive() checks through hasRes.
pid_t clientPid(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t cookie) {
    auto reply = own(xcb_res_query_client_ids_reply(c, cookie, nullptr));
    if (!reply) return 0;
    // Only the local-client pid was asked for, so every value given is one.
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem > 0; xcb_res_client_id_value_next(&it)) {
        // An entry without a value has nothing to read, so the next one is tried.
        if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
        return pid_t(*xcb_res_client_id_value_value(it.data));
    }
    return 0;
}

// Collects every reply (each must be read, gone or not) and builds the record.
std::optional<WindowInfo> receive(xcb_connection_t* c, xcb_window_t window, const Requests& r, const Atoms& a) {
    // With a null error pointer xcb discards the error, so a window that has vanished shows up as
    // null replies.
    auto geometry = own(xcb_get_geometry_reply(c, r.geometry, nullptr));
    auto position = own(xcb_translate_coordinates_reply(c, r.position, nullptr));
    auto attributes = own(xcb_get_window_attributes_reply(c, r.attributes, nullptr));
    auto netName = own(xcb_get_property_reply(c, r.netName, nullptr));
    auto name = own(xcb_get_property_reply(c, r.name, nullptr));
    auto extents = own(xcb_get_property_reply(c, r.extents, nullptr));
    auto type = own(xcb_get_property_reply(c, r.type, nullptr));
    auto wmState = own(xcb_get_property_reply(c, r.wmState, nullptr));
    auto netState = own(xcb_get_property_reply(c, r.netState, nullptr));
    auto desktop = own(xcb_get_property_reply(c, r.desktop, nullptr));
    auto opacity = own(xcb_get_property_reply(c, r.opacity, nullptr));
    auto pid = own(xcb_get_property_reply(c, r.pid, nullptr));
    const pid_t resPid = r.hasRes ? clientPid(c, r.clientIds) : 0;
    // Tested after the last read on purpose: returning earlier would leave replies unclaimed in
    // xcb's queue. The property replies are not tested because values32() takes null as empty.
    if (!geometry || !position || !attributes) return std::nullopt;

    WindowInfo info;
    info.id = window;
    info.ownerPid = resPid;
    // The server's own knowledge comes first. _NET_WM_PID is what the client says about itself,
    // and is used only when XRes gave nothing; with neither, the pid stays 0 for unknown.
    if (info.ownerPid == 0) {
        const QList<uint32_t> pids = values32(pid.get());
        if (!pids.isEmpty()) info.ownerPid = pid_t(pids.first());
    }
    info.title = titleFrom(netName.get(), name.get(), a.utf8String);
    // The client's area on the root, grown by the decorations the window manager draws around it.
    info.frame = *frameFrom(geometry.get(), position.get(), extents.get());

    const QList<uint32_t> states = values32(netState.get());
    const QList<uint32_t> wmStates = values32(wmState.get());
    // WM_STATE decides whenever it is present, and the hidden state counts only without it. A
    // window with WM_STATE 1 and _NET_WM_STATE_HIDDEN is therefore not minimized, while one with
    // WM_STATE 3 is.
    info.isMinimized = wmStates.isEmpty() ? states.contains(a.stateHidden) : wmStates.first() == iconicState;
    info.isFullScreen = states.contains(a.stateFullscreen);
    // A window maximized in one direction only does not count as maximized.
    info.isMaximized = states.contains(a.stateMaximizedVert) && states.contains(a.stateMaximizedHorz);
    // Viewable means that the window and its ancestors are all mapped, so a client inside an
    // unmapped frame is off screen although it is mapped itself.
    info.isOnScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !info.isMinimized;

    const QList<uint32_t> types = values32(type.get());
    // A window may list several types in order of preference, and the first alone is judged here.
    // If it is none of those below, the level stays as a new WindowInfo has it.
    const xcb_atom_t primaryType = types.isEmpty() ? xcb_atom_t(XCB_ATOM_NONE) : types.first();
    if (primaryType == a.typeDesktop) {
        info.level = WindowLevel::desktop;
        info.isDesktopElement = true;
    } else if (primaryType == a.typeDock) {
        info.level = WindowLevel::dock;
    } else if (primaryType == a.typePopup || primaryType == a.typeDropdown || primaryType == a.typeTooltip ||
               primaryType == a.typeNotification || primaryType == a.typeCombo) {
        info.level = WindowLevel::popUpMenu;
    } else if (primaryType == a.typeToolbar || primaryType == a.typeMenu || primaryType == a.typeUtility ||
               primaryType == a.typeSplash) {
        info.level = WindowLevel::floating;
    } else if (primaryType == a.typeDialog && states.contains(a.stateModal)) {
        // A dialog is raised only when it is modal as well; others keep the normal level and so
        // remain open to the above and below states.
        info.level = WindowLevel::modalPanel;
    }
    // The states move only windows whose type gave them no level, so a dock marked as below stays
    // a dock. With both states set, above wins: the level is no longer normal at the second test.
    if (info.level == WindowLevel::normal && states.contains(a.stateAbove)) info.level = WindowLevel::floating;
    if (info.level == WindowLevel::normal && states.contains(a.stateBelow)) info.level = WindowLevel::below;

    const QList<uint32_t> alpha = values32(opacity.get());
    // The property spans the full 32-bit range: 0x7FFFFFFF gives about 0.5 and 0xFFFFFFFF gives
    // 1.0. A window without it is opaque.
    info.alpha = alpha.isEmpty() ? 1.0 : double(alpha.first()) / double(opaque);

    const QList<uint32_t> desk = values32(desktop.get());
    // Desktops count from 0 and spaces here from 1, so desktop 0 becomes space 1. The all-desktops
    // value must be caught first, as it is no index. Without the property neither field is
    // touched.
    if (!desk.isEmpty()) {
        if (desk.first() == allDesktops)
            info.isOnAllSpaces = true;
        else
            info.space = SpaceId(desk.first()) + 1;
    }
    return info;
}

// What is watched on a client: its properties, and its moves, mapping and destruction. Decoration
// frames get the structure part alone, in watch().
constexpr uint32_t clientMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

} // namespace

X11WindowServer::X11WindowServer(std::shared_ptr<X11Connection> connection, const Displays& displays)
    : m_x(std::move(connection))
    , m_displays(displays) {
    // Without a working connection m_atoms stays null and nothing is subscribed, so handleEvent(),
    // which needs the atoms, is not reached.
    if (!m_x || !m_x->isValid()) return;
    m_atoms = std::make_unique<WindowAtoms>(*m_x);
    // The handler and the batch hook capture this, which is why the destructor has to take them
    // back.
    const auto handler = [this](const xcb_generic_event_t& event) { handleEvent(event); };
    for (uint8_t type : {uint8_t(XCB_PROPERTY_NOTIFY), uint8_t(XCB_CONFIGURE_NOTIFY), uint8_t(XCB_MAP_NOTIFY),
                         uint8_t(XCB_UNMAP_NOTIFY), uint8_t(XCB_DESTROY_NOTIFY)})
        m_tokens.append(m_x->subscribe(type, handler));
    // The hook may run for batches that hold nothing of interest here, so it refreshes only when
    // an event has asked for it.
    m_batchToken = m_x->addBatchHook([this] {
        if (m_refreshScheduled) refresh();
    });
    // Selected before the first reading: a list that changes between the two still brings an event
    // and is not missed.
    m_x->selectInput(m_x->rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    m_showingDesktop = isShowingDesktop();
    // What is there already is known, not new: no events for it.
    m_order = windowIds();
    // Watched before being read, so that a change during the reading arrives as an event
    // afterwards.
    watch(m_order);
    for (const WindowInfo& info : readWindows(m_order))
        m_known.insert(info.id, info);
}

X11WindowServer::~X11WindowServer() {
    // The connection is shared and can outlive this object, so the callbacks are withdrawn here;
    // otherwise they would run on a dead object.
    if (m_x) {
        for (int token : m_tokens)
            m_x->unsubscribe(token);
        if (m_batchToken) m_x->removeBatchHook(m_batchToken);
    }
}

// Needs nothing but the connection, not the cache. Both names are requested before the first reply
// is awaited, which makes the fallback free of a second round trip.
std::optional<QString> X11WindowServer::readTitle(X11Connection& x, xcb_window_t window) {
    xcb_connection_t* c = x.connection();
    if (!c || window == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t utf8String = x.atom("UTF8_STRING");
    const auto netNameCookie = xcb_get_property(c, 0, window, x.atom("_NET_WM_NAME"), utf8String, 0, 1024);
    const auto nameCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024);
    auto netName = own(xcb_get_property_reply(c, netNameCookie, nullptr));
    auto name = own(xcb_get_property_reply(c, nameCookie, nullptr));
    return titleFrom(netName.get(), name.get(), utf8String);
}

// The window's place on the root in logical units, with or without the window manager's
// decorations; nothing when the window is gone.
std::optional<QRectF> X11WindowServer::readFrame(X11Connection& x, const DevicePixels& pixels, xcb_window_t window,
                                                 bool withDecorations) {
    xcb_connection_t* c = x.connection();
    if (!c || window == XCB_WINDOW_NONE) return std::nullopt;
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto positionCookie = xcb_translate_coordinates(c, window, x.rootWindow(), 0, 0);
    const auto extentsCookie = xcb_get_property(c, 0, window, x.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    auto geometry = own(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    auto position = own(xcb_translate_coordinates_reply(c, positionCookie, nullptr));
    auto extents = own(xcb_get_property_reply(c, extentsCookie, nullptr));
    // The extents reply is fetched in both cases, as it was requested, and merely left out of the
    // sum when decorations are not wanted.
    const std::optional<QRectF> frame =
        frameFrom(geometry.get(), position.get(), withDecorations ? extents.get() : nullptr);
    if (!frame) return std::nullopt;
    return pixels.toLogical(*frame);
}

// Reads a few facts for many windows at once. The result has one entry for each window at the same
// index, empty where the window is gone, so callers can pair the two lists.
QList<std::optional<X11WindowServer::WindowFacts>>
X11WindowServer::readWindowFacts(X11Connection& x, const DevicePixels& pixels, const QList<xcb_window_t>& windows) {
    QList<std::optional<WindowFacts>> facts(windows.size());
    xcb_connection_t* c = x.connection();
    if (!c || windows.isEmpty()) return facts;
    const xcb_atom_t utf8String = x.atom("UTF8_STRING");
    const xcb_atom_t netName = x.atom("_NET_WM_NAME");
    const xcb_atom_t frameExtents = x.atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t wmState = x.atom("WM_STATE");
    // Filled by position in the loop below, so the order of the fields must match the order of the
    // requests there.
    struct Cookies {
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t extents, netName, name, state;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(size_t(windows.size()));
    for (xcb_window_t window : windows)
        cookies.push_back({xcb_get_geometry(c, window), xcb_translate_coordinates(c, window, x.rootWindow(), 0, 0),
                           xcb_get_property(c, 0, window, frameExtents, XCB_ATOM_CARDINAL, 0, 4),
                           xcb_get_property(c, 0, window, netName, utf8String, 0, 1024),
                           xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024),
                           xcb_get_property(c, 0, window, wmState, wmState, 0, 2)});
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const Cookies& r = cookies[size_t(i)];
        auto geometry = own(xcb_get_geometry_reply(c, r.geometry, nullptr));
        auto position = own(xcb_translate_coordinates_reply(c, r.position, nullptr));
        auto extents = own(xcb_get_property_reply(c, r.extents, nullptr));
        auto name = own(xcb_get_property_reply(c, r.netName, nullptr));
        auto oldName = own(xcb_get_property_reply(c, r.name, nullptr));
        auto state = own(xcb_get_property_reply(c, r.state, nullptr));
        // An error in any reply is the window gone; a missing property still answers.
        if (!geometry || !position || !extents || !name || !oldName || !state) continue;
        WindowFacts fact;
        fact.frame = pixels.toLogical(*frameFrom(geometry.get(), position.get(), extents.get()));
        fact.title = titleFrom(name.get(), oldName.get(), utf8String);
        // A window without WM_STATE answers with another type; it then has no states and is not
        // iconic.
        const QList<uint32_t> states = state->type == wmState ? values32(state.get()) : QList<uint32_t>{};
        fact.isIconic = !states.isEmpty() && states.first() == iconicState;
        facts[i] = std::move(fact);
    }
    return facts;
}

// Uses the lists already read for the current batch if the connection has them, and asks the
// server otherwise. The order is the property's own, and an empty optional differs from an empty
// list: callers try the other property only for the former.
std::optional<QList<xcb_window_t>> X11WindowServer::readClientList(X11Connection& x, bool stackingOrder) {
    if (!x.isValid()) return std::nullopt;
    if (const auto lists = x.batchRootLists()) return stackingOrder ? lists->stacking : lists->clients;
    return x.cardinals(x.rootWindow(), x.atom(stackingOrder ? "_NET_CLIENT_LIST_STACKING" : "_NET_CLIENT_LIST"),
                       XCB_ATOM_WINDOW);
}

// The managed windows, topmost first. When the window manager gives no stacking list, the plain
// client list stands in, and the order is then that list reversed rather than real stacking.
QList<WindowId> X11WindowServer::windowIds() const {
    if (!m_x || !m_x->isValid()) return {};
    std::optional<QList<uint32_t>> stacking = readClientList(*m_x, true);
    if (!stacking) stacking = readClientList(*m_x, false);
    if (!stacking) return {};
    // EWMH lists bottom to top.
    QList<WindowId> ids;
    ids.reserve(stacking->size());
    // A repeated id keeps its topmost place: the list 5, 7, 5 gives 5, 7.
    QSet<WindowId> seen;
    seen.reserve(stacking->size());
    for (auto it = stacking->crbegin(); it != stacking->crend(); ++it)
        if (*it != XCB_WINDOW_NONE && !seen.contains(*it)) {
            seen.insert(*it);
            ids.append(*it);
        }
    return ids;
}

// Full records for the ids, in the same order. Windows gone before they could be read are dropped,
// so the result may be shorter than ids and must be matched by id, not by index.
QList<WindowInfo> X11WindowServer::readWindows(const QList<WindowId>& ids) const {
    QList<WindowInfo> result;
    if (!m_x || !m_x->isValid() || ids.isEmpty()) return result;
    xcb_connection_t* c = m_x->connection();
    const Atoms& a = *m_atoms;
    const bool res = hasXRes(c);
    std::vector<Requests> requests;
    // The first loop sends for the whole list and the second waits. Joining them would cost a
    // round trip for each window.
    requests.reserve(ids.size());
    for (WindowId id : ids)
        requests.push_back(send(c, m_x->rootWindow(), id, a, res));
    result.reserve(ids.size());
    const X11ApplicationPids& applications = m_x->applicationPids();
    const DevicePixels pixels = m_displays.devicePixels();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        auto info = receive(c, ids[i], requests[size_t(i)], a);
        if (!info) continue;
        // The pid found may be that of a helper process, so it is mapped to its application's; 0
        // means unknown and is left alone.
        if (info->ownerPid != 0) info->ownerPid = applications.applicationOf(info->ownerPid);
        info->frame = pixels.toLogical(info->frame);
        result.append(std::move(*info));
    }
    return result;
}

QList<WindowInfo> X11WindowServer::windows() const {
    return readWindows(windowIds());
}

bool X11WindowServer::isUnmanagedTopLevel(WindowId id) const {
    return !unmanagedTopLevels({id}).isEmpty();
}

// Picks out the windows that the window manager leaves alone, such as menus and tooltips, which no
// client list names. The connection must be valid; window() and levels() check that first.
QList<WindowId> X11WindowServer::unmanagedTopLevels(const QList<WindowId>& ids) const {
    xcb_connection_t* c = m_x->connection();
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_query_tree_cookie_t>> cookies;
    cookies.reserve(size_t(ids.size()));
    for (WindowId id : ids)
        cookies.push_back({xcb_get_window_attributes(c, id), xcb_query_tree(c, id)});
    QList<WindowId> found;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        auto attributes = own(xcb_get_window_attributes_reply(c, cookies[size_t(i)].first, nullptr));
        auto tree = own(xcb_query_tree_reply(c, cookies[size_t(i)].second, nullptr));
        // Both conditions are needed: override_redirect alone could also be set on a window nested
        // in another, and a parent that is the root also fits a decoration frame.
        if (attributes && tree && attributes->override_redirect && tree->parent == tree->root) found.append(ids[i]);
    }
    return found;
}

// Answers for listed clients and unmanaged top-level windows. Another id, such as a widget's child
// window, gives nothing even though the server knows it.
std::optional<WindowInfo> X11WindowServer::window(WindowId id) const {
    if (!m_x || !m_x->isValid() || id == XCB_WINDOW_NONE) return std::nullopt;
    // The list as windowIds() reads it, without building the ids: discovery asks this of every window in turn.
    const std::optional<QList<xcb_window_t>> stacking = readClientList(*m_x, true);
    // The plain list is consulted only when there is no stacking list at all, not when the
    // stacking list lacks the id.
    const bool listed =
        stacking ? stacking->contains(id) : readClientList(*m_x, false).value_or(QList<xcb_window_t>{}).contains(id);
    if (!listed && !isUnmanagedTopLevel(id)) return std::nullopt;
    // Empty if the window went away after the list was read.
    QList<WindowInfo> found = readWindows({id});
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

std::optional<int32_t> X11WindowServer::level(WindowId id) const {
    if (auto info = window(id)) return info->level;
    return std::nullopt;
}

// Ids that are neither listed nor unmanaged top-levels, or that vanish meanwhile, have no entry in
// the result.
QHash<WindowId, int32_t> X11WindowServer::levels(const QList<WindowId>& ids) const {
    QHash<WindowId, int32_t> found;
    if (!m_x || !m_x->isValid() || ids.isEmpty()) return found;
    // What window() finds for each, with the list read once and the windows' requests sent together.
    std::optional<QList<xcb_window_t>> stacking = readClientList(*m_x, true);
    if (!stacking) stacking = readClientList(*m_x, false);
    const QList<xcb_window_t> list = stacking.value_or(QList<xcb_window_t>{});
    const QSet<xcb_window_t> listed(list.cbegin(), list.cend());
    QList<WindowId> known, unlisted;
    // Sorts the ids in two: listed ones need no further check, and the rest must pass
    // unmanagedTopLevels() before they are read.
    for (WindowId id : ids)
        if (id != XCB_WINDOW_NONE) (listed.contains(id) ? known : unlisted).append(id);
    known += unmanagedTopLevels(unlisted);
    for (const WindowInfo& info : readWindows(known))
        found.insert(info.id, info.level);
    return found;
}

// An unknown owner, held as 0 in the record, is reported as no answer.
std::optional<pid_t> X11WindowServer::ownerPid(WindowId id) const {
    if (auto info = window(id); info && info->ownerPid != 0) return info->ownerPid;
    return std::nullopt;
}

std::optional<QString> X11WindowServer::title(WindowId id) const {
    if (auto info = window(id)) return info->title;
    return std::nullopt;
}

// Looks at minimizing alone: a window on another desktop counts as ordered in, although its
// isOnScreen is false.
std::optional<bool> X11WindowServer::isOrderedIn(WindowId id) const {
    if (auto info = window(id)) return !info->isMinimized;
    return std::nullopt;
}

std::optional<WindowId> X11WindowServer::probeLatestWindowId() const {
    return std::nullopt;
}

std::optional<QRectF> X11WindowServer::nativeDockFrame() const {
    return std::nullopt;
}

// A window manager that does not set the property counts as not showing the desktop.
bool X11WindowServer::isShowingDesktop() const {
    if (!m_x || !m_x->isValid()) return false;
    return m_x->cardinal(m_x->rootWindow(), m_x->atom("_NET_SHOWING_DESKTOP")).value_or(0) != 0;
}

// A request to the window manager, which may ignore it. m_showingDesktop is not touched here: it
// follows, with its signal, when the root property changes.
void X11WindowServer::toggleShowingDesktop() {
    if (!m_x || !m_x->isValid()) return;
    m_x->sendRootMessage(m_x->rootWindow(), m_x->atom("_NET_SHOWING_DESKTOP"),
                         {isShowingDesktop() ? 0u : 1u, 0, 0, 0, 0});
}

// The width of the decorations on each side in logical units, as the outer frame minus the client
// area. With one device pixel to a logical one, (96, 104) 808x630 around (100, 130) 800x600 gives
// left 4, top 26, right 4 and bottom 4. Zero margins when the window cannot be read.
QMarginsF X11WindowServer::frameExtents(WindowId id) const {
    if (!m_x || !m_x->isValid()) return {};
    const DevicePixels pixels = m_displays.devicePixels();
    // Both through the logical conversion, so the edges scale as the frame does.
    const std::optional<QRectF> outer = readFrame(*m_x, pixels, id, true);
    const std::optional<QRectF> own = readFrame(*m_x, pixels, id, false);
    if (!outer || !own) return {};
    return QMarginsF(own->left() - outer->left(), own->top() - outer->top(), outer->right() - own->right(),
                     outer->bottom() - own->bottom());
}

// A property event also comes when the same value is written again, so the signal is sent only for
// a real change.
void X11WindowServer::announceShowingDesktop() {
    const bool showing = isShowingDesktop();
    if (showing == m_showingDesktop) return;
    m_showingDesktop = showing;
    Q_EMIT showingDesktopChanged(showing);
}

// Fills m_frames (client to frame) and its reverse m_clientOfFrame. For a client C in a wrapper W
// in a frame F, the first round finds W, the second F, and the third sees that F's parent is the
// root and records F for C.
void X11WindowServer::watch(const QList<WindowId>& ids) {
    // The window manager's frame moves and maps, not the client: watch each client's top-level ancestor too,
    // found a level at a time for all of them, one round trip a level.
    xcb_connection_t* c = m_x->connection();
    QList<std::pair<WindowId, xcb_window_t>> climbing; // client, the ancestor reached
    m_x->selectInput(ids, clientMask);
    for (WindowId id : ids)
        climbing.append({id, id});
    // Ends as soon as no window is left to climb. The limit bounds the round trips; a client
    // nested deeper than eight levels gets no frame recorded.
    for (int depth = 0; depth < 8 && !climbing.isEmpty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(size_t(climbing.size()));
        for (const auto& [id, window] : std::as_const(climbing))
            cookies.push_back(xcb_query_tree(c, window));
        QList<std::pair<WindowId, xcb_window_t>> higher;
        QList<xcb_window_t> frames;
        for (qsizetype i = 0; i < climbing.size(); ++i) {
            auto tree = own(xcb_query_tree_reply(c, cookies[size_t(i)], nullptr));
            const auto [id, window] = climbing[i];
            // Either the window is gone or it is the root, which has no parent.
            if (!tree || tree->parent == XCB_WINDOW_NONE) continue;
            if (tree->parent != tree->root) {
                higher.append({id, tree->parent});
                continue;
            }
            // The client sits on the root itself: it has no frame and is already watched under
            // clientMask.
            if (window == id) continue;
            // Under a new frame the old reverse entry has to go, or events of the old frame would
            // still lead to this client.
            if (const auto old = m_frames.find(id); old != m_frames.end() && old.value() != window)
                m_clientOfFrame.remove(old.value());
            m_frames.insert(id, window);
            m_clientOfFrame.insert(window, id);
            frames.append(window);
        }
        m_x->selectInput(frames, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        climbing = std::move(higher);
    }
}

// The client an event's window stands for: itself if known, or the client inside it if it is a
// frame. 0 for others, which markWindowChanged() ignores.
WindowId X11WindowServer::clientOf(xcb_window_t window) const {
    if (m_known.contains(window)) return window;
    return m_clientOfFrame.value(window, 0);
}

void X11WindowServer::handleEvent(const xcb_generic_event_t& event) {
    const Atoms& a = *m_atoms;
    // The top bit marks events sent by another client, such as the ConfigureNotify a window
    // manager sends after a move. It is masked off so they count too: 0x96 becomes 0x16, a
    // ConfigureNotify.
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window == m_x->rootWindow()) {
            if (e.atom == a.clientListStacking || e.atom == a.clientList)
                markListChanged();
            else if (e.atom == a.currentDesktop)
                markAllChanged(); // windows of the old and new desktop go off and on screen
            else if (e.atom == m_x->atom("_NET_SHOWING_DESKTOP"))
                announceShowingDesktop();
            return;
        }
        if (!m_known.contains(e.window)) return;
        // These are the properties receive() builds a record from. Others change nothing in it and
        // are not worth a reading.
        if (e.atom == a.wmName || e.atom == XCB_ATOM_WM_NAME || e.atom == a.frameExtents || e.atom == a.windowType ||
            e.atom == a.wmState || e.atom == a.netWmState || e.atom == a.wmDesktop || e.atom == a.opacity ||
            e.atom == a.wmPid)
            markWindowChanged(e.window);
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // The two ids are equal when the event was selected on the window itself. Otherwise it
        // reports a child to its parent, and is skipped. A frame's move is booked on its client,
        // whose place on the root moves with it.
        if (e.window == e.event) markWindowChanged(clientOf(e.window));
        return;
    }
    case XCB_MAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (e.window == e.event) markWindowChanged(clientOf(e.window));
        return;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        // An unmapped frame takes its client off screen without the client being unmapped, so this
        // too goes through clientOf().
        if (e.window == e.event) markWindowChanged(clientOf(e.window));
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (e.window != e.event) return;
        m_x->forgetWindow(e.window);
        // A frame's end is not its client's: the window manager may drop the decorations and keep
        // the window. So only the link between the two is removed, and no window is reported as
        // destroyed.
        if (const auto frame = m_clientOfFrame.find(e.window); frame != m_clientOfFrame.end()) {
            m_frames.remove(frame.value());
            m_clientOfFrame.erase(frame);
            return;
        }
        // The window stays in m_known until the client list no longer names it; refreshList() then
        // emits windowDestroyed. Until then m_destroyed keeps refresh() from reading it.
        if (m_known.contains(e.window)) {
            m_destroyed.insert(e.window); // nothing more to read of it
            markListChanged();
        }
        return;
    }
    default:
        return;
    }
}

void X11WindowServer::markListChanged() {
    m_listChanged = true;
    scheduleRefresh();
}

void X11WindowServer::markAllChanged() {
    m_allChanged = true;
    scheduleRefresh();
}

void X11WindowServer::markWindowChanged(WindowId id) {
    if (id == 0) return;
    m_changed.insert(id);
    scheduleRefresh();
}

// May be called many times in a batch; the flag makes the hook run refresh() once for them.
void X11WindowServer::scheduleRefresh() {
    // After the events delivered with this one, once the workspace has read them: a burst (a client's 500 windows
    // going) is read once.
    m_refreshScheduled = true;
    m_x->requestBatchFlush();
}

void X11WindowServer::refresh() {
    // The flags are cleared before the work they stand for, so a mark made by a slot during the
    // signals below schedules another refresh instead of being lost.
    m_refreshScheduled = false;
    // The list goes first, so that the filters below work on the windows known now: one that has
    // just been removed is not read again.
    if (std::exchange(m_listChanged, false)) refreshList();
    QList<WindowId> changed;
    if (std::exchange(m_allChanged, false)) {
        changed = m_known.keys();
    } else {
        for (WindowId id : std::as_const(m_changed))
            if (m_known.contains(id)) changed.append(id);
    }
    // Emptied before refreshWindows() emits, so that marks set by its listeners stay for the next
    // round.
    m_changed.clear();
    changed.removeIf([&](WindowId id) { return m_destroyed.contains(id); });
    refreshWindows(changed);
}

// Compares the server's list with the cache and emits removals, then additions, then a change of
// order. The cache is updated ahead of each signal, so a slot sees the state it is told about.
void X11WindowServer::refreshList() {
    const QList<WindowId> order = windowIds();
    const QSet<WindowId> listed(order.cbegin(), order.cend());
    QList<WindowId> added;
    // A new window that could not be read is not entered in m_known, so the next list change tries
    // it again.
    for (WindowId id : order)
        if (!m_known.contains(id)) added.append(id);
    QList<WindowId> removed;
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it)
        if (!listed.contains(it.key())) removed.append(it.key());
    // Watching comes before reading here as well; a change in between would otherwise go
    // unnoticed.
    watch(added);
    const QList<WindowInfo> fresh = readWindows(added);

    // Compared before m_order is overwritten. Added and removed windows make the orders differ
    // too, so the order signal accompanies them.
    const bool reordered = order != m_order;
    m_order = order;
    for (WindowId id : removed) {
        m_known.remove(id);
        // Ids can be used again by the server; a leftover entry would keep a later window with
        // this id from being read.
        m_destroyed.remove(id);
        if (const auto frame = m_frames.find(id); frame != m_frames.end()) {
            m_clientOfFrame.remove(frame.value());
            m_frames.erase(frame);
        }
        Q_EMIT windowDestroyed(id);
    }
    for (const WindowInfo& info : fresh) {
        m_known.insert(info.id, info);
        Q_EMIT windowCreated(info);
    }
    if (reordered) Q_EMIT windowOrderChanged();
}

void X11WindowServer::refreshWindows(const QList<WindowId>& ids) {
    // Windows gone meanwhile are left out: the list change reports them.
    for (const WindowInfo& info : readWindows(ids)) {
        // Looked up anew for each window, because a slot of the previous signal may have changed
        // the cache.
        const auto known = m_known.find(info.id);
        if (known == m_known.end()) continue;
        const WindowChanges changes = windowChanges(*known, info);
        // Many events leave the record as it was, for instance a property rewritten with its old
        // value; nothing is emitted then.
        if (!changes) continue;
        *known = info;
        Q_EMIT windowChanged(info, changes);
    }
}

} // namespace platform::x11
