/*
 * Runs a WindowTracker against a live X server and window manager, so that what it stores and
 * reports can be held against what X itself says. The fixture connects an event recorder, then
 * starts the tracker; tests start real clients and change their windows with xdotool, signals or
 * the tracker's own calls. Client, window manager and tracker all work asynchronously, so a test
 * polls the repository, the recorded events or X properties until they agree. The recorded events
 * are shared between threads and guarded by one lock.
 */
#include "paneforge/tracking/WindowTracker.h"

#include "TrackingWorld.h"
#include "platform/Platform.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <csignal>

namespace {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::WindowEvent;
using paneforge::WindowTracker;
using quayline::test::waitUntil;
using Kind = paneforge::WindowEvent::Kind;

// The tracker on a real X desktop: openbox with xterms and an xclock.
class WindowTrackerX11Test : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before m_platform is dereferenced.
        if (HasFatalFailure()) return;
        m_tracker = std::make_unique<WindowTracker>(*m_platform);
        // Events come on the tracker's queues while the test reads them on the main thread.
        QObject::connect(m_tracker.get(), &WindowTracker::events, [this](const WindowEvent& e) {
            // The connection names no context object, so this lambda runs in whichever thread
            // emits the event.
            std::lock_guard lock(m_eventsLock);
            m_events.append(e);
        });
        // Started only after the recorder is connected, or the first events could go by
        // unrecorded.
        m_tracker->start();
    }
    // Runs even when SetUp gave up early, hence the null check. The tracker was built on
    // *m_platform and its events write into this fixture, so it is stopped and destroyed before
    // the base class tears down and before the members go.
    void TearDown() override {
        if (m_tracker) m_tracker->stop();
        m_tracker.reset();
        X11PlatformTest::TearDown();
    }

    using Client = quayline::test::XvfbSession::StartedClient;
    Client start(const QString& program, const QStringList& arguments) {
        Client client = session().startClientWindow(program, arguments);
        if (!client.process) return client;
        return client;
    }
    // Gives a copy of the moment, or nothing for an unknown window. Two calls in a row may differ,
    // as the tracker keeps working in between.
    std::optional<CapturedWindow> stored(quint32 id) const { return m_tracker->repository().window(id); }
    // Searches everything recorded since the start or the last clear, so an old event can satisfy
    // a new wait. The extra condition runs with the lock held and must not call sawEvent itself,
    // since std::mutex is not recursive.
    bool sawEvent(Kind kind, quint32 id, const std::function<bool(const WindowEvent&)>& also = {}) const {
        std::lock_guard lock(m_eventsLock);
        for (const WindowEvent& e : m_events)
            if (e.kind == kind && e.windowID == id && (!also || also(e))) return true;
        return false;
    }
    // A failed run gives an empty string, so a contains() check inside a wait is simply false and
    // the polling goes on.
    QString xprop(const QStringList& arguments) {
        return QString::fromUtf8(session().run("xprop", arguments).value_or(QByteArray()));
    }

    // True tells only that the command ran. Whether the window manager has acted on it must be
    // waited for separately.
    bool xdotool(const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }

    paneforge::test::LogCapture m_log;
    std::unique_ptr<WindowTracker> m_tracker;
    mutable std::mutex m_eventsLock;
    QList<WindowEvent> m_events;
};

TEST_F(WindowTrackerX11Test, every_window_is_known_soon_after_it_is_mapped_and_follows_what_happens_to_it) {
    // Each is known within the wait: a loaded machine stretches how soon, which is no fault of the tracker's.
    QList<Client> clients;
    // The position in this list decides a window's part below: 0 is renamed, moved, minimized and
    // activated, 1 is closed through the tracker, 3 is killed, and 2 is left alone.
    const QList<std::pair<QString, QStringList>> programs = {
        {"xterm", {"-T", "first"}}, {"xterm", {"-T", "second"}}, {"xterm", {"-T", "third"}}, {"xclock", {}}};
    for (const auto& [program, arguments] : programs) {
        const Client client = start(program, arguments);
        ASSERT_NE(client.process, nullptr) << session().errorMessage().toStdString();
        ASSERT_NE(client.window, 0u);
        ASSERT_TRUE(waitUntil([&] { return stored(client.window).has_value(); }, 5000ms)) << program.toStdString();
        clients.append(client);
    }

    // Taken before the window is moved: facts.frame serves later as the old frame that the move
    // must differ from.
    const platform::WindowInfo facts = *m_platform->windowServer().window(clients[0].window);
    const CapturedWindow first = *stored(clients[0].window);
    EXPECT_EQ(first.ownerPID, clients[0].pid);
    EXPECT_EQ(first.title, QStringLiteral("first"));
    EXPECT_EQ(first.bounds, facts.frame);
    EXPECT_TRUE(first.desktopSpace.has_value());
    // The window is stored first, and its event goes out after.
    EXPECT_TRUE(waitUntil([&] { return sawEvent(Kind::windowAppeared, clients[3].window); }));

    const QString id = QString::number(clients[0].window);
    ASSERT_TRUE(xdotool({"set_window", "--name", "renamed", id}));
    EXPECT_TRUE(waitUntil([&] {
        return sawEvent(Kind::windowChanged, clients[0].window,
                        [](const WindowEvent& e) { return e.window->title == "renamed"; });
    }));

    ASSERT_TRUE(xdotool({"windowmove", id, "321", "234"}));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = m_platform->windowServer().window(clients[0].window);
        // The frame is read afresh at each poll and compared with the event, not with 321, 234,
        // because a window manager may place a decorated window slightly off the requested point.
        // The frame must also differ from the one before the move, or an earlier event would do.
        return now && sawEvent(Kind::windowChanged, clients[0].window, [&](const WindowEvent& e) {
                   return e.window->bounds == now->frame && now->frame != facts.frame;
               });
    }));

    ASSERT_TRUE(xdotool({"windowminimize", id}));
    EXPECT_TRUE(waitUntil([&] {
        return sawEvent(Kind::windowChanged, clients[0].window,
                        [](const WindowEvent& e) { return e.window->isMinimized; });
    }));
    {
        std::lock_guard lock(m_eventsLock);
        // The earlier events, such as the one for the rename, already show this window as not
        // minimized. Without clearing them the next wait would succeed before the window was
        // activated.
        m_events.clear();
    }
    ASSERT_TRUE(xdotool({"windowactivate", id}));
    EXPECT_TRUE(waitUntil([&] {
        return sawEvent(Kind::windowChanged, clients[0].window,
                        [](const WindowEvent& e) { return !e.window->isMinimized; });
    }));

    // Closing through the tracker: the xterm is asked to close and its window leaves.
    std::optional<bool> failed;
    // The optional tells "not answered yet" from "answered without error", which a plain bool
    // could not.
    m_tracker->close(*stored(clients[1].window), [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    EXPECT_TRUE(waitUntil([&] { return sawEvent(Kind::windowDisappeared, clients[1].window); }));
    EXPECT_TRUE(waitUntil([&] { return !m_platform->windowServer().window(clients[1].window); }));

    // A killed client's window disappears.
    ::kill(clients[3].pid, SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return sawEvent(Kind::windowDisappeared, clients[3].window); }));
    // Checked without a wait: the window must already be gone from the repository by the time its
    // disappearance is reported.
    EXPECT_FALSE(stored(clients[3].window));
}

// Read from the X server, not from the package's own state.
TEST_F(WindowTrackerX11Test, minimize_makes_the_window_iconic_and_restore_maps_activates_and_raises_it) {
    const Client other = start("xterm", {"-T", "other"});
    const Client client = start("xterm", {"-T", "restored"});
    ASSERT_NE(client.window, 0u);
    ASSERT_NE(other.window, 0u);
    // Only this window has to be tracked, since the other one is just handed to xdotool by its id.
    ASSERT_TRUE(waitUntil([&] { return stored(client.window).has_value(); }, 5000ms));
    const QString id = QString::number(client.window);
    const auto wmState = [&] { return xprop({"-id", id, "WM_STATE"}); };

    std::optional<bool> failed;
    m_tracker->minimize(*stored(client.window), [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    EXPECT_TRUE(waitUntil([&] { return wmState().contains("Iconic"); })) << wmState().toStdString();
    // X can be ahead of the tracker. Waiting here ensures that the copy passed to restore below
    // comes from a repository that knows the window is minimized.
    ASSERT_TRUE(waitUntil([&] { return stored(client.window) && stored(client.window)->isMinimized; }));

    // The other window in front, so that the restore has to raise this one.
    ASSERT_TRUE(xdotool({"windowactivate", QString::number(other.window)}));
    // Clears the answer to minimize, which would otherwise end the wait for restore at once.
    failed.reset();
    m_tracker->restore(*stored(client.window), [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    EXPECT_TRUE(waitUntil([&] { return wmState().contains("Normal"); })) << wmState().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        // xprop prints window ids in hexadecimal while xdotool was given decimal ones: window
        // 6291468 appears as 0x60000c, so the id is converted to base 16 for the search.
        return xprop({"-id", id, "-notype", "WM_STATE"}).contains("Normal") &&
               xprop({"-root", "_NET_ACTIVE_WINDOW"}).contains(QString::number(client.window, 16));
    })) << xprop({"-root", "_NET_ACTIVE_WINDOW"}).toStdString();
    EXPECT_TRUE(session().run("xwininfo", {"-id", id}).value_or(QByteArray()).contains("IsViewable"));
    // The property lists windows from bottom to top, so the piece after the last comma is the
    // topmost window. It ends in a newline, which is why it is trimmed before the comparison.
    const QStringList stacking = xprop({"-root", "_NET_CLIENT_LIST_STACKING"}).split(QLatin1Char(','));
    ASSERT_FALSE(stacking.isEmpty());
    EXPECT_TRUE(stacking.last().trimmed().endsWith(QString::number(client.window, 16)))
        << stacking.last().toStdString();
}

// The focus sequence's workspace steps: the hidden app is shown again and its window activated on top.
TEST_F(WindowTrackerX11Test, focusing_a_window_of_a_hidden_app_shows_it_activated_and_on_top) {
    const Client other = start("xterm", {"-T", "other"});
    const Client client = start("xterm", {"-T", "hidden"});
    ASSERT_NE(client.window, 0u);
    ASSERT_NE(other.window, 0u);
    ASSERT_TRUE(waitUntil([&] { return stored(client.window).has_value(); }, 5000ms));
    const QString id = QString::number(client.window);
    const auto wmState = [&] { return xprop({"-id", id, "WM_STATE"}); };

    // Hiding goes by process, not by window; the wait that follows confirms on the X side that
    // this client's window became iconic.
    ASSERT_TRUE(m_platform->workspace().hide(client.pid));
    EXPECT_TRUE(waitUntil([&] { return wmState().contains("Iconic"); })) << wmState().toStdString();
    ASSERT_TRUE(xdotool({"windowactivate", QString::number(other.window)}));

    // Set on the tracker's queue, read here.
    std::atomic<int> failed{-1};
    m_tracker->focus(*stored(client.window), [&](auto error) { failed = error ? 1 : 0; });
    // -1 stands for no answer yet, 0 for success and 1 for an error, so any value from 0 up ends
    // the wait.
    ASSERT_TRUE(waitUntil([&] { return failed >= 0; }));
    EXPECT_EQ(failed.load(), 0);
    EXPECT_TRUE(waitUntil([&] {
        return wmState().contains("Normal") &&
               xprop({"-root", "_NET_ACTIVE_WINDOW"}).contains(QString::number(client.window, 16));
    })) << wmState().toStdString()
        << xprop({"-root", "_NET_ACTIVE_WINDOW"}).toStdString();
    EXPECT_FALSE(m_platform->workspace().runningApplication(client.pid)->isHidden);
    const QStringList stacking = xprop({"-root", "_NET_CLIENT_LIST_STACKING"}).split(QLatin1Char(','));
    ASSERT_FALSE(stacking.isEmpty());
    EXPECT_TRUE(stacking.last().trimmed().endsWith(QString::number(client.window, 16)))
        << stacking.last().toStdString();
}

TEST_F(WindowTrackerX11Test, a_client_that_maps_and_then_loses_500_windows_at_once_leaves_the_right_list) {
    const Client other = start("xterm", {"-T", "stays"});
    ASSERT_NE(other.window, 0u);
    constexpr int burst = 500;
    QProcess* many =
        session().startClient(QStringLiteral(MANY_WINDOWS_CLIENT), {QString::number(burst), QStringLiteral("Burst")});
    ASSERT_NE(many, nullptr) << session().errorMessage().toStdString();
    const pid_t pid = pid_t(many->processId());
    // Counts by process id, so the xterm that stays open is not included and the count has to
    // reach exactly 500 and then 0.
    const auto tracked = [&] { return m_tracker->repository().windows(pid).size(); };
    ASSERT_TRUE(waitUntil([&] { return tracked() == burst; }, 60s)) << tracked();

    ::kill(pid, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return tracked() == 0; }, 60s)) << tracked();
    // The window manager may still list windows of the client for a while: the two lists must meet.
    QList<platform::WindowId> listed, known;
    // Both lists are read anew at each poll and sorted, since only their content must match and
    // not their order.
    EXPECT_TRUE(waitUntil(
        [&] {
            listed = m_platform->windowServer().windowIds();
            known.clear();
            for (const CapturedWindow& window : m_tracker->repository().allWindows())
                known.append(window.id);
            std::sort(listed.begin(), listed.end());
            std::sort(known.begin(), known.end());
            return known == listed;
        },
        30s))
        << "listed " << listed.size() << ", tracked " << known.size();
    // Two empty lists would be equal as well, so the surviving xterm is looked for by its id.
    EXPECT_TRUE(listed.contains(other.window));
    EXPECT_EQ(tracked(), 0u);
    EXPECT_TRUE(stored(other.window).has_value());
}

} // namespace
