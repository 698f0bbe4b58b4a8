#pragma once

#include "platform/KeyTap.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <xcb/xcb.h>

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::x11 {

class X11Connection;
class X11EventTap;

// Session taps on X: XInput2 raw key events on the root window show every key and modifier change (they
// cannot be held back), and a passive synchronous grab per intercepted key lets an enabled key-down tap
// decide: a swallowed key is let go asynchronously (its release comes to us and ends the grab), a passed key
// is replayed to the focused client as if never grabbed. The grabs exist only while an enabled tap watches
// key-downs; while they do, a watchdog thread lets any frozen keyboard go and drops the grabs when the main
// thread stops answering, and grabs again once it answers. A keyboard session is one active grab of the whole
// keyboard: its keys come as the grab's key presses, and the watchdog ends it for good when the main thread
// stops answering. While one of our windows holds the session, the grab is Qt's, made for that window.
class X11KeyTap final : public QObject, public KeyTap {
    Q_OBJECT
public:
    // How long the main thread may leave the watchdog's question open before the grabs are dropped.
    static constexpr std::chrono::milliseconds defaultStallLimit{400};

    explicit X11KeyTap(std::shared_ptr<X11Connection> connection,
                       std::chrono::milliseconds stallLimit = defaultStallLimit);
    ~X11KeyTap() override;

    std::shared_ptr<EventTap> createSessionTap(quint64 eventMask, Callback callback) override;
    void setInterceptedKeys(const QList<KeyChord>& keys) override;
    quint64 currentModifierFlags() const override;
    QList<KeyChord> refusedKeys() const override;
    bool takesUnrecordedShortcuts() const override { return false; }
    void setOnKeyRefused(std::function<void(const KeyChord& chord)> observer) override;
    bool beginKeyboardSession(std::function<void()> onLost) override;
    void endKeyboardSession() override;
    bool isKeyboardSessionActive() const override;
    bool setKeyboardSessionWindow(std::optional<WindowId> window) override;
    std::optional<WindowId> keyboardSessionWindow() const override;
    std::optional<KeyTapEvent> keyTapEventOf(const QKeyEvent& event) const override;
    void afterKeysSeenSoFar(std::function<void()> then) override;

    // Virtual key code and KeyTapModifier bits of an X key code and modifier state, and back; nothing for
    // keys without a virtual key code or without a key code on this keyboard.
    std::optional<quint32> virtualKeyCode(xcb_keycode_t keyCode) const;
    std::optional<xcb_keycode_t> xKeyCode(quint32 virtualKeyCode) const;
    static quint64 modifierFlags(uint16_t xState);
    static uint16_t xModifierState(quint64 modifierFlags);

    bool hasGrabs() const; // any thread
    // How many times the tap asked the server whether another client holds the keyboard (main thread).
    int keyboardProbes() const { return m_keyboardProbes; }

private:
    friend class X11EventTap;

    void loadKeyboardMapping();
    void onGenericEvent(const xcb_generic_event_t& event);
    void onKeyPress(const xcb_generic_event_t& event);
    // During a session the server holds raw events back from us, the grabbing client: the grab's own key
    // events tell the modifiers.
    void onKeyRelease(const xcb_generic_event_t& event);
    // Main thread, once a session holds the keyboard: drops the modifiers the server no longer has down, and
    // tells the taps when asked to.
    void catchUpModifiers(bool deliverChange);
    // The modifier bits of the modifier keys seen down.
    quint64 pressedModifierFlags() const;
    void onRawKey(xcb_keycode_t keyCode, bool pressed, bool isRepeat);
    KeyTapDisposition deliver(const KeyTapEvent& event);
    // Main thread: tells the observer of the refused keys it has not heard of.
    void reportRefusedKeys();
    // Main thread: a grabbed chord went down and its key press, which comes right after its raw event when the
    // grab is ours, did not: another client's grab (an XInput2 one never conflicts with ours) took it. Unless
    // another client held the whole keyboard before the press and still does after (an open menu, a locker):
    // that says nothing of the chord. The answers are read as they arrive, never waited for.
    void noteChordAnswered(bool answered);
    // Main thread: asks, without grabbing, whether another client holds the keyboard now. The answer is read when
    // the wake-up sent behind it comes back; nothing when there are no grabs to judge.
    std::optional<unsigned int> probeKeyboardGrab();
    // At the press of a modifier that completes a grabbed chord's modifiers: the answer tells who held the
    // keyboard before the chord's key went down. Other keys are never probed.
    void probeBeforeChordKey();
    void onProbeWakeUp(const xcb_generic_event_t& event);
    // Settles the judgements whose answers are in.
    void settleJudgements();
    QList<std::shared_ptr<X11EventTap>> liveTaps() const;

    // Under m_lock.
    void updateGrabsLocked();
    void selectRawEventsLocked(bool selected);
    void grabLocked();
    void ungrabLocked();
    // The refused keys are the grabs refused with BadAccess and the chords seen going to another client.
    void setRefusedKeysLocked();
    // Lets the session's keyboard go, from whichever connection holds it; waits until the server has seen it when
    // another grab must follow.
    void releaseSessionGrabLocked(bool waitForServer);
    // Any thread: the session's keyboard went; `onLost` runs on the main thread, unless a new session began.
    void reportSessionLost();
    bool wantsGrabsLocked() const;
    // The watchdog runs while passive grabs are wanted or the keyboard is held for a session.
    bool watchesLocked() const;

    void runWatchdog();
    void stopWatchdog();

    std::shared_ptr<X11Connection> m_connection;
    uint8_t m_inputOpcode = 0;
    int m_genericToken = 0;
    int m_keyPressToken = 0;
    int m_keyReleaseToken = 0;
    int m_mappingToken = 0;

    // Keyboard mapping (main thread).
    xcb_keycode_t m_minKeyCode = 8;
    QList<xcb_keysym_t> m_keysyms;                // per key code from m_minKeyCode, first column only
    QHash<xcb_keycode_t, quint64> m_modifierKeys; // key code → modifier bit
    QHash<xcb_keycode_t, bool> m_pressedModifiers;
    quint64 m_rawModifierFlags = 0;
    uint16_t m_numLockMask = XCB_MOD_MASK_2;

    QList<std::weak_ptr<X11EventTap>> m_taps;            // main thread
    std::function<void(const KeyChord&)> m_onKeyRefused; // main thread
    QList<KeyChord> m_reportedRefusals;                  // main thread

    mutable std::mutex m_lock; // what the taps' switches (any thread) and the watchdog share
    QList<KeyChord> m_interceptedKeys;
    QList<KeyChord> m_interceptedChordOfGrab; // the chord of each entry of m_grabs
    struct Grab {
        xcb_keycode_t keyCode;
        uint16_t modifiers;
    };
    QList<Grab> m_grabs;
    QList<KeyChord> m_refusedKeys;
    QList<KeyChord> m_refusedByAccess;
    QList<KeyChord> m_takenByAnother; // until one of their key presses comes to us
    // Main thread. A probe's answer: whether another client held the keyboard; nothing until its reply is read,
    // and for good when none came.
    struct KeyboardProbe {
        unsigned int sequence;
        std::optional<bool> heldByAnother;
        bool answered = false;
    };
    // The probe at the last press of a grabbed chord's modifiers, with the modifier state it was sent in: it tells of
    // the chord keys pressed while that state lasts.
    std::optional<KeyboardProbe> m_modifierProbe;
    uint16_t m_modifierProbeState = 0;
    // A chord whose raw press was seen and its grab's press not yet, with the grab's key code and the probe before.
    struct AwaitedChord {
        KeyChord chord;
        xcb_keycode_t keyCode;
        std::optional<KeyboardProbe> before;
    };
    std::optional<AwaitedChord> m_awaitedChord;
    // A chord that went elsewhere, waiting for the answers that tell whether another client held the keyboard.
    struct ChordJudgement {
        KeyChord chord;
        std::optional<KeyboardProbe> before;
        std::optional<KeyboardProbe> after; // asked once the press went elsewhere
    };
    QList<ChordJudgement> m_judgements;
    QList<unsigned int> m_probesInFlight; // whose replies are still to be read
    int m_keyboardProbes = 0;
    xcb_window_t m_probeWindow = XCB_NONE; // never mapped: a grab on it fails, telling whether another holds one
    xcb_atom_t m_probeWakeUpAtom = XCB_ATOM_NONE;
    int m_probeWakeUpToken = 0;
    // Waiting for the keys sent before them, in the order asked; each comes back as a message behind those keys.
    xcb_atom_t m_keysSeenAtom = XCB_ATOM_NONE;
    QList<std::pair<quint32, std::function<void()>>> m_afterKeysSeen;
    quint32 m_lastKeysSeenMark = 0;
    bool m_sessionGrabbed = false;
    WindowId m_sessionWindow = 0;                   // one of our windows holds the session, through Qt
    xcb_connection_t* m_windowConnection = nullptr; // Qt's, while a window holds it
    std::function<void()> m_onSessionLost;          // main thread
    int m_enabledKeyDownTaps = 0;
    int m_liveTaps = 0;
    bool m_suspendedByWatchdog = false;

    // Watchdog: runs while grabs are wanted.
    std::thread m_watchdog;
    std::condition_variable m_watchdogWake;
    bool m_watchdogStop = false;
    std::chrono::steady_clock::time_point m_lastAnswer;
    const std::chrono::milliseconds m_stallLimit;
    bool m_pingPending = false;
    // The main thread's processor time, as the watchdog saw it last, and when it last saw it move: a main thread
    // that works on (slowly, on a busy machine) is not stuck.
    std::optional<clockid_t> m_mainThreadClock;
    std::chrono::nanoseconds m_mainThreadTime{};
    std::chrono::steady_clock::time_point m_mainThreadRan;
};

} // namespace platform::x11
