/*
 * Runs the X11 accessibility backend against a live X session with a window manager. Programs are
 * started as ordinary clients, the backend reads, changes or observes their windows, and xprop,
 * xwininfo, xdotool or a second connection give the independent view. An element is a process id
 * together with a window id. A change travels through the server, the window manager and a flush
 * of the connection before it shows, so outcomes are polled. Observers get their notification
 * names before the change they are to report.
 */
#include "platform/x11/X11Accessibility.h"

#include "platform/x11/X11Displays.h"

#include "platform/AccessibilityObserver.h"
#include "platform/x11/X11Connection.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;
using namespace std::chrono_literals;

// What X itself says, read with the standard tools rather than through the backend.
class X11AccessibilityTest : public quayline::test::X11Test {
protected:
    // The base comes first because it brings up the X session that the connection then joins. The
    // connection must be valid before the accessibility is built on it.
    void SetUp() override {
        X11Test::SetUp();
        m_connection = std::make_shared<X11Connection>();
        ASSERT_TRUE(m_connection->isValid());
        m_accessibility = std::make_unique<X11Accessibility>(m_connection, m_displays);
        // Added after the accessibility's own hook, so it runs after it in each flush, with the lists it read.
        m_flushHook = m_connection->addBatchHook([this] {
            // A flush that did not read the client list leaves the previous one in place, so
            // m_flushedClients holds the last list read and not an empty one.
            if (const auto lists = m_connection->batchRootLists(); lists && lists->clients)
                m_flushedClients = *lists->clients;
        });
    }
    // The hook captures the fixture, so it is taken off while the fixture's members still exist.
    void TearDown() override { m_connection->removeBatchHook(m_flushHook); }

    using Client = quayline::test::XvfbSession::StartedClient;
    // Without a process the client comes back at once, and tests then find window 0 and print the
    // session's error. Otherwise the wait ends when the window has frame extents. Its result is
    // not checked, so a window that never gets them shows up in the test's own expectations.
    Client start(const QString& program, const QStringList& arguments) {
        Client client = session().startClientWindow(program, arguments);
        if (!client.process) return client;
        // Let openbox finish managing it (frame extents, WM_STATE).
        waitUntil([&] { return !xprop(client.window, "_NET_FRAME_EXTENTS").isEmpty(); });
        return client;
    }

    // Empty stands for three cases alike: xprop could not run, the window lacks the property, or
    // the server has never heard of the property's name. That lets start() poll until the property
    // appears.
    QByteArray xprop(quint32 window, const char* property) const {
        const auto out = session().run(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property)});
        if (!out || out->contains("not found") || out->contains("no such atom")) return {};
        return *out;
    }
    // Takes the word after "window state:", such as Normal or Iconic. A window without WM_STATE,
    // for example one not yet managed, gives an empty string.
    QString wmState(quint32 window) const {
        const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
        return state.match(QString::fromLatin1(xprop(window, "WM_STATE"))).captured(1);
    }
    // Reads the id after the "#": "# 0x1e00007" gives 31457287, as toUInt accepts the 0x prefix in
    // base 16. The result is 0 when xprop fails or the root window lacks the property.
    quint32 activeWindow() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const QRegularExpression id(QStringLiteral("# (0x[0-9a-f]+)"));
        return out ? id.match(QString::fromLatin1(*out)).captured(1).toUInt(nullptr, 16) : 0;
    }
    // Collects the hexadecimal ids in the order xprop prints them. A failed run reads as an empty
    // list, just like a root window without clients.
    QList<quint32> clientList() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        QList<quint32> ids;
        const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        for (auto it = id.globalMatch(QString::fromLatin1(out.value_or(QByteArray()))); it.hasNext();)
            ids.append(it.next().captured(0).toUInt(nullptr, 16));
        return ids;
    }
    // The outer frame: the client's place from xwininfo grown by the frame extents from xprop.
    QRectF outerFrame(quint32 window) const {
        const auto info = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        if (!info) return {};
        const QString text = QString::fromLatin1(*info);
        // The pattern takes a minus sign, as a window may lie partly beyond the left or top edge.
        // A field that is not found becomes 0.
        const auto field = [&](const char* name) {
            return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                .match(text)
                .captured(1)
                .toDouble();
        };
        QRectF rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
        const QRegularExpression numbers(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
        const auto m = numbers.match(QString::fromLatin1(xprop(window, "_NET_FRAME_EXTENTS")));
        // _NET_FRAME_EXTENTS is ordered left, right, top, bottom, but adjust() takes left, top,
        // right, bottom, hence captures 1, 3, 2, 4. A client at (41, 70) of 180x160 with extents
        // 1, 1, 20, 5 gives a frame at (40, 50) of 182x185. Without extents the client's own
        // rectangle is returned.
        if (m.hasMatch())
            rect.adjust(-m.captured(1).toDouble(), -m.captured(3).toDouble(), m.captured(2).toDouble(),
                        m.captured(4).toDouble());
        return rect;
    }

    // A failed read marks the test as failed but does not stop it. The value then comes back as
    // constructed, and a std::get for a type it does not hold throws.
    AccessibilityValue read(const AccessibilityElement& element, const char* attribute) {
        AccessibilityValue value;
        const auto result = m_accessibility->copyAttribute(element, QString::fromLatin1(attribute), &value);
        EXPECT_EQ(result, AccessibilityResult::success) << attribute;
        return value;
    }
    // Finds the element the way a user of the API would, through the application's AXWindows, and
    // compares window ids since a process can have several windows. The null element means the
    // window is not in that list.
    AccessibilityElement windowElement(const Client& client) {
        const auto windows = read(m_accessibility->applicationElement(client.pid), "AXWindows");
        for (const AccessibilityElement& element : std::get<QList<AccessibilityElement>>(windows)) {
            uint32_t id = 0;
            if (m_accessibility->windowID(element, &id) == AccessibilityResult::success && id == client.window)
                return element;
        }
        return {};
    }

    // A client's `count` titled top-levels, mapped.
    static QSet<uint32_t> mapWindows(xcb_connection_t* client, int count) {
        // The windows go on the first screen of the connection. They belong to the given client,
        // so they last until the caller disconnects it.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(client)).data;
        QSet<uint32_t> windows;
        for (int i = 0; i < count; ++i) {
            const xcb_window_t window = xcb_generate_id(client);
            xcb_create_window(client, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(i * 10), int16_t(i * 10), 120,
                              80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            const QByteArray title = "burst " + QByteArray::number(i);
            // The title is set before the window is mapped, so the window manager finds it there
            // when it starts to manage the window.
            xcb_change_property(client, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                uint32_t(title.size()), title.constData());
            xcb_map_window(client, window);
            windows.insert(window);
        }
        // xcb only buffers requests. Without the flush the windows might not reach the server
        // while the test waits for them.
        xcb_flush(client);
        return windows;
    }
    // Until the window manager lists all the windows (or none of them), and the accessibility has read that list.
    // It reads a change in a flush of the connection, whose hooks run once the server has answered for the lists:
    // the list read here can be ahead of it.
    bool waitUntilListed(const QSet<uint32_t>& windows, bool listed) {
        // With listed true this needs all of the windows in the list, with false none of them. A
        // list that holds just some satisfies neither, so the wait goes on while a burst is half
        // done.
        const auto agrees = [&](const QList<quint32>& clients) {
            return std::all_of(windows.cbegin(), windows.cend(),
                               [&](uint32_t w) { return clients.contains(w) == listed; });
        };
        // Both views must agree: clientList() asks the server now, while m_flushedClients is what
        // the connection's last flush saw.
        return waitUntil([&] { return agrees(clientList()) && agrees(m_flushedClients); });
    }

    // Members are destroyed in reverse order, so the accessibility goes first, while the
    // connection and the displays it was built with still exist.
    std::shared_ptr<X11Connection> m_connection;
    X11Displays m_displays;
    std::unique_ptr<X11Accessibility> m_accessibility;
    int m_flushHook = 0;
    QList<quint32> m_flushedClients; // as the last flush read them
};

TEST_F(X11AccessibilityTest, a_window_element_reads_title_frame_and_state_as_x_has_them) {
    const Client clock =
        start(QStringLiteral("xclock"), {QStringLiteral("-title"), QStringLiteral("A clock"),
                                         QStringLiteral("-geometry"), QStringLiteral("180x160+40+50")});
    ASSERT_NE(clock.window, 0u) << qPrintable(session().errorMessage());
    const AccessibilityElement element = windowElement(clock);
    ASSERT_FALSE(element.isNull());

    EXPECT_EQ(std::get<QString>(read(element, "AXRole")), QStringLiteral("AXWindow"));
    EXPECT_EQ(std::get<QString>(read(element, "AXSubrole")), QStringLiteral("AXStandardWindow"));
    EXPECT_EQ(std::get<QString>(read(element, "AXTitle")), QStringLiteral("A clock"));
    // The position and size are those of the outer frame, decorations included. They are compared
    // with what the tools measure and not with the requested 180x160+40+50, which speaks of the
    // client and which the window manager may adjust.
    const QRectF frame = outerFrame(clock.window);
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(std::get<QPointF>(read(element, "AXPosition")), frame.topLeft());
    EXPECT_EQ(std::get<QSizeF>(read(element, "AXSize")), frame.size());
    EXPECT_EQ(wmState(clock.window), QStringLiteral("Normal"));
    EXPECT_FALSE(std::get<bool>(read(element, "AXMinimized")));
    EXPECT_EQ(std::get<AccessibilityElement>(read(element, "AXParent")),
              m_accessibility->applicationElement(clock.pid));
    EXPECT_EQ(std::get<QString>(read(m_accessibility->applicationElement(clock.pid), "AXRole")),
              QStringLiteral("AXApplication"));

    // The two failures must stay apart: an unknown attribute on a living window is unsupported,
    // while a known attribute on a missing window means that the element is invalid.
    AccessibilityValue value;
    EXPECT_EQ(m_accessibility->copyAttribute(element, QStringLiteral("AXNoSuchThing"), &value),
              AccessibilityResult::attributeUnsupported);
    // A window that does not exist is an element that is gone, not an application that hangs.
    EXPECT_EQ(m_accessibility->copyAttribute(X11Accessibility::element(clock.pid, 0x7ffffff), QStringLiteral("AXTitle"),
                                             &value),
              AccessibilityResult::invalidElement);
    clock.process->kill();
}

TEST_F(X11AccessibilityTest, minimize_restore_move_raise_and_close_change_what_x_reports) {
    const Client first = start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("first"),
                                                         QStringLiteral("-e"), QStringLiteral("sleep 600")});
    const Client second = start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("second"),
                                                          QStringLiteral("-e"), QStringLiteral("sleep 600")});
    ASSERT_NE(first.window, 0u) << qPrintable(session().errorMessage());
    ASSERT_NE(second.window, 0u) << qPrintable(session().errorMessage());
    const AccessibilityElement element = windowElement(first);
    ASSERT_FALSE(element.isNull());

    // The call succeeds when the request is made, and the window manager carries it out later. So
    // WM_STATE is polled first, and AXMinimized is read only once X already says Iconic.
    ASSERT_EQ(m_accessibility->setAttribute(element, QStringLiteral("AXMinimized"), true),
              AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return wmState(first.window) == QLatin1String("Iconic"); }));
    EXPECT_TRUE(std::get<bool>(read(element, "AXMinimized")));

    ASSERT_EQ(m_accessibility->setAttribute(element, QStringLiteral("AXMinimized"), false),
              AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return wmState(first.window) == QLatin1String("Normal"); }));

    // The point is where the corner of the frame must land, not that of the client area. A move
    // that ignored the decorations would miss by the width of the border and the height of the
    // title bar.
    ASSERT_EQ(m_accessibility->setAttribute(element, QStringLiteral("AXPosition"), QPointF(300, 220)),
              AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return outerFrame(first.window).topLeft() == QPointF(300, 220); }))
        << outerFrame(first.window).x() << "," << outerFrame(first.window).y();

    // Raising the second window and then the first makes the last step a real change of the active
    // window, whichever was active after the start.
    const AccessibilityElement other = windowElement(second);
    ASSERT_EQ(m_accessibility->performAction(other, QStringLiteral("AXRaise")), AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == second.window; }));
    ASSERT_EQ(m_accessibility->performAction(element, QStringLiteral("AXRaise")), AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == first.window; }));
    EXPECT_TRUE(std::get<bool>(read(element, "AXFocused")));
    EXPECT_FALSE(std::get<bool>(read(other, "AXFocused")));

    // The close button is an element of its own, with its own subrole, and pressing it acts on the
    // window it was read from.
    const auto button = std::get<AccessibilityElement>(read(element, "AXCloseButton"));
    EXPECT_EQ(std::get<QString>(read(button, "AXSubrole")), QStringLiteral("AXCloseButton"));
    ASSERT_EQ(m_accessibility->performAction(button, QStringLiteral("AXPress")), AccessibilityResult::success);
    EXPECT_TRUE(waitUntil([&] { return !clientList().contains(first.window); }));
    EXPECT_TRUE(clientList().contains(second.window));
    AccessibilityValue value;
    // The element was obtained while the window lived. It must turn invalid once the window is
    // gone, which may be a little after it leaves the client list.
    EXPECT_TRUE(waitUntil([&] {
        return m_accessibility->copyAttribute(element, QStringLiteral("AXTitle"), &value) ==
               AccessibilityResult::invalidElement;
    }));
    // Only the second program is killed here, as the first lost its window through the close
    // button.
    second.process->kill();
}

TEST_F(X11AccessibilityTest, an_activation_is_a_pager_request_stamped_with_the_server_time) {
    // A second client hears what is sent to the root window, and the server's own times.
    X11Connection spy;
    ASSERT_TRUE(spy.isValid());
    // Holds the five data words of the latest activation request, and stays empty until one is
    // heard.
    std::optional<std::array<uint32_t, 5>> request;
    xcb_timestamp_t lastRootChange = XCB_CURRENT_TIME;
    const xcb_atom_t activeAtom = spy.atom("_NET_ACTIVE_WINDOW");
    spy.subscribe(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t& event) {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // Other client messages sent to the root window arrive here too, so the type is checked
        // before the data is kept.
        if (message.type == activeAtom)
            request = std::array<uint32_t, 5>{message.data.data32[0], message.data.data32[1], message.data.data32[2],
                                              message.data.data32[3], message.data.data32[4]};
    });
    // Property events carry the server's time, so the latest change on the root window serves as a
    // clock to compare the request's stamp with.
    spy.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        lastRootChange = reinterpret_cast<const xcb_property_notify_event_t&>(event).time;
    });
    // Requests to the window manager are sent to the root window under the substructure masks, so
    // selecting SubstructureNotify lets the spy hear them beside the manager. The property mask
    // feeds the clock above.
    spy.selectInput(spy.rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);

    const Client first = start(QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("sleep 600")});
    const Client second = start(QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("sleep 600")});
    ASSERT_NE(first.window, 0u) << qPrintable(session().errorMessage());
    ASSERT_NE(second.window, 0u) << qPrintable(session().errorMessage());
    // The second window must already be active. Otherwise its focus change could come after the
    // request and spoil the comparison of times.
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == second.window; }));
    // The sync brings in the events the server has already produced, and the dispatch runs the
    // handlers. Only then does lastRootChange include the focus change.
    spy.sync();
    spy.dispatchPendingEvents();
    const xcb_timestamp_t before = lastRootChange; // the focus change to the second window
    ASSERT_NE(before, XCB_CURRENT_TIME);
    // The connection under test is brought up to the same point, so it too has handled the focus
    // change before it stamps its request.
    m_connection->sync();
    m_connection->dispatchPendingEvents();

    ASSERT_EQ(m_accessibility->performAction(windowElement(first), QStringLiteral("AXRaise")),
              AccessibilityResult::success);
    ASSERT_TRUE(waitUntil([&] { return request.has_value(); }));
    EXPECT_EQ((*request)[0], 2u); // source indication: a pager
    // X times are 32-bit milliseconds that wrap around, so the checks subtract first and read the
    // difference as signed. A stamp of 0x10 after a change at 0xfffffff0 gives 32, still later,
    // where a plain comparison would call it earlier.
    const xcb_timestamp_t stamp = (*request)[1];
    EXPECT_NE(stamp, XCB_CURRENT_TIME);
    // Not older than the last focus change, which would make the request look stale.
    EXPECT_GE(int32_t(stamp - before), 0) << stamp << " before " << before;
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == first.window; }));
    // The activation has changed the root window again, so after this round lastRootChange is a
    // server time from after the request, an upper limit for the stamp.
    spy.sync();
    spy.dispatchPendingEvents();
    EXPECT_LE(int32_t(stamp - lastRootChange), 0) << stamp << " after " << lastRootChange; // not in the future
    first.process->kill();
    second.process->kill();
}

TEST_F(X11AccessibilityTest, an_observer_reports_title_change_move_minimize_restore_and_destroy) {
    const Client term = start(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("watched"),
                                                        QStringLiteral("-e"), QStringLiteral("sleep 600")});
    ASSERT_NE(term.window, 0u) << qPrintable(session().errorMessage());
    AccessibilityResult result = AccessibilityResult::failure;
    auto observer = m_accessibility->createObserver(term.pid, &result);
    ASSERT_TRUE(observer);
    ASSERT_EQ(result, AccessibilityResult::success);
    const AccessibilityElement app = m_accessibility->applicationElement(term.pid);
    for (const char* name : {"AXTitleChanged", "AXWindowMoved", "AXWindowMiniaturized", "AXWindowDeminiaturized",
                             "AXUIElementDestroyed", "AXWindowCreated"})
        ASSERT_EQ(observer->addNotification(app, QString::fromLatin1(name)), AccessibilityResult::success) << name;
    // A second registration of the same name on the same element is refused with its own result,
    // and the first one stays in force, as the title check below shows.
    EXPECT_EQ(observer->addNotification(app, QStringLiteral("AXTitleChanged")),
              AccessibilityResult::notificationAlreadyRegistered);

    QList<std::pair<AccessibilityElement, QString>> seen;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString& name) {
                         seen.append({element, name});
                     });
    // Built directly from the two ids. It must compare equal to the elements the observer sends,
    // or none of the searches below would find anything.
    const AccessibilityElement window = X11Accessibility::element(term.pid, term.window);
    // Searches the whole history, so a notification that came before the call counts as well. This
    // works because no step waits for a name that an earlier step waited for.
    const auto saw = [&](const char* name) {
        return waitUntil([&] { return seen.contains(std::make_pair(window, QString::fromLatin1(name))); });
    };
    // ASSERT_TRUE returns from this lambda only. If xdotool fails the test is marked failed, but
    // it goes on to the next expectation.
    const auto xdotool = [&](QStringList arguments) {
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), arguments).has_value()) << qPrintable(arguments.join(' '));
    };
    const QString id = QString::number(term.window);

    xdotool({QStringLiteral("set_window"), QStringLiteral("--name"), QStringLiteral("renamed"), id});
    EXPECT_TRUE(saw("AXTitleChanged"));
    xdotool({QStringLiteral("windowmove"), id, QStringLiteral("400"), QStringLiteral("300")});
    EXPECT_TRUE(saw("AXWindowMoved"));
    xdotool({QStringLiteral("windowminimize"), id});
    EXPECT_TRUE(saw("AXWindowMiniaturized"));
    // Activating a minimized window makes the window manager restore it, which is the change the
    // observer has to report.
    xdotool({QStringLiteral("windowactivate"), id});
    EXPECT_TRUE(saw("AXWindowDeminiaturized"));
    term.process->kill();
    EXPECT_TRUE(saw("AXUIElementDestroyed"));
    // The window was there before the observer, so it must not be reported as new, although
    // AXWindowCreated was registered.
    EXPECT_FALSE(seen.contains(std::make_pair(window, QStringLiteral("AXWindowCreated"))));
}

TEST_F(X11AccessibilityTest, an_observer_reports_a_new_window_of_its_process_only) {
    // This test's own process is an X client too: its new window is a window of its pid.
    const pid_t self = ::getpid();
    auto observer = m_accessibility->createObserver(self);
    ASSERT_TRUE(observer);
    ASSERT_EQ(observer->addNotification(m_accessibility->applicationElement(self), QStringLiteral("AXWindowCreated")),
              AccessibilityResult::success);
    QList<AccessibilityElement> created;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString& name) {
                         if (name == QLatin1String("AXWindowCreated")) created.append(element);
                     });
    // Started after the observer and before the test's own window, so an observer that ignored the
    // process would have put this one into created as well.
    const Client other = start(QStringLiteral("xclock"), {});
    ASSERT_NE(other.window, 0u);

    QWidget widget;
    widget.setWindowTitle(QStringLiteral("own window"));
    widget.resize(200, 150);
    widget.show();
    ASSERT_TRUE(waitUntil([&] { return !created.isEmpty(); }));
    // Handles what has already reached the connection before counting, so a second report for the
    // same window would be seen by the size check.
    m_connection->sync();
    m_connection->dispatchPendingEvents();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first().pid, self);
    EXPECT_EQ(std::get<QString>(read(created.first(), "AXTitle")), QStringLiteral("own window"));
    other.process->kill();
}

// The window manager may list a new window before the workspace has placed its process in an application (one
// process per window): the observer asks again on a later change instead of taking the window for another's.
TEST_F(X11AccessibilityTest, a_window_of_a_process_placed_in_the_application_later_is_reported_created_and_destroyed) {
    const Client first = start(QStringLiteral("xterm"), {});
    ASSERT_NE(first.window, 0u) << qPrintable(session().errorMessage());
    // Says which application a process belongs to, with the process first and the application
    // second. The first xterm is placed under its own pid, and that pid then names the
    // application.
    X11ApplicationPids& applications = m_connection->applicationPids();
    applications.assign(first.pid, first.pid);
    auto observer = m_accessibility->createObserver(first.pid);
    ASSERT_TRUE(observer);
    const AccessibilityElement app = m_accessibility->applicationElement(first.pid);
    for (const char* name : {"AXWindowCreated", "AXUIElementDestroyed"})
        ASSERT_EQ(observer->addNotification(app, QString::fromLatin1(name)), AccessibilityResult::success) << name;
    QList<std::pair<quint32, QString>> seen;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString& name) {
                         seen.append({quint32(element.id), name});
                     });

    // Listed while its process belongs to no application yet: not ours for now.
    const Client second = start(QStringLiteral("xterm"), {});
    ASSERT_NE(second.window, 0u) << qPrintable(session().errorMessage());
    // Waits until the flush has read a list with this window. Checked earlier, the missing
    // notification would only mean that the observer had not looked yet.
    ASSERT_TRUE(waitUntilListed({second.window}, true));
    EXPECT_FALSE(seen.contains(std::make_pair(second.window, QStringLiteral("AXWindowCreated"))));

    // Placed in the application, it is ours from the next change of the list on.
    applications.assign(second.pid, first.pid);
    // Placing the process does not touch the client list, so another client is started to change
    // it. That change makes the observer ask about the second window again.
    const Client other = start(QStringLiteral("xclock"), {});
    ASSERT_NE(other.window, 0u);
    EXPECT_TRUE(
        waitUntil([&] { return seen.contains(std::make_pair(second.window, QStringLiteral("AXWindowCreated"))); }));
    // The window was taken in late, yet its end must be reported like that of one known from the
    // start.
    second.process->kill();
    EXPECT_TRUE(waitUntil(
        [&] { return seen.contains(std::make_pair(second.window, QStringLiteral("AXUIElementDestroyed"))); }));
    other.process->kill();
    first.process->kill();
    // Takes back both placements, the member before the process whose pid names the application.
    applications.forget(second.pid);
    applications.forget(first.pid);
}

// A client whose windows all go at once, as when it exits: each is reported destroyed, and nothing else is said of
// them (a window read after it went has no title, which is no change of its title).
TEST_F(X11AccessibilityTest, an_observer_reports_only_destruction_when_a_client_with_many_windows_exits) {
    constexpr int count = 40;
    // The client is another connection of this process, so its windows are windows of this pid.
    const pid_t self = ::getpid();
    auto observer = m_accessibility->createObserver(self);
    ASSERT_TRUE(observer);
    const AccessibilityElement app = m_accessibility->applicationElement(self);
    for (const char* name : {"AXWindowCreated", "AXUIElementDestroyed", "AXTitleChanged", "AXWindowMoved",
                             "AXWindowResized", "AXWindowMiniaturized", "AXWindowDeminiaturized"})
        ASSERT_EQ(observer->addNotification(app, QString::fromLatin1(name)), AccessibilityResult::success) << name;
    QSet<uint32_t> created;
    QSet<uint32_t> destroyed;
    QStringList others;
    // Mapping 40 windows may well bring moves or resizes, and those are ignored. From the exit on,
    // a notification other than creation or destruction is collected as an error.
    bool exited = false;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString& name) {
                         const auto window = uint32_t(element.id);
                         if (name == QLatin1String("AXWindowCreated"))
                             created.insert(window);
                         else if (name == QLatin1String("AXUIElementDestroyed"))
                             destroyed.insert(window);
                         else if (exited)
                             others.append(name + u' ' + QString::number(window));
                     });

    // The null name means the display in DISPLAY, the one the test session uses. xcb_connect does
    // not return null on failure, so the error state has to be asked for.
    xcb_connection_t* client = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(client), 0);
    const QSet<uint32_t> windows = mapWindows(client, count);
    ASSERT_TRUE(waitUntil([&] { return created == windows; })) << created.size() << " of " << count << " created";
    // The exit must start from a settled state, with the 40 windows in the list and read by the
    // accessibility. Otherwise leftovers of the arrival would mix with the departure.
    ASSERT_TRUE(waitUntilListed(windows, true));

    // Set before the disconnect, so nothing the exit causes can slip past the flag.
    exited = true;
    // Closing the connection makes the server destroy the client's windows, just as when a program
    // exits.
    xcb_disconnect(client);
    // The sets must be equal, so a missing window fails the test and so does a report for a window
    // that is not among the 40.
    EXPECT_TRUE(waitUntil([&] { return destroyed == windows; })) << destroyed.size() << " of " << count << " destroyed";
    // The window manager takes the windows off its list step by step. Waiting until none is left
    // gives wrong notifications time to arrive before others is checked.
    EXPECT_TRUE(waitUntilListed(windows, false));
    EXPECT_TRUE(others.isEmpty()) << qPrintable(others.mid(0, 5).join(u", ")) << " and " << others.size() << " in all";
}

// Every observer looks at the clients it does not know whenever the list changes: their pids are asked of the server
// once for all of them, and the windows of a client that exits are not asked for as they leave the list one by one.
TEST_F(X11AccessibilityTest, a_windows_pid_is_asked_of_the_server_once_whatever_the_observers_and_list_changes) {
    constexpr int count = 40;
    const Client clock = start(QStringLiteral("xclock"), {});
    ASSERT_NE(clock.window, 0u) << qPrintable(session().errorMessage());
    // One observer whose windows the client's are, one to whom they are another process's.
    auto own = m_accessibility->createObserver(::getpid());
    auto other = m_accessibility->createObserver(clock.pid);
    ASSERT_TRUE(own && other);
    QSet<uint32_t> created;
    ASSERT_EQ(own->addNotification(m_accessibility->applicationElement(::getpid()), QStringLiteral("AXWindowCreated")),
              AccessibilityResult::success);
    // The name can be ignored because AXWindowCreated is the only notification registered on this
    // observer.
    QObject::connect(own.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString&) { created.insert(uint32_t(element.id)); });
    xcb_connection_t* client = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(client), 0);
    const QSet<uint32_t> windows = mapWindows(client, count);
    ASSERT_TRUE(waitUntil([&] { return created == windows; })) << created.size() << " of " << count << " created";
    ASSERT_TRUE(waitUntilListed(windows, true));

    // Another client's window: it alone (and its frame) is new.
    const int settled = m_accessibility->clientPidReads();
    const Client logo = start(QStringLiteral("xclock"), {});
    ASSERT_NE(logo.window, 0u) << qPrintable(session().errorMessage());
    ASSERT_TRUE(waitUntilListed({logo.window}, true));
    // The limit is fixed and far below 40. Asking again for the known windows on a list change
    // would add 40 or more, and doing so for each observer would double that.
    EXPECT_LE(m_accessibility->clientPidReads() - settled, 4);

    // Read again here because the new clock may have raised the count within its limit.
    const int beforeExit = m_accessibility->clientPidReads();
    xcb_disconnect(client);
    ASSERT_TRUE(waitUntilListed(windows, false));
    // Exact equality: the list shrinks in several steps as 40 windows leave, and not one of those
    // steps may cost a question to the server.
    EXPECT_EQ(m_accessibility->clientPidReads(), beforeExit);
    logo.process->kill();
    clock.process->kill();
}

} // namespace
} // namespace platform::x11
