/*
 * Runs real clients in an X session and compares what the window server reports about them with
 * what X properties and command line tools say. The server is created before any client, so
 * start() can learn a new window's id from the windowCreated signal that carries the client's pid.
 * Tests then change windows with xdotool or xprop and wait for the matching signal or state, since
 * both arrive later than the command returns. The last test adds a spaces object on the same
 * connection and follows a window between desktops.
 */
#include "platform/x11/X11WindowServer.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11Spaces.h"
#include "support/EndProcess.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QProcess>
#include <QSignalSpy>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using platform::SpaceId;
using platform::WindowChange;
using platform::WindowChanges;
using platform::WindowId;
using platform::WindowInfo;
using platform::x11::X11Connection;
using platform::x11::X11WindowServer;
using quayline::test::waitUntil;

namespace {

using namespace std::chrono_literals;

// Owns the running process, so it can be moved but not copied. The window is the one announced for
// that process, or 0 if none was.
struct Client {
    std::unique_ptr<QProcess> process;
    WindowId window = 0;
    QString title;
};

// Three xterms and an xclock, started after the window server so that it sees them arrive.
class X11WindowServerTest : public quayline::test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        m_connection = std::make_shared<X11Connection>();
        ASSERT_TRUE(m_connection->isValid());
        m_server = std::make_unique<X11WindowServer>(m_connection, m_displays);
    }

    void TearDown() override {
        // Waiting after the kill makes sure that a client has ended before its QProcess is
        // destroyed. For a client that a test has already killed, both calls return without harm.
        for (Client& client : m_clients) {
            client.process->kill();
            client.process->waitForFinished(5000);
        }
    }

    // Starts the client and waits for the server to announce its window.
    Client& start(const QString& program, const QString& title, QStringList arguments = {}) {
        // The spy is in place before the process starts, so the announcement can't be missed.
        QSignalSpy created(m_server.get(), &platform::WindowServer::windowCreated);
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, QStringList{QStringLiteral("-title"), title} + arguments);
        // EXPECT and not ASSERT, here and below: a fatal assertion returns without a value, which
        // this function can't do.
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        const qint64 pid = process->processId();
        WindowId window = 0;
        waitUntil(
            [&] {
                // Each poll goes through all signals received so far and picks those with the
                // client's pid. If a process announces several windows, the last one wins.
                for (const QList<QVariant>& signal : created)
                    if (signal.first().value<WindowInfo>().ownerPid == pid)
                        window = signal.first().value<WindowInfo>().id;
                return window != 0;
            },
            quayline::test::helperStartTimeout);
        EXPECT_NE(window, 0u) << program.toStdString() << " never appeared";
        m_clients.push_back(Client{std::move(process), window, title});
        // The reference points into a vector, so another start() may move the element and leave it
        // dangling. A test that starts several clients has to copy what it needs, such as the
        // window id, straight away.
        return m_clients.back();
    }

    std::optional<QByteArray> xdotool(const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments);
    }

    // The client window's own rectangle on the root, as xwininfo reports it.
    QRectF clientRect(WindowId window) {
        // Each line of output is cut at its first colon into a name and a number, so "Width: 484"
        // is stored as 484 under "Width". Text that isn't a number becomes 0.
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        if (!out) return {};
        QHash<QByteArray, double> values;
        for (const QByteArray& line : out->split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0) values.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed().toDouble());
        }
        // Names that were not found count as 0, so output that couldn't be read gives an empty
        // rectangle, which the caller checks for.
        return QRectF(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
                      values.value("Width"), values.value("Height"));
    }

    // Waits for a windowChanged of the window with all of `changes`, and returns its facts.
    // The last change of `window` told with all of `changes` that also `holds`, once one is.
    std::optional<WindowInfo> waitForChange(
        QSignalSpy& spy, WindowId window, WindowChanges changes,
        const std::function<bool(const WindowInfo&)>& holds = [](const WindowInfo&) { return true; }) {
        // Each poll starts again from the oldest signal in the spy, so changes from before the
        // call count too. A caller that must not match an old one clears the spy first or passes a
        // condition.
        std::optional<WindowInfo> found;
        waitUntil([&] {
            for (const QList<QVariant>& signal : spy) {
                const auto info = signal[0].value<WindowInfo>();
                // The signal may carry more flags than were asked for: one that tells of title and
                // frame together satisfies a wait for title alone.
                if (info.id == window && (signal[1].value<WindowChanges>() & changes) == changes && holds(info))
                    found = info;
            }
            return found.has_value();
        });
        return found;
    }

    // The server is declared after the connection and the displays it was built from, so it is
    // destroyed before them.
    std::shared_ptr<X11Connection> m_connection;
    platform::x11::X11Displays m_displays;
    std::unique_ptr<X11WindowServer> m_server;
    std::vector<Client> m_clients;
};

TEST_F(X11WindowServerTest, KnowsEveryWindowOfThreeXtermsAndAnXclock) {
    start(QStringLiteral("xterm"), QStringLiteral("First term"));
    start(QStringLiteral("xterm"), QStringLiteral("Second term"));
    start(QStringLiteral("xterm"), QStringLiteral("Third term"));
    start(QStringLiteral("xclock"), QStringLiteral("The clock")); // sets no _NET_WM_PID: its pid comes from XRes
    ASSERT_EQ(m_clients.size(), 4u);
    // Announced once managed; shown a moment later.
    EXPECT_TRUE(waitUntil([&] {
        // A window the server doesn't know yet counts as not shown, so the wait covers both steps.
        for (const Client& client : m_clients)
            if (const auto info = m_server->window(client.window); !info || !info->isOnScreen) return false;
        return true;
    }));

    const QList<WindowInfo> windows = m_server->windows();
    EXPECT_EQ(windows.size(), m_server->windowIds().size());
    for (const Client& client : m_clients) {
        const auto info =
            std::find_if(windows.cbegin(), windows.cend(), [&](const WindowInfo& w) { return w.id == client.window; });
        ASSERT_NE(info, windows.cend()) << client.title.toStdString();
        EXPECT_EQ(info->ownerPid, client.process->processId());
        EXPECT_EQ(info->title, client.title);
        EXPECT_EQ(info->level, platform::WindowLevel::normal);
        EXPECT_TRUE(info->isOnScreen);
        EXPECT_FALSE(info->isMinimized);
        // The frame is the client grown by the decorations openbox says it draws (title bar included).
        const QRectF inner = clientRect(client.window);
        ASSERT_FALSE(inner.isEmpty());
        // The four values come in the order left, right, top, bottom, which is why the top uses
        // index 2. With 1, 1, 20 and 5, a client at (101, 120) has its frame at (100, 100), 2
        // pixels wider and 25 higher than the client.
        const auto extents = m_connection->cardinals(client.window, m_connection->atom("_NET_FRAME_EXTENTS"));
        ASSERT_TRUE(extents && extents->size() == 4) << client.title.toStdString();
        EXPECT_EQ(info->frame,
                  inner.adjusted(-qreal((*extents)[0]), -qreal((*extents)[2]), (*extents)[1], (*extents)[3]))
            << client.title.toStdString();
        // Without decorations the four values could all be 0 and the comparison above would prove
        // little. This makes sure that there was something to add.
        EXPECT_GT(info->frame.height(), inner.height());
        const auto desktop = m_connection->cardinal(client.window, m_connection->atom("_NET_WM_DESKTOP"));
        ASSERT_TRUE(desktop);
        // The property counts desktops from 0 and space ids count from 1, so desktop 0 is space 1.
        EXPECT_EQ(info->space, SpaceId(*desktop) + 1);
        // Asking for one window has to give the same facts as its entry in the full list.
        EXPECT_EQ(m_server->window(client.window), *info);
    }
    // The newest window is in front.
    EXPECT_EQ(m_server->windowIds().first(), m_clients.back().window);
    // The root has a valid id, but the server doesn't count it as a window.
    EXPECT_FALSE(m_server->window(m_connection->rootWindow()));
}

TEST_F(X11WindowServerTest, LevelsAskedTogetherAreEachWindowsOwnAndLeaveOutTheUnknown) {
    // Only the id is kept from each call, because the next start() may invalidate the returned
    // reference.
    const WindowId plain = start(QStringLiteral("xterm"), QStringLiteral("Plain")).window;
    const WindowId utility = start(QStringLiteral("xterm"), QStringLiteral("Utility")).window;
    const WindowId docked = start(QStringLiteral("xterm"), QStringLiteral("Docked")).window;
    // xprop has to be told the format of the value: 32a means 32-bit items that are atoms, so the
    // type can be given by its name.
    const auto setType = [&](WindowId window, const QString& type) {
        return session()
            .run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-f"),
                                           QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("32a"),
                                           QStringLiteral("-set"), QStringLiteral("_NET_WM_WINDOW_TYPE"), type})
            .has_value();
    };
    ASSERT_TRUE(setType(utility, QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")));
    ASSERT_TRUE(setType(docked, QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")));
    // The new types reach the server some time after xprop has ended. Waiting for the single
    // lookups first means that the joint one below is checked against settled values.
    ASSERT_TRUE(waitUntil([&] {
        return m_server->level(utility) == platform::WindowLevel::floating &&
               m_server->level(docked) == platform::WindowLevel::dock;
    }));
    const WindowId unknown = 0x7fffff0;
    // The unknown id, the root and 0 are mixed in between real windows: they have to be missing
    // from the answer, not listed with a default level, and must not disturb the others.
    const QHash<WindowId, int32_t> levels =
        m_server->levels({plain, utility, unknown, docked, m_connection->rootWindow(), 0});
    const QHash<WindowId, int32_t> expected = {{plain, platform::WindowLevel::normal},
                                               {utility, platform::WindowLevel::floating},
                                               {docked, platform::WindowLevel::dock}};
    EXPECT_EQ(levels, expected);
    EXPECT_TRUE(m_server->levels({}).isEmpty());
}

TEST_F(X11WindowServerTest, ReportsRenameMoveMinimizeRestoreAndClose) {
    const Client& term = start(QStringLiteral("xterm"), QStringLiteral("Before"));
    const WindowId id = term.window;
    // The spies are created after the client's start, so signals sent while it was starting are
    // not in them.
    QSignalSpy changed(m_server.get(), &platform::WindowServer::windowChanged);
    QSignalSpy destroyed(m_server.get(), &platform::WindowServer::windowDestroyed);

    ASSERT_TRUE(xdotool(
        {QStringLiteral("set_window"), QStringLiteral("--name"), QStringLiteral("After"), QString::number(id)}));
    const auto renamed = waitForChange(changed, id, WindowChange::title);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->title, QStringLiteral("After"));

    // A frame change told before the move (the terminal still settling where it was first placed) is not the move's.
    const QRectF before = m_server->window(id)->frame;
    ASSERT_TRUE(
        xdotool({QStringLiteral("windowmove"), QString::number(id), QStringLiteral("300"), QStringLiteral("200")}));
    const auto moved = waitForChange(changed, id, WindowChange::frame,
                                     [&](const WindowInfo& info) { return info.frame.topLeft() != before.topLeft(); });
    ASSERT_TRUE(moved) << "no move told";
    // The frame may only change its place: a different size would mean that the decorations were
    // counted differently after the move.
    EXPECT_EQ(moved->frame.size(), before.size());

    ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QString::number(id)}));
    const auto minimized = waitForChange(changed, id, WindowChange::minimized);
    ASSERT_TRUE(minimized);
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    EXPECT_EQ(m_connection->cardinal(id, wmState, wmState), 3u); // what was reported is ICCCM's Iconic
    EXPECT_TRUE(minimized->isMinimized);
    EXPECT_FALSE(minimized->isOnScreen);
    EXPECT_EQ(m_server->isOrderedIn(id), false);

    // The flag says that the minimized state changed, not which way. The signal from minimizing is
    // still in the spy and would match the next wait at once, so it has to go.
    changed.clear();
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(id)}));
    const auto restored = waitForChange(changed, id, WindowChange::minimized);
    ASSERT_TRUE(restored);
    EXPECT_EQ(m_connection->cardinal(id, wmState, wmState), 1u); // Normal
    EXPECT_FALSE(restored->isMinimized);
    // The state change can be told before the window is back on the screen, so that part is waited
    // for on its own.
    EXPECT_TRUE(waitUntil([&] { return m_server->window(id) && m_server->window(id)->isOnScreen; }));

    // The process gets no chance to close its window. The X server destroys it when the client's
    // connection ends, and the window server has to notice that by itself.
    quayline::test::signalProcess(*term.process, SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return destroyed.contains(QList<QVariant>{QVariant::fromValue(id)}); }));
    EXPECT_FALSE(m_server->window(id));
    EXPECT_FALSE(m_server->windowIds().contains(id));
}

TEST_F(X11WindowServerTest, FollowsDesktopsThroughTheWindowsDesktopProperty) {
    // Declared before the spaces object that is built from it, so it is destroyed after it.
    platform::x11::X11Displays displays;
    platform::x11::X11Spaces spaces(m_connection, displays);
    const Client& term = start(QStringLiteral("xterm"), QStringLiteral("Wanderer"));
    const WindowId id = term.window;

    const auto managed = spaces.managedDisplays();
    ASSERT_TRUE(managed);
    ASSERT_FALSE(managed->isEmpty());
    ASSERT_EQ(managed->first().spaces.size(), 4); // openbox's default
    // The starting desktop is remembered and not assumed, since the window is later sent back to
    // it and it is shown again at the end.
    const SpaceId current = managed->first().currentSpaceId;
    EXPECT_EQ(spaces.spacesOfWindow(id), QList<SpaceId>{current});
    EXPECT_TRUE(spaces.windowsInSpace(current).contains(id));

    QSignalSpy changed(m_server.get(), &platform::WindowServer::windowChanged);
    // xdotool's desktop 2 is the third one, so the space reported is 3.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop_for_window"), QString::number(id), QStringLiteral("2")}));
    const auto onThird = waitForChange(changed, id, WindowChange::space);
    ASSERT_TRUE(onThird);
    EXPECT_EQ(onThird->space, SpaceId(3));
    // The window is still mapped as far as its client is concerned, but its desktop isn't the one
    // shown, so it must not count as on screen.
    EXPECT_TRUE(waitUntil([&] { return !m_server->window(id)->isOnScreen; }));
    EXPECT_EQ(spaces.spacesOfWindow(id), QList<SpaceId>{3});

    changed.clear();
    // The way back goes through the spaces object instead of xdotool. Clearing the spy before it
    // keeps the earlier space change from being taken for this one.
    ASSERT_TRUE(spaces.moveWindows({id}, current));
    const auto back = waitForChange(changed, id, WindowChange::space);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->space, current);
    // Only four desktops exist, so a move to 99 is refused.
    EXPECT_FALSE(spaces.moveWindows({id}, 99));

    QSignalSpy switched(&spaces, &platform::Spaces::currentSpaceChanged);
    // An id without a desktop is passed over: 99 comes first in the list, yet 2 is what gets shown
    // and the call succeeds.
    ASSERT_TRUE(spaces.showSpaces({99, 2}));
    EXPECT_TRUE(waitUntil([&] { return spaces.managedDisplays()->first().currentSpaceId == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !switched.isEmpty(); }));
    // The window stayed on the first desktop, which is no longer shown.
    EXPECT_TRUE(waitUntil([&] { return !m_server->window(id)->isOnScreen; }));
    // Showing the window's desktop again is all it takes to bring it back on screen; the window
    // itself isn't moved.
    spaces.showSpaces({current});
    EXPECT_TRUE(waitUntil([&] { return m_server->window(id)->isOnScreen; }));
}

} // namespace
