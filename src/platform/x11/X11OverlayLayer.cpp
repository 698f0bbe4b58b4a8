#include "platform/x11/X11OverlayLayer.h"

#include "platform/DevicePixels.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {
constexpr uint32_t stateRemove = 0;
constexpr uint32_t stateAdd = 1;
constexpr uint32_t sourcePager = 2;
constexpr uint32_t allDesktops = 0xFFFFFFFF;

bool isMapped(xcb_connection_t* c, xcb_window_t window) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The root's child that holds the window (a managed window lives inside the window manager's frame).
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t window) {
    for (int depth = 0; depth < 8; ++depth) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        window = tree->parent;
    }
    return window;
}

// Our own window's ratio, as Qt paints it.
qreal devicePixelRatioOf(WindowId window) {
    for (const QWindow* candidate : QGuiApplication::topLevelWindows())
        if (candidate->handle() && WindowId(candidate->winId()) == window) return candidate->devicePixelRatio();
    return 1;
}
} // namespace

X11OverlayLayer::X11OverlayLayer(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {
    followCompositingManager();
}

X11OverlayLayer::~X11OverlayLayer() {
    for (int token : {m_restackToken, m_compositingToken, m_dockStatesToken})
        if (token) m_connection->unsubscribe(token);
    if (m_restackBatchToken) m_connection->removeBatchHook(m_restackBatchToken);
    // The connection outlives the layer: its server would go on sending the selection's events to nobody.
    if (m_compositingSelection && m_connection->isValid()) {
        xcb_xfixes_select_selection_input(m_connection->connection(), m_connection->rootWindow(),
                                          m_compositingSelection, 0);
        m_connection->flush();
    }
}

void X11OverlayLayer::followCompositingManager() {
    X11Connection& x = *m_connection;
    if (!x.isValid()) return;
    xcb_connection_t* c = x.connection();
    const uint8_t firstEvent = x.xfixesFirstEvent();
    if (!firstEvent) return;
    // A manager owns the selection while it runs: a new owner, or the owner's window or client gone.
    const xcb_atom_t selection = x.atom(("_NET_WM_CM_S" + QByteArray::number(x.screenNumber())).constData());
    m_compositingSelection = selection;
    m_compositingToken =
        x.subscribe(uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY), [this, selection](const auto& event) {
            const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
            if (notify.selection != selection) return;
            const bool running =
                notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify.owner != XCB_WINDOW_NONE;
            if (running == m_compositing) return;
            m_compositing = running;
            Q_EMIT compositingManagerChanged(running);
        });
    xcb_xfixes_select_selection_input(c, x.rootWindow(), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // After the selection, so that no change between the two goes unheard.
    m_compositing = askCompositingManager();
    m_followsCompositing = true;
}

bool X11OverlayLayer::isAvailable() const {
    return m_connection->isValid();
}

SpaceId X11OverlayLayer::createLayer() {
    if (!isAvailable()) return 0;
    const SpaceId layer = ++m_nextLayer;
    m_layers.insert(layer, {});
    return layer;
}

bool X11OverlayLayer::setLevel(SpaceId layer, int level) {
    const auto found = m_layers.find(layer);
    if (found == m_layers.end()) return false;
    if (found->level == level) return true;
    found->level = level;
    for (WindowId window : found->windows)
        apply(window, level);
    m_connection->flush();
    return true;
}

bool X11OverlayLayer::addWindows(SpaceId layer, const QList<WindowId>& windowIDs) {
    if (!m_layers.contains(layer)) return false;
    for (auto& other : m_layers)
        for (WindowId window : windowIDs)
            other.windows.removeAll(window);
    Layer& target = m_layers[layer];
    for (WindowId window : windowIDs) {
        target.windows.append(window);
        apply(window, target.level);
    }
    m_connection->flush();
    return true;
}

void X11OverlayLayer::apply(WindowId window, int level) {
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    const xcb_atom_t netWmState = x.atom("_NET_WM_STATE");
    const xcb_atom_t above = x.atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t sticky = x.atom("_NET_WM_STATE_STICKY");
    // A dock window stays above at rest too.
    const bool raised = level > 0 || m_dockWindows.contains(window);
    if (isMapped(c, window) && !m_dockWindows.contains(window)) {
        // A managed window's state belongs to the window manager: ask it.
        x.sendRootMessage(window, netWmState, {raised ? stateAdd : stateRemove, above, 0, sourcePager, 0});
        if (raised) {
            x.sendRootMessage(window, netWmState, {stateAdd, sticky, 0, sourcePager, 0});
            x.sendRootMessage(window, x.atom("_NET_WM_DESKTOP"), {allDesktops, sourcePager, 0, 0, 0});
        }
    } else {
        QList<uint32_t> states = x.cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
        states.removeAll(above);
        if (raised) {
            states.append(above);
            if (!states.contains(sticky)) states.append(sticky);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                                &allDesktops);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                            states.constData());
    }
    // A panel is never managed, at any level: a managed pop-up that we raise would be restacked by the window
    // manager, which we would answer by raising it again.
    setOverrideRedirect(window, level >= fullScreenLevel || m_coveringWindows.contains(window) ||
                                    m_panelWindows.contains(window));
    raiseCovering();
}

void X11OverlayLayer::prepareDockWindow(WindowId window) {
    if (!m_connection->isValid()) return;
    m_dockWindows.insert(window);
    // Never framed: a manager's frame takes the clicks that the window's input shape lets through, and most
    // managers give their frame no input shape (openbox, fluxbox, icewm, xfwm4). Not mapped yet, so the flag holds
    // from the first map. The dock keeps itself above others' windows as the covering ones do.
    const uint32_t overrideRedirect = 1;
    xcb_change_window_attributes(m_connection->connection(), window, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    writeDockProperties(window);
    followDockStates(window);
    raiseCovering();
    m_connection->flush();
}

namespace {
const std::array<const char*, 4> dockStateNames = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY",
                                                   "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};

qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void X11OverlayLayer::followDockStates(WindowId window) {
    X11Connection& x = *m_connection;
    m_connection->selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
    if (m_dockStatesToken) return;
    const xcb_atom_t netWmState = x.atom("_NET_WM_STATE");
    m_dockStatesToken = x.subscribe(XCB_PROPERTY_NOTIFY, [this, netWmState](const xcb_generic_event_t& event) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.atom != netWmState || !m_dockWindows.contains(notify.window)) return;
        const QList<uint32_t> states =
            m_connection->cardinals(notify.window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
        const bool whole = std::all_of(dockStateNames.begin(), dockStateNames.end(),
                                       [&](const char* name) { return states.contains(m_connection->atom(name)); });
        if (whole || m_dockStatesPending.contains(notify.window)) return;
        // A manager that wrote them again in answer would be answered once a second, not at once.
        const qint64 now = steadyMilliseconds();
        const qint64 last = m_dockStatesRestored.value(notify.window, now - 1000);
        const qint64 wait = std::max<qint64>(0, last + 1000 - now);
        m_dockStatesPending.insert(notify.window);
        const WindowId window = notify.window;
        QTimer::singleShot(std::chrono::milliseconds(wait), this, [this, window] { restoreDockStates(window); });
    });
}

void X11OverlayLayer::restoreDockStates(WindowId window) {
    m_dockStatesPending.remove(window);
    if (!m_dockWindows.contains(window) || !m_connection->isValid()) return;
    X11Connection& x = *m_connection;
    const xcb_atom_t netWmState = x.atom("_NET_WM_STATE");
    // Whatever else the manager wrote is kept.
    QList<uint32_t> states = x.cardinals(window, netWmState, XCB_ATOM_ATOM).value_or(QList<uint32_t>());
    bool changed = false;
    for (const char* name : dockStateNames)
        if (const xcb_atom_t atom = x.atom(name); !states.contains(atom)) {
            states.append(atom);
            changed = true;
        }
    if (!changed) return;
    m_dockStatesRestored.insert(window, steadyMilliseconds());
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
    x.flush();
}

void X11OverlayLayer::writeDockProperties(WindowId window) {
    X11Connection& x = *m_connection;
    xcb_connection_t* c = x.connection();
    const xcb_atom_t type = x.atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    const uint32_t states[] = {x.atom("_NET_WM_STATE_ABOVE"), x.atom("_NET_WM_STATE_STICKY"),
                               x.atom("_NET_WM_STATE_SKIP_TASKBAR"), x.atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 4, states);
    // WM_HINTS with the input flag off (flags: InputHint): the window manager never focuses it.
    const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
}

void X11OverlayLayer::setShape(WindowId window, uint8_t kind, const std::optional<QList<QRect>>& rects) {
    xcb_connection_t* c = m_connection->connection();
    if (!c) return;
    if (!rects && kind == XCB_SHAPE_SK_INPUT) {
        // The whole window, whatever size it has by the time the server gets to it. Without an input shape the
        // window's input is its size at each moment, and a window manager that copies the client's input shape to
        // its frame (xfwm4) copies the size of that moment, which a resize racing this request leaves behind: a
        // grown dock window kept its resting height in the frame's input, and clicks on the bar passed through.
        const xcb_rectangle_t whole{0, 0, 32767, 32767};
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 1, &whole);
    } else if (!rects) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, window, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> boxes;
        boxes.reserve(rects->size());
        const qreal ratio = devicePixelRatioOf(window);
        for (const QRect& logical : *rects) {
            if (logical.isEmpty()) continue;
            const QRect rect = DevicePixels::toDevice(logical, ratio);
            boxes.push_back({int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height())});
        }
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                             uint32_t(boxes.size()), boxes.data());
    }
    m_connection->flush();
}

void X11OverlayLayer::setInputRegion(WindowId window, const std::optional<QList<QRect>>& rects) {
    setShape(window, XCB_SHAPE_SK_INPUT, rects);
}

void X11OverlayLayer::setBoundingRegion(WindowId window, const std::optional<QList<QRect>>& rects) {
    setShape(window, XCB_SHAPE_SK_BOUNDING, rects);
}

bool X11OverlayLayer::hasCompositingManager() const {
    return m_followsCompositing ? m_compositing : askCompositingManager();
}

bool X11OverlayLayer::askCompositingManager() const {
    return m_connection->isValid() && m_connection->hasCompositingManager();
}

void X11OverlayLayer::setCoversFullScreen(WindowId window, bool covers) {
    if (!m_connection->isValid() || m_coveringWindows.contains(window) == covers) return;
    if (covers)
        m_coveringWindows.insert(window);
    else
        m_coveringWindows.remove(window);
    bool layered = false;
    for (const Layer& layer : std::as_const(m_layers))
        if (layer.windows.contains(window) && layer.level >= fullScreenLevel) layered = true;
    setOverrideRedirect(window, covers || layered || m_panelWindows.contains(window));
    raiseCovering();
    m_connection->flush();
}

void X11OverlayLayer::stackBelow(WindowId window, WindowId sibling) {
    if (!m_connection->isValid()) return;
    xcb_connection_t* c = m_connection->connection();
    // Siblings must share a parent: a managed window lives inside its frame.
    const uint32_t values[] = {topLevelOf(c, sibling), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    // Done before Qt maps the window on a connection of its own.
    m_connection->sync();
}

void X11OverlayLayer::preparePanelWindow(WindowId window, int rank) {
    X11Connection& x = *m_connection;
    if (!x.isValid()) return;
    xcb_connection_t* c = x.connection();
    m_panelWindows.insert(window);
    m_ranks.insert(window, rank);
    // Not mapped yet: the flag holds from the first map, and the window manager never takes the window.
    const uint32_t overrideRedirect = 1;
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const xcb_atom_t type = x.atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0}; // InputHint, no input: the keyboard only by KeyFocus
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    x.flush();
}

void X11OverlayLayer::releasePanelWindow(WindowId window) {
    m_panelWindows.remove(window);
    m_ranks.remove(window);
}

void X11OverlayLayer::setStackingRank(WindowId window, int rank) {
    if (m_ranks.value(window, dockRank) == rank) return;
    m_ranks.insert(window, rank);
    restackOwnWindows();
}

void X11OverlayLayer::restackOwnWindows() {
    if (!m_connection->isValid()) return;
    raiseCovering();
    m_connection->flush();
}

std::optional<xcb_window_t> X11OverlayLayer::lowestManagedDock(const QList<std::pair<int, WindowId>>& raised) {
    xcb_connection_t* c = m_connection->connection();
    QSet<xcb_window_t> docks;
    for (WindowId window : std::as_const(m_dockWindows))
        if (!raised.contains({m_ranks.value(window, dockRank), window}) && isMapped(c, window))
            docks.insert(topLevelOf(c, window));
    if (docks.isEmpty()) return std::nullopt;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, m_connection->rootWindow()), nullptr), &std::free);
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) // bottom to top
        if (docks.contains(children[i])) return children[i];
    return std::nullopt;
}

bool X11OverlayLayer::isOurs(WindowId window) const {
    if (m_coveringWindows.contains(window) || m_dockWindows.contains(window) || m_panelWindows.contains(window))
        return true;
    for (const Layer& layer : std::as_const(m_layers))
        if (layer.windows.contains(window)) return true;
    return false;
}

QList<uint32_t> X11OverlayLayer::ownToolTips() {
    QList<uint32_t> tips;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return tips;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->type() == Qt::ToolTip && window->isVisible() && window->handle())
            tips.append(xcb_window_t(window->winId()));
    return tips;
}

void X11OverlayLayer::setOverrideRedirect(WindowId window, bool on) {
    on = on || m_dockWindows.contains(window);
    xcb_connection_t* c = m_connection->connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attributes || bool(attributes->override_redirect) == on) return;
    // The window manager reads the flag only when the window is mapped: remap it, once a managing window
    // manager has let go of it (it reparents the window back to the root), or it would map it again itself.
    const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    if (mapped) {
        xcb_unmap_window(c, window);
        if (on) waitUntilUnparented(window);
    }
    const uint32_t value = on ? 1 : 0;
    xcb_change_window_attributes(c, window, XCB_CW_OVERRIDE_REDIRECT, &value);
    // A window manager that let go of a window drops its hints; a dock is managed as a dock again.
    if (!on && m_dockWindows.contains(window)) writeDockProperties(window);
    if (mapped) xcb_map_window(c, window);
}

void X11OverlayLayer::waitUntilUnparented(WindowId window) {
    xcb_connection_t* c = m_connection->connection();
    // At most 250 ms, once, when the dock starts covering a full-screen window.
    for (int attempt = 0; attempt < 125; ++attempt) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree || tree->parent == tree->root) return;
        usleep(2000);
    }
}

void X11OverlayLayer::raiseCovering() {
    xcb_connection_t* c = m_connection->connection();
    // Ours go above all others, in their order.
    QList<std::pair<int, WindowId>> ordered;
    const auto collect = [&](WindowId window) {
        const std::pair<int, WindowId> entry{m_ranks.value(window, dockRank), window};
        if (!ordered.contains(entry)) ordered.append(entry);
    };
    for (const Layer& layer : std::as_const(m_layers))
        if (layer.level >= fullScreenLevel)
            for (WindowId window : layer.windows)
                collect(window);
    for (WindowId window : std::as_const(m_coveringWindows))
        collect(window);
    for (WindowId window : std::as_const(m_dockWindows))
        collect(window);
    for (WindowId window : std::as_const(m_panelWindows))
        collect(window);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Top down: the highest to the top, each next right beneath the one before. Raising each to the top in turn
    // would pass one of ours over another on the way, and the pointer would leave the panel it is in and come back.
    // Only the root's children can be stacked against each other; any other (still in a frame) is raised in it.
    QSet<xcb_window_t> topLevels;
    if (!ordered.isEmpty()) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, m_connection->rootWindow()), nullptr), &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            topLevels = QSet<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::optional<xcb_window_t> previous;
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        const WindowId window = it->second;
        const bool topLevel = topLevels.contains(window);
        if (topLevel && previous) {
            const uint32_t values[] = {*previous, XCB_STACK_MODE_BELOW};
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        } else {
            const uint32_t mode = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        }
        if (topLevel) previous = window;
    }
    // Those ranked below the docks (the peek) go right beneath the lowest dock that the window manager stacks: above
    // other windows, under every dock. Each goes right beneath it, so they keep their order.
    if (!ordered.isEmpty() && ordered.first().first < dockRank) {
        if (const std::optional<xcb_window_t> dock = lowestManagedDock(ordered)) {
            for (const auto& [rank, window] : std::as_const(ordered)) {
                if (rank >= dockRank) break;
                const uint32_t values[] = {*dock, XCB_STACK_MODE_BELOW};
                xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
            }
        }
    }
    // A tooltip of ours describes what lies under it: it stays over the panels.
    if (!ordered.isEmpty())
        for (const xcb_window_t tip : ownToolTips()) {
            const uint32_t mode = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, tip, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        }
    if (ordered.isEmpty() || m_restackToken) return;
    // Others' windows restacking over ours: raise ours again, once after the events delivered together (a client's
    // 500 windows going are thousands of them). Only managed ones (the manager's frames): another program's
    // unmanaged windows are its menus and docks, and a dock of its own that raises itself in turn would never rest.
    m_connection->selectInput(m_connection->rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    m_restackToken = m_connection->subscribe(XCB_CONFIGURE_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.override_redirect || isOurs(configure.window) || ownToolTips().contains(configure.window))
            return;
        m_restackPending = true;
        m_connection->requestBatchFlush();
    });
    m_restackBatchToken = m_connection->addBatchHook([this] {
        if (!std::exchange(m_restackPending, false)) return;
        raiseCovering();
        m_connection->flush();
    });
}

} // namespace platform::x11
