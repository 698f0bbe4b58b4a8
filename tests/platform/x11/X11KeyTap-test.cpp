#include "platform/x11/X11KeyTap.h"

#include "platform/x11/X11Connection.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <xcb/xinput.h>

#include <chrono>
#include <thread>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;

constexpr quint32 keyA = 0;
constexpr quint32 keyB = 11;
constexpr quint32 keyC = 8;

quint64 maskOf(KeyTapEventType type) {
    return quint64(1) << quint32(type);
}

// A terminal in front whose input line lands in a file: what reaches it is what the focused client got.
// A loaded machine can leave this thread unscheduled past the watchdog's limit, and a press made while the
// grabs are dropped says nothing of what these tests ask: only the watchdog's own test keeps its limit.
class X11KeyTapTest : public quayline::test::X11Test {
protected:
    explicit X11KeyTapTest(std::chrono::milliseconds stallLimit = std::chrono::seconds(30))
        : m_keyTap(m_connection, stallLimit) {}

    void SetUp() override {
        X11Test::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_typed = m_folder.filePath(QStringLiteral("typed"));
        const auto term = session().startClientWindow(QStringLiteral("xterm"),
                                                      {QStringLiteral("-e"), QStringLiteral("tee"), m_typed});
        ASSERT_NE(term.window, 0u) << session().errorMessage().toStdString();
        m_window = term.window;
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_window; }));
        ASSERT_TRUE(m_connection->isValid());
    }

    std::optional<uint32_t> activeWindow() {
        return m_connection->cardinal(m_connection->rootWindow(), m_connection->atom("_NET_ACTIVE_WINDOW"),
                                      XCB_ATOM_WINDOW);
    }
    QString typed() const {
        QFile file(m_typed);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }
    void press(const QStringList& keys) { xdotool(QStringList{"key"} + keys); }
    // The taps' handlers run on this thread, which keeps answering while xdotool types, as a program's loop does:
    // blocked past the tap's stall limit, it would have its grabs suspended by the watchdog.
    void xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), session().display());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(waitUntil([&] { return tool.state() == QProcess::NotRunning; }));
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(tool.exitCode(), 0) << arguments.join(u' ').toStdString();
    }
    // A key-down tap that swallows the given keys and records every event it is offered.
    std::shared_ptr<EventTap> keyDownTap(QList<quint32> swallowed) {
        auto tap =
            m_keyTap.createSessionTap(maskOf(KeyTapEventType::keyDown) | maskOf(KeyTapEventType::flagsChanged),
                                      [this, swallowed](KeyTapEventType, const std::optional<KeyTapEvent>& e) {
                                          if (!e) return KeyTapDisposition::pass;
                                          m_seen.append(*e);
                                          return e->type == KeyTapEventType::keyDown && swallowed.contains(e->keyCode)
                                                     ? KeyTapDisposition::swallow
                                                     : KeyTapDisposition::pass;
                                      });
        EXPECT_NE(tap, nullptr);
        if (tap) tap->addToMainLoop();
        return tap;
    }
    QList<quint32> keyDownsSeen() const {
        QList<quint32> codes;
        for (const KeyTapEvent& event : m_seen)
            if (event.type == KeyTapEventType::keyDown) codes.append(event.keyCode);
        return codes;
    }

    QTemporaryDir m_folder;
    QString m_typed;
    quint32 m_window = 0;
    std::shared_ptr<X11Connection> m_connection = std::make_shared<X11Connection>();
    X11KeyTap m_keyTap;
    QList<KeyTapEvent> m_seen;
};

TEST_F(X11KeyTapTest, swallowed_grabbed_key_never_reaches_the_client_and_passed_keys_do) {
    auto tap = keyDownTap({keyA});
    m_keyTap.setInterceptedKeys({KeyChord{keyA, 0}, KeyChord{keyC, 0}});
    tap->setEnabled(true);
    EXPECT_TRUE(m_keyTap.hasGrabs());
    m_connection->sync();

    press({"a", "b", "c", "Return"});
    ASSERT_TRUE(waitUntil([&] { return typed().contains(u'\n'); })) << typed().toStdString();
    EXPECT_EQ(typed(), QStringLiteral("bc\n")) << "a was swallowed, c replayed, b only watched";
    EXPECT_TRUE(waitUntil([&] { return keyDownsSeen().size() >= 3; }));
    EXPECT_EQ(keyDownsSeen().mid(0, 3), (QList<quint32>{keyA, keyB, keyC})) << "each key offered once, in order";

    // Switched off, the tap holds no grab: the same key goes straight to the client.
    tap->setEnabled(false);
    EXPECT_FALSE(m_keyTap.hasGrabs());
    m_connection->sync();
    press({"a", "Return"});
    ASSERT_TRUE(waitUntil([&] { return typed().count(u'\n') == 2; }));
    EXPECT_EQ(typed(), QStringLiteral("bc\na\n"));
}

TEST_F(X11KeyTapTest, grab_matches_its_modifiers_and_modifier_changes_are_seen) {
    auto tap = keyDownTap({keyA});
    m_keyTap.setInterceptedKeys({KeyChord{keyA, KeyTapModifier::shift}});
    tap->setEnabled(true);
    m_connection->sync();

    press({"shift+a", "a", "Return"});
    ASSERT_TRUE(waitUntil([&] { return typed().contains(u'\n'); }));
    EXPECT_EQ(typed(), QStringLiteral("a\n")) << "only shift+a is grabbed; the plain a was watched, not held back";
    const bool sawShift = std::any_of(m_seen.cbegin(), m_seen.cend(), [](const KeyTapEvent& e) {
        return e.type == KeyTapEventType::flagsChanged &&
               e.modifierFlags == (KeyTapModifier::shift | KeyTapModifier::leftShift);
    });
    EXPECT_TRUE(sawShift);
    const auto shiftA = std::find_if(m_seen.cbegin(), m_seen.cend(), [](const KeyTapEvent& e) {
        return e.type == KeyTapEventType::keyDown && e.keyCode == keyA;
    });
    ASSERT_NE(shiftA, m_seen.cend());
    EXPECT_EQ(shiftA->modifierFlags, KeyTapModifier::shift | KeyTapModifier::leftShift) << "with the side held";
}

// openbox keeps Alt+Tab for itself (its own bindings): that grab is refused, and the observer hears of it once,
// however often the grabs are made again; a chord no one holds is taken and never reported.
TEST_F(X11KeyTapTest, a_chord_another_client_holds_is_refused_and_reported_once) {
    const KeyChord altTab{48, KeyTapModifier::option};
    const KeyChord altA{keyA, KeyTapModifier::option};
    QList<KeyChord> heard;
    m_keyTap.setOnKeyRefused([&](const KeyChord& chord) { heard.append(chord); });
    auto tap = keyDownTap({});
    m_keyTap.setInterceptedKeys({altA, altTab});
    tap->setEnabled(true);
    EXPECT_EQ(m_keyTap.refusedKeys(), QList<KeyChord>{altTab});
    EXPECT_TRUE(waitUntil([&] { return !heard.isEmpty(); }));

    // Grabbed again, by a switch of the tap and by a new set of keys.
    tap->setEnabled(false);
    tap->setEnabled(true);
    m_keyTap.setInterceptedKeys({altTab, altA});
    EXPECT_EQ(m_keyTap.refusedKeys(), QList<KeyChord>{altTab});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(heard, QList<KeyChord>{altTab});
    m_keyTap.setOnKeyRefused({});
}

// Typing into another program costs the tap no question to the server: only the press of a grabbed chord's
// modifiers is asked about, and the chord itself still comes to us.
TEST_F(X11KeyTapTest, plain_typing_into_another_window_asks_the_server_nothing) {
    const KeyChord altA{keyA, KeyTapModifier::option};
    auto tap = keyDownTap({keyA});
    m_keyTap.setInterceptedKeys({altA, KeyChord{48, KeyTapModifier::option}});
    tap->setEnabled(true);
    m_connection->sync();

    const QString text = QStringLiteral("Typing along: a Big and small b, c, Tab\tAnd Shift.");
    ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("type"), text}));
    press({"Return"});
    ASSERT_TRUE(waitUntil([&] { return typed().contains(u'\n'); })) << typed().toStdString();
    EXPECT_EQ(typed(), text + u'\n') << "every key reached the terminal";
    EXPECT_EQ(m_keyTap.keyboardProbes(), 0);

    m_seen.clear();
    press({"alt+a"});
    EXPECT_TRUE(waitUntil([&] { return keyDownsSeen().contains(keyA); }));
    // The question goes out once Alt's handlers have run, which a loaded machine may leave until after the chord.
    EXPECT_TRUE(waitUntil([&] { return m_keyTap.keyboardProbes() > 0; }));
    EXPECT_EQ(m_keyTap.keyboardProbes(), 1) << "asked once, at Alt's press";
    m_connection->dispatchPendingEvents();
    EXPECT_FALSE(m_keyTap.refusedKeys().contains(altA)) << "openbox keeps Alt+Tab, Alt+A is ours";
}

// A key one of our windows took is offered to the taps on their own connection, perhaps later: what waits for the
// keys so far runs only after the taps were offered it, grabbed or not.
TEST_F(X11KeyTapTest, what_waits_for_the_keys_so_far_runs_after_the_taps_were_offered_them) {
    auto tap = keyDownTap({});
    m_keyTap.setInterceptedKeys({KeyChord{keyC, 0}});
    tap->setEnabled(true);
    m_connection->sync();

    // The server has the keys once xdotool is done; this thread has read none of them yet.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"key", "a", "b"}));
    QList<quint32> seenThen;
    bool ran = false;
    m_keyTap.afterKeysSeenSoFar([&] {
        seenThen = keyDownsSeen();
        ran = true;
    });
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_EQ(seenThen, (QList<quint32>{keyA, keyB}));

    // In the order asked, each once.
    QList<int> order;
    for (int i = 0; i < 3; ++i)
        m_keyTap.afterKeysSeenSoFar([&order, i] { order.append(i); });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    m_connection->sync();
    m_connection->dispatchPendingEvents();
    EXPECT_EQ(order, (QList<int>{0, 1, 2}));
}

// A grabbed chord with a modifier (asked about at the modifier's press) and one without (asked about only once its
// press went elsewhere).
struct ChordCase {
    const char* name;
    KeyChord chord;
    const char* keys;    // as xdotool names them
    uint32_t xModifiers; // of the other client's grab
    int probesToSettle;  // when another client holds the whole keyboard: before the press and after it, or after
};

class X11KeyTapChordTest : public X11KeyTapTest, public testing::WithParamInterface<ChordCase> {
protected:
    void pressChord() { press({GetParam().keys}); }
};

INSTANTIATE_TEST_SUITE_P(
    , X11KeyTapChordTest,
    testing::Values(ChordCase{"with_a_modifier", {keyA, KeyTapModifier::option}, "alt+a", XCB_MOD_MASK_1, 2},
                    ChordCase{"without_modifiers", {keyC, 0}, "c", 0, 1}),
    [](const testing::TestParamInfo<ChordCase>& info) { return std::string(info.param.name); });

// A window manager that takes its keys with XInput2 passive grabs (mutter does): the server lets both grabs stand,
// and the one made last gets the key. The chord going to the other client is refused and reported once; once the
// other lets go, the next press comes to us and the chord is no longer refused.
TEST_P(X11KeyTapChordTest, a_chord_another_clients_xinput_grab_takes_is_refused_until_it_comes_to_us) {
    const KeyChord chord = GetParam().chord;
    QList<KeyChord> heard;
    m_keyTap.setOnKeyRefused([&](const KeyChord& refused) { heard.append(refused); });
    auto tap = keyDownTap({chord.keyCode});
    m_keyTap.setInterceptedKeys({chord});
    tap->setEnabled(true);
    m_connection->sync();
    ASSERT_TRUE(m_keyTap.refusedKeys().isEmpty());

    X11Connection other;
    ASSERT_NE(other.xinputOpcode(), 0);
    const auto keyCode = m_keyTap.xKeyCode(chord.keyCode);
    ASSERT_TRUE(keyCode);
    constexpr xcb_input_device_id_t coreKeyboard = 3;
    uint32_t modifiers = GetParam().xModifiers;
    const uint32_t events = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
    // True when the other client's grab stands.
    const auto grabAgain = [&] {
        auto* grab = xcb_input_xi_passive_grab_device_reply(
            other.connection(),
            xcb_input_xi_passive_grab_device(other.connection(), XCB_CURRENT_TIME, other.rootWindow(), XCB_NONE,
                                             *keyCode, coreKeyboard, 1, 1, XCB_INPUT_GRAB_TYPE_KEYCODE,
                                             XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, false, &events,
                                             &modifiers),
            nullptr);
        const bool stands = grab && grab->num_modifiers == 0;
        std::free(grab);
        return stands;
    };
    ASSERT_TRUE(grabAgain()) << "the other client's grab failed";
    other.sync();

    pressChord();
    EXPECT_TRUE(waitUntil([&] { return m_keyTap.refusedKeys() == QList<KeyChord>{chord}; }));
    EXPECT_TRUE(waitUntil([&] { return heard == QList<KeyChord>{chord}; }));
    pressChord();
    m_connection->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(heard, QList<KeyChord>{chord}) << "reported once";

    xcb_input_xi_passive_ungrab_device(other.connection(), other.rootWindow(), *keyCode, coreKeyboard, 1,
                                       XCB_INPUT_GRAB_TYPE_KEYCODE, &modifiers);
    other.sync();
    m_seen.clear();
    pressChord();
    EXPECT_TRUE(waitUntil([&] { return keyDownsSeen().contains(chord.keyCode); })) << "the chord comes to us again";
    EXPECT_TRUE(waitUntil([&] { return m_keyTap.refusedKeys().isEmpty(); }));

    // Taken again: refused again, and still reported only the first time.
    ASSERT_TRUE(grabAgain());
    other.sync();
    pressChord();
    EXPECT_TRUE(waitUntil([&] { return m_keyTap.refusedKeys() == QList<KeyChord>{chord}; }));
    m_connection->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(heard, QList<KeyChord>{chord});
    m_keyTap.setOnKeyRefused({});
}

// Another client holding the whole keyboard (an open menu, a screen locker) gets every key, the chord too: that
// says nothing of who holds the chord, which stays ours.
TEST_P(X11KeyTapChordTest, another_clients_grab_of_the_whole_keyboard_does_not_refuse_the_chord) {
    const KeyChord chord = GetParam().chord;
    QList<KeyChord> heard;
    m_keyTap.setOnKeyRefused([&](const KeyChord& refused) { heard.append(refused); });
    auto tap = keyDownTap({chord.keyCode});
    m_keyTap.setInterceptedKeys({chord});
    tap->setEnabled(true);
    m_connection->sync();

    X11Connection other;
    auto* grab = xcb_grab_keyboard_reply(other.connection(),
                                         xcb_grab_keyboard(other.connection(), 0, other.rootWindow(), XCB_CURRENT_TIME,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                         nullptr);
    ASSERT_TRUE(grab);
    ASSERT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
    std::free(grab);

    m_seen.clear();
    pressChord();
    // The last answer the chord's judgement needs has been asked for; the events before this call bring it.
    ASSERT_TRUE(waitUntil([&] { return m_keyTap.keyboardProbes() == GetParam().probesToSettle; }))
        << m_keyTap.keyboardProbes() << " probes";
    m_connection->dispatchPendingEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(keyDownsSeen().contains(chord.keyCode)) << "the grabbing client got it";
    EXPECT_TRUE(m_keyTap.refusedKeys().isEmpty());
    EXPECT_TRUE(heard.isEmpty());

    xcb_ungrab_keyboard(other.connection(), XCB_CURRENT_TIME);
    other.sync();
    pressChord();
    EXPECT_TRUE(waitUntil([&] { return keyDownsSeen().contains(chord.keyCode); }))
        << "the chord comes to us once let go";
    EXPECT_TRUE(m_keyTap.refusedKeys().isEmpty());
    m_keyTap.setOnKeyRefused({});
}

class X11KeyTapWatchdogTest : public X11KeyTapTest {
protected:
    X11KeyTapWatchdogTest()
        : X11KeyTapTest(X11KeyTap::defaultStallLimit) {}
};

// The main thread does not look at events while it waits here, as if stuck in a long handler.
TEST_F(X11KeyTapWatchdogTest, a_stalled_main_thread_does_not_keep_the_keyboard_frozen) {
    auto tap = keyDownTap({keyA});
    m_keyTap.setInterceptedKeys({KeyChord{keyA, 0}});
    tap->setEnabled(true);
    m_connection->sync();

    // The main thread stalls: it waits for xdotool without answering the tap.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {"key", "a", "Return"}));
    QElapsedTimer waited;
    waited.start();
    while (!typed().contains(u'\n') && waited.elapsed() < 10000)
        std::this_thread::yield();
    EXPECT_EQ(typed(), QStringLiteral("a\n")) << "the watchdog replayed the frozen key";
    EXPECT_FALSE(m_keyTap.hasGrabs()) << "and dropped the grabs";

    // Once the main thread answers again the grabs come back.
    EXPECT_TRUE(waitUntil([&] { return m_keyTap.hasGrabs(); }));
    m_connection->sync();
    press({"a", "b", "Return"});
    ASSERT_TRUE(waitUntil([&] { return typed().count(u'\n') == 2; }));
    EXPECT_EQ(typed(), QStringLiteral("a\nb\n"));
}

// A keyboard session outlives a main thread that works through a long frame, as on a busy machine, and ends with one
// that waits without running.
TEST_F(X11KeyTapWatchdogTest, a_session_outlives_a_main_thread_at_work_and_ends_with_one_that_waits) {
    bool lost = false;
    ASSERT_TRUE(m_keyTap.beginKeyboardSession([&] { lost = true; }));
    QElapsedTimer working;
    working.start();
    while (working.elapsed() < 3000) {
    }
    EXPECT_TRUE(m_keyTap.isKeyboardSessionActive()) << "the session ended while the main thread worked";
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(waitUntil([&] { return lost; })) << "the session outlived a main thread that waited";
    EXPECT_FALSE(m_keyTap.isKeyboardSessionActive());
}

} // namespace
} // namespace platform::x11
