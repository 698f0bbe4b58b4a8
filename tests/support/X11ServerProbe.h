#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

namespace quayline::test {

// A connection of its own to a test's X server, apart from the connections under test: asks the server what it
// holds (selection owners, shapes, stacking, map state) and hears its events on chosen windows, in the server's
// order, on the main thread.
class X11ServerProbe {
public:
    explicit X11ServerProbe(const QString& display);
    ~X11ServerProbe();
    X11ServerProbe(const X11ServerProbe&) = delete;
    X11ServerProbe& operator=(const X11ServerProbe&) = delete;

    bool isValid() const;

    // Whether a manager selection (_NET_WM_CM_S0, _NET_SYSTEM_TRAY_S0) has an owner.
    bool hasSelectionOwner(const char* selection) const;

    enum class ShapeKind { bounding, input };
    // The rectangles of a window's shape, relative to the window; an unshaped window's is the window itself.
    // Nothing for an unknown window.
    std::optional<QList<QRect>> shapeRectangles(quint32 window, ShapeKind kind) const;
    // Children of the root, bottom to top.
    QList<quint32> stackingOrder() const;
    // The root's child that holds the window: its frame where a window manager reparented it.
    quint32 topLevelOf(quint32 window) const;
    bool isViewable(quint32 window) const;
    // Whether the window manager leaves it alone (override-redirect).
    bool isOverrideRedirect(quint32 window) const;
    // Whether another client has grabbed the key of this keysym with exactly these core modifiers on the root (our
    // own grab of it is refused then); a grab of ours that succeeds is let go at once.
    bool isKeyGrabbed(quint32 keysym, quint16 modifiers) const;
    // Its frame on the root window, in device pixels; nothing for an unknown window.
    std::optional<QRect> rootGeometry(quint32 window) const;
    // The screen as it shows now, read in one request (quicker than a screenshot tool, for frames of an
    // animation); RGB32, null when the read fails.
    QImage screenImage() const;

    struct Event {
        enum class Type { map, unmap, expose, shape, restack };
        Type type = Type::map;
        quint32 window = 0;
        // Shape events: which shape, whether it is set at all, and the extents relative to the window.
        ShapeKind kind = ShapeKind::bounding;
        bool shaped = false;
        QRect extents;
    };
    // Hears the window's map, unmap, expose, restack and shape events from now on: once this returns the
    // server has taken the selection, so no later change is missed.
    void watch(quint32 window);
    void onEvent(std::function<void(const Event&)> handler) { m_handler = std::move(handler); }
    // Handles what has arrived so far.
    void drain();
    // Waits until the server has handled everything asked of it so far, and handles what that brought.
    void roundTrip();

    // Whether the window manager has answered a request for the frame it would give a window of ours
    // (_NET_REQUEST_FRAME_EXTENTS); asked again while it has not. A manager answers only from its event loop, and
    // each ask also wakes a loop that went to sleep over events it had read before it began.
    bool managerAnsweredFrameExtents();

    // Hears the startup-notification messages sent to the root window from now on ("new: ID=…", "remove: …"),
    // each put together from its parts; startupMessages() holds them in the order they were completed.
    void watchStartupMessages();
    const QStringList& startupMessages() const { return m_startupMessages; }

    // Sends what the application's own connection holds, so that the server knows a window it has just made.
    static void flushApplicationConnection();

private:
    xcb_connection_t* m_connection;
    quint32 m_root = 0;
    uint8_t m_shapeEvent = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const Event&)> m_handler;
    quint32 m_askingWindow = 0; // the window whose frame extents are asked for, once made
    quint32 m_requestFrameExtents = 0;
    quint32 m_frameExtents = 0;
    quint32 m_startupBegin = 0; // _NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO, once watched
    quint32 m_startupMore = 0;
    QHash<quint32, QByteArray> m_startupParts; // by sender window, until its nul
    QStringList m_startupMessages;
};

} // namespace quayline::test
