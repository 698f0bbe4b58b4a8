#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontProcess.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform::x11 {
namespace {

using X11ConnectionTest = quayline::test::X11Test;

TEST_F(X11ConnectionTest, reads_the_window_manager_check_window_and_its_name) {
    X11Connection x;
    ASSERT_TRUE(x.isValid());
    const auto check = x.cardinal(x.rootWindow(), x.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    ASSERT_TRUE(check.has_value());
    const auto name = x.text(*check, x.atom("_NET_WM_NAME"));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->toLower(), QStringLiteral("openbox"));
    EXPECT_NE(x.ewmh(), nullptr);
}

TEST_F(X11ConnectionTest, a_missing_property_or_window_gives_nothing) {
    X11Connection x;
    EXPECT_FALSE(x.text(x.rootWindow(), x.atom("QUAYLINE_NO_SUCH_PROPERTY")).has_value());
    EXPECT_FALSE(x.cardinals(0x7ffffff, x.atom("_NET_WM_PID")).has_value());
}

TEST_F(X11ConnectionTest, property_changes_reach_subscribers_until_they_unsubscribe) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_PROPERTY");
    x.selectInput(x.rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    int seen = 0;
    const int token = x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.atom == property) ++seen;
    });
    const uint32_t value = 7;
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.rootWindow(), property, XCB_ATOM_CARDINAL, 32, 1,
                        &value);
    x.flush();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seen == 1; }));
    EXPECT_EQ(x.cardinal(x.rootWindow(), property), 7u);

    x.unsubscribe(token);
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.sync();
    x.dispatchPendingEvents();
    EXPECT_EQ(seen, 1);
}

TEST_F(X11ConnectionTest, the_hooks_of_one_flush_share_one_read_of_the_root_lists) {
    X11Connection x;
    const auto fresh = [&](const char* name) { return x.cardinals(x.rootWindow(), x.atom(name), XCB_ATOM_WINDOW); };
    EXPECT_FALSE(x.batchRootLists().has_value()) << "outside a flush every read is fresh";
    QList<std::optional<X11Connection::RootLists>> seen;
    bool offThread = true;
    const auto read = [&] { seen.append(x.batchRootLists()); };
    const int first = x.addBatchHook(read);
    const int second = x.addBatchHook([&] {
        read();
        std::thread([&] { offThread = x.batchRootLists().has_value(); }).join();
    });
    for (int flush = 1; flush <= 2; ++flush) {
        x.requestBatchFlush();
        ASSERT_TRUE(quayline::test::waitUntil([&] { return seen.size() == 2 * flush; }));
        EXPECT_EQ(x.batchRootListReads(), flush);
    }
    ASSERT_TRUE(seen.first().has_value());
    EXPECT_EQ(seen.first()->clients, fresh("_NET_CLIENT_LIST"));
    EXPECT_EQ(seen.first()->stacking, fresh("_NET_CLIENT_LIST_STACKING"));
    EXPECT_EQ(seen.first()->activeWindow, x.cardinal(x.rootWindow(), x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    EXPECT_FALSE(offThread) << "another thread reads afresh";
    x.removeBatchHook(first);
    x.removeBatchHook(second);
}

// Sends every top-level window the message a connection's reader takes as `command` (1 a barrier, 2 its stop, 3 the
// wake-up for a flush's replies, 4 the answer to a wait for the events before it), as any other client can.
void sendToEveryReader(X11Connection& from, uint32_t command, uint32_t argument, uint8_t format = 32) {
    xcb_connection_t* c = from.connection();
    auto tree = std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>(
        xcb_query_tree_reply(c, xcb_query_tree(c, from.rootWindow()), nullptr), &std::free);
    ASSERT_TRUE(tree);
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = format;
        event.window = children[i];
        event.type = from.atom("_QUAYLINE_CONNECTION_READER");
        event.data.data32[0] = command;
        event.data.data32[1] = argument;
        xcb_send_event(c, 0, children[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
}

// Another client sends every top-level window the messages a connection's reader takes as its stop and as a barrier
// far ahead: the reader goes on, and a root property change made after them still arrives.
TEST_F(X11ConnectionTest, another_clients_messages_to_the_reader_neither_stop_it_nor_end_its_barriers) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_AFTER_FORGED_STOP");
    x.sync(); // its watch on the root is in place
    X11Connection other;
    ASSERT_TRUE(other.isValid());
    int changes = 0;
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == property) ++changes;
    });
    ASSERT_NO_FATAL_FAILURE(sendToEveryReader(other, 1, 0x7fffffff)); // a barrier far ahead
    ASSERT_NO_FATAL_FAILURE(sendToEveryReader(other, 2, 0));          // the stop
    const uint32_t value = 1;
    xcb_change_property(other.connection(), XCB_PROP_MODE_REPLACE, other.rootWindow(), property, XCB_ATOM_CARDINAL, 32,
                        1, &value);
    other.sync();
    // Our own barrier, asked after the change: everything the server sent before it is delivered once it returns.
    x.dispatchPendingEvents();
    EXPECT_EQ(changes, 1) << "the reader stopped, or a forged barrier ended the wait";
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.flush();
}

// A forged answer to a wait for the events before it, in another format than ours, comes ahead of a change the wait
// must see first: the wait is answered only after the change.
TEST_F(X11ConnectionTest, another_clients_message_in_another_format_does_not_answer_a_wait_early) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_AFTER_FORGED_ANSWER");
    x.sync();
    X11Connection other;
    ASSERT_TRUE(other.isValid());
    int changes = 0;
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == property) ++changes;
    });
    ASSERT_NO_FATAL_FAILURE(sendToEveryReader(other, 4, 0x7fffffff, 8));
    const uint32_t value = 1;
    xcb_change_property(other.connection(), XCB_PROP_MODE_REPLACE, other.rootWindow(), property, XCB_ATOM_CARDINAL, 32,
                        1, &value);
    other.sync();
    std::optional<int> changesWhenAnswered;
    x.afterPendingEvents([&] { changesWhenAnswered = changes; });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return changesWhenAnswered.has_value(); }));
    EXPECT_EQ(*changesWhenAnswered, 1) << "answered before the change the server sent ahead of the question";
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.flush();
}

// Another client grabs the server, as a busy one stalls our requests: the flush's lists are asked for and the event
// loop goes on meanwhile, delivering the events the server sent before it read them, whatever else that client sends;
// the hooks run with the lists once the server answers.
TEST_F(X11ConnectionTest, a_flush_waiting_for_the_root_lists_leaves_the_loop_running) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_DURING_FLUSH"); // asked before the grab, which would stall it
    x.sync(); // its watch on the root is in place
    X11Connection grabber;
    ASSERT_TRUE(grabber.isValid());
    std::atomic<bool> released{false};
    const auto release = [&] {
        if (released.exchange(true)) return;
        xcb_ungrab_server(grabber.connection());
        grabber.flush();
    };
    xcb_grab_server(grabber.connection());
    grabber.sync();
    // Unless the loop ends the grab first, a watchdog does, so that a failure cannot hang the suite.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        done.wait_for(guard, std::chrono::seconds(20), [&] { return finished; });
        guard.unlock();
        release();
    });
    QStringList order;
    QList<std::optional<X11Connection::RootLists>> seen;
    const int hook = x.addBatchHook([&] {
        order.append(QStringLiteral("hook"));
        seen.append(x.batchRootLists());
    });
    std::optional<bool> turnedWhileGrabbed;
    bool hookRanWhileGrabbed = false;
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom != property) return;
        order.append(QStringLiteral("change"));
        QTimer::singleShot(0, [&] {
            turnedWhileGrabbed = !released.load();
            hookRanWhileGrabbed = !seen.isEmpty();
            release();
        });
    });
    x.requestBatchFlush();
    QTimer::singleShot(0, [&] { // the flush has asked for the lists
        sendToEveryReader(grabber, 3, 0x7fffffff);
        const uint32_t value = 1;
        xcb_change_property(grabber.connection(), XCB_PROP_MODE_REPLACE, grabber.rootWindow(), property,
                            XCB_ATOM_CARDINAL, 32, 1, &value);
        grabber.flush();
    });
    const bool answered =
        quayline::test::waitUntil([&] { return turnedWhileGrabbed && !seen.isEmpty(); }, std::chrono::seconds(30));
    {
        std::lock_guard guard(lock);
        finished = true;
    }
    done.notify_all();
    watchdog.join();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(*turnedWhileGrabbed) << "the loop waited for the server";
    EXPECT_FALSE(hookRanWhileGrabbed);
    EXPECT_EQ(order, QStringList({"change", "hook"}));
    ASSERT_TRUE(seen.first().has_value());
    EXPECT_EQ(seen.first()->clients, x.cardinals(x.rootWindow(), x.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
    EXPECT_EQ(seen.first()->activeWindow, x.cardinal(x.rootWindow(), x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    x.removeBatchHook(hook);
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.flush();
}

// Every event the server sent before it read a flush's lists reaches its handlers before the flush's hooks, however
// many come in one read with the replies: the replies can be in while events ahead of them still wait in xcb's queue.
// Another client's grab holds the lists back until its burst of changes is sent.
TEST_F(X11ConnectionTest, every_event_sent_before_the_lists_were_read_comes_before_the_flushs_hooks) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_BEFORE_LISTS");
    x.sync(); // its watch on the root is in place
    X11Connection grabber;
    ASSERT_TRUE(grabber.isValid());
    constexpr int changes = 4000;
    int changesSeen = 0;
    std::optional<int> seenAtHook;
    const int hook = x.addBatchHook([&] {
        if (!seenAtHook) seenAtHook = changesSeen;
    });
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == property) ++changesSeen;
    });
    xcb_grab_server(grabber.connection());
    grabber.sync();
    x.requestBatchFlush();
    QTimer::singleShot(0, [&] { // the flush has asked for the lists
        for (uint32_t i = 0; i < changes; ++i)
            xcb_change_property(grabber.connection(), XCB_PROP_MODE_REPLACE, grabber.rootWindow(), property,
                                XCB_ATOM_CARDINAL, 32, 1, &i);
        xcb_ungrab_server(grabber.connection());
        grabber.flush();
    });
    ASSERT_TRUE(quayline::test::waitUntil([&] { return seenAtHook.has_value(); }));
    EXPECT_EQ(*seenAtHook, changes);
    x.removeBatchHook(hook);
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.flush();
}

// An event the server sends after it read the flush's lists (our own property change, asked right behind them) may
// be missing from them: it reaches its handlers only after the flush's hooks, even when it is in before the loop looks
// at the replies. Another client's grab holds the lists and the change back until both are asked.
TEST_F(X11ConnectionTest, an_event_sent_after_the_lists_were_read_waits_for_the_flushs_hooks) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_AFTER_LISTS");
    x.sync(); // its watch on the root is in place
    X11Connection grabber;
    ASSERT_TRUE(grabber.isValid());
    QStringList order;
    const int hook = x.addBatchHook([&] { order.append(QStringLiteral("hook")); });
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == property)
            order.append(QStringLiteral("change"));
    });
    xcb_grab_server(grabber.connection());
    grabber.sync();
    int readsAsked = 0;
    x.requestBatchFlush();
    QTimer::singleShot(0, [&] { // the flush has asked for the lists
        readsAsked = x.batchRootListReads();
        const uint32_t value = 1;
        xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.rootWindow(), property, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
        xcb_flush(x.connection());
        xcb_ungrab_server(grabber.connection());
        grabber.sync();
        // The loop is kept away while the server answers the lists and sends the change: both are in when it looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    EXPECT_TRUE(quayline::test::waitUntil([&] { return order.size() >= 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(readsAsked, 1);
    EXPECT_EQ(order, QStringList({"hook", "change"}));
    x.removeBatchHook(hook);
    xcb_delete_property(x.connection(), x.rootWindow(), property);
    x.flush();
}

// A reply read on another thread pulls the event that came before it off the socket. Done right
// before the loop goes to sleep, nothing but the event itself may wake the loop for it.
TEST_F(X11ConnectionTest, an_event_pulled_in_by_a_reply_read_on_a_worker_thread_wakes_the_idle_loop) {
    X11Connection x;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_WORKER_READ");
    x.selectInput(x.rootWindow(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    x.dispatchPendingEvents();
    QEventLoop loop;
    bool delivered = false;
    bool timedOut = false;
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom != property) return;
        delivered = !timedOut;
        loop.quit();
    });
    bool read = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (std::exchange(read, true)) return;
        std::thread([&] {
            const uint32_t value = 1;
            xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.rootWindow(), property, XCB_ATOM_CARDINAL, 32,
                                1, &value);
            x.sync(); // the PropertyNotify arrives ahead of this reply
        }).join();
    });
    QTimer::singleShot(10000, &loop, [&] { // only a failure waits this long
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(read);
    EXPECT_TRUE(delivered);
}

TEST_F(X11ConnectionTest, server_time_follows_the_timed_events_seen) {
    X11Connection x;
    EXPECT_EQ(x.serverTime(), XCB_CURRENT_TIME);
    xcb_timestamp_t changed = XCB_CURRENT_TIME;
    const xcb_atom_t property = x.atom("QUAYLINE_TEST_TIME");
    x.subscribe(XCB_PROPERTY_NOTIFY, [&](const xcb_generic_event_t& event) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.atom == property) changed = notify.time;
    });
    const uint32_t value = 1;
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, x.rootWindow(), property, XCB_ATOM_CARDINAL, 32, 1,
                        &value);
    x.dispatchPendingEvents();
    ASSERT_NE(changed, XCB_CURRENT_TIME);
    EXPECT_GE(int32_t(x.serverTime() - changed), 0);
}

// openbox clears the active window on its way from one window to the next: an activation asked for stands through
// that, and has had its answer once another window (the one asked for or not) is active.
TEST_F(X11ConnectionTest, an_activation_asked_for_stands_while_no_window_is_active) {
    X11Connection x;
    const xcb_window_t before = 0x7ffff1, asked = 0x7ffff2;
    x.noteActiveWindow(before);
    x.sendRootMessage(asked, x.atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    x.noteActiveWindow(XCB_WINDOW_NONE);
    EXPECT_EQ(x.pendingActivation(), asked);
    x.noteActiveWindow(asked);
    EXPECT_EQ(x.pendingActivation(), xcb_window_t(XCB_WINDOW_NONE));
}

// On a loaded machine the active window may be read late: a change the server made before it had the request
// (another window activated just before) is no answer to it, and only a window made active after it ends it.
TEST_F(X11ConnectionTest, an_activation_asked_for_stands_through_a_change_made_before_it) {
    X11Connection x;
    const xcb_window_t before = 0x7ffff1, asked = 0x7ffff2, later = 0x7ffff3;
    const auto sequenceNow = [&] {
        const auto cookie = xcb_get_input_focus(x.connection());
        xcb_discard_reply(x.connection(), cookie.sequence);
        return uint32_t(cookie.sequence);
    };
    const uint32_t changedBefore = sequenceNow();
    x.sendRootMessage(asked, x.atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0, 0, 0});
    x.noteActiveWindow(before, changedBefore);
    EXPECT_EQ(x.pendingActivation(), asked) << "the change came before the request";
    x.noteActiveWindow(XCB_WINDOW_NONE, sequenceNow());
    EXPECT_EQ(x.pendingActivation(), asked) << "no window active is no answer";
    x.noteActiveWindow(later, sequenceNow());
    EXPECT_EQ(x.pendingActivation(), xcb_window_t(XCB_WINDOW_NONE)) << "another window made active after it";
}

// The focus a watched window had, as the server gave it: answered once the events sent before the question are in,
// though the focus has moved on since; the pointer passing over a window while the focus follows it is no focus.
TEST_F(X11ConnectionTest, a_watched_window_had_the_focus_once_the_server_gave_it_though_it_moved_on) {
    auto x = std::make_shared<X11Connection>();
    X11FrontProcess front(x);
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const auto focusBefore = xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr);
    ASSERT_NE(focusBefore, nullptr);
    const xcb_window_t root = x->rootWindow();
    const auto made = [&](int16_t left) {
        const xcb_window_t id = xcb_generate_id(other);
        const uint32_t overrideRedirect = 1; // the manager leaves it alone
        xcb_create_window(other, XCB_COPY_FROM_PARENT, id, root, left, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_map_window(other, id);
        return id;
    };
    const xcb_window_t focused = made(0), passedOver = made(200), unwatched = made(400);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    front.watchFocus(focused);
    front.watchFocus(passedOver);
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_NONE, focused, XCB_CURRENT_TIME);
    xcb_warp_pointer(other, XCB_WINDOW_NONE, root, 0, 0, 0, 0, 250, 50);
    xcb_set_input_focus(other, XCB_INPUT_FOCUS_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    std::optional<bool> hadFocus, passedOverHadFocus, unwatchedHadFocus;
    front.whenFocusKnown(focused, [&](bool had) { hadFocus = had; });
    front.whenFocusKnown(passedOver, [&](bool had) { passedOverHadFocus = had; });
    front.whenFocusKnown(unwatched, [&](bool had) { unwatchedHadFocus = had; });
    EXPECT_FALSE(hadFocus.has_value()) << "answered later, on the loop";
    EXPECT_EQ(unwatchedHadFocus, false) << "a window not followed is answered at once";
    ASSERT_TRUE(quayline::test::waitUntil([&] { return hadFocus && passedOverHadFocus; }));
    EXPECT_TRUE(*hadFocus);
    EXPECT_FALSE(*passedOverHadFocus);

    front.endFocusWatch(focused);
    std::optional<bool> afterTheEnd;
    front.whenFocusKnown(focused, [&](bool had) { afterTheEnd = had; });
    EXPECT_EQ(afterTheEnd, false) << "no longer followed";

    xcb_set_input_focus(other, focusBefore->revert_to, focusBefore->focus, XCB_CURRENT_TIME);
    std::free(focusBefore);
    xcb_disconnect(other);
}

TEST(X11ConnectionWithoutServer, is_invalid_and_answers_nothing) {
    X11Connection x(QByteArrayLiteral(":9999"));
    EXPECT_FALSE(x.isValid());
    EXPECT_EQ(x.atom("WM_NAME"), XCB_ATOM_NONE);
    EXPECT_FALSE(x.cardinal(0, 0).has_value());
}

} // namespace
} // namespace platform::x11
