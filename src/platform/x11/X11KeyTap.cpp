#include "platform/x11/X11KeyTap.h"

#include "platform/VirtualKeys.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <pthread.h>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How often the watchdog asks the main thread.
constexpr auto watchdogInterval = 150ms;
// A session outlives a slow frame (a panel of many cards builds in a while); only a main thread that is stuck
// loses it: one that has neither answered nor run for this long, or that has run this long without answering.
constexpr auto sessionStallLimit = 2000ms;
constexpr auto sessionBusyLimit = 10000ms;

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

// Each probe's wake-up comes back through the event loop; these bound what a loop that stopped looking leaves.
constexpr qsizetype maxProbesInFlight = 32;
constexpr qsizetype maxJudgements = 8;
constexpr qsizetype maxKeysSeenWaits = 32;

// Modifier index of the X modifier mapping → our modifier bit.
quint64 modifierBitOfIndex(int index) {
    switch (index) {
    case 0:
        return KeyTapModifier::shift;
    case 2:
        return KeyTapModifier::control;
    case 3:
        return KeyTapModifier::option;
    case 6:
        return KeyTapModifier::command;
    default:
        return 0;
    }
}

// The side bit of a modifier key, from its keysym.
quint64 sideBitOf(xcb_keysym_t keysym) {
    switch (keysym) {
    case 0xffe1:
        return KeyTapModifier::leftShift;
    case 0xffe2:
        return KeyTapModifier::rightShift;
    case 0xffe3:
        return KeyTapModifier::leftControl;
    case 0xffe4:
        return KeyTapModifier::rightControl;
    case 0xffe9:
        return KeyTapModifier::leftOption;
    case 0xffea:
        return KeyTapModifier::rightOption;
    case 0xffeb:
        return KeyTapModifier::leftCommand;
    case 0xffec:
        return KeyTapModifier::rightCommand;
    default:
        return 0;
    }
}

} // namespace

class X11EventTap final : public EventTap {
public:
    X11EventTap(X11KeyTap& owner, quint64 mask, KeyTap::Callback callback)
        : m_owner(owner)
        , m_mask(mask)
        , m_callback(std::move(callback)) {}

    ~X11EventTap() override { invalidate(); }

    void setEnabled(bool enabled) override {
        std::lock_guard lock(m_owner.m_lock);
        if (m_invalidated || enabled == m_enabled) return;
        m_enabled = enabled;
        if (watches(KeyTapEventType::keyDown)) {
            m_owner.m_enabledKeyDownTaps += enabled ? 1 : -1;
            m_owner.updateGrabsLocked();
        }
    }
    void invalidate() override {
        setEnabled(false);
        std::lock_guard lock(m_owner.m_lock);
        if (m_invalidated) return;
        m_invalidated = true;
        if (--m_owner.m_liveTaps == 0) m_owner.selectRawEventsLocked(false);
    }
    void addToMainLoop() override { m_inMainLoop = true; }
    void removeFromMainLoop() override { m_inMainLoop = false; }

    bool watches(KeyTapEventType type) const {
        return quint32(type) < 64 && (m_mask & (quint64(1) << quint32(type))) != 0;
    }
    bool isLive() const {
        std::lock_guard lock(m_owner.m_lock);
        return !m_invalidated;
    }
    // Main thread.
    bool delivers(KeyTapEventType type) const {
        if (!m_inMainLoop || !watches(type)) return false;
        std::lock_guard lock(m_owner.m_lock);
        return m_enabled && !m_invalidated;
    }
    KeyTapDisposition call(const KeyTapEvent& event) {
        const auto callback = m_callback;
        return callback(event.type, event);
    }

private:
    X11KeyTap& m_owner;
    const quint64 m_mask;
    const KeyTap::Callback m_callback;
    bool m_enabled = false; // under the owner's lock
    bool m_invalidated = false;
    bool m_inMainLoop = false;
};

X11KeyTap::X11KeyTap(std::shared_ptr<X11Connection> connection, std::chrono::milliseconds stallLimit)
    : m_connection(std::move(connection))
    , m_stallLimit(stallLimit) {
    // Made on the main thread, whose processor time the watchdog reads.
    if (clockid_t clock{}; pthread_getcpuclockid(pthread_self(), &clock) == 0) m_mainThreadClock = clock;
    if (!m_connection || !m_connection->isValid()) return;
    m_inputOpcode = m_connection->xinputOpcode();
    loadKeyboardMapping();
    xcb_connection_t* c = m_connection->connection();
    m_probeWindow = xcb_generate_id(c);
    xcb_create_window(c, 0, m_probeWindow, m_connection->rootWindow(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_probeWakeUpAtom = m_connection->atom("_QUAYLINE_KEYBOARD_PROBE");
    m_keysSeenAtom = m_connection->atom("_QUAYLINE_KEYS_SEEN");
    m_probeWakeUpToken =
        m_connection->subscribe(XCB_CLIENT_MESSAGE, [this](const auto& event) { onProbeWakeUp(event); });
    m_genericToken = m_connection->subscribe(XCB_GE_GENERIC, [this](const auto& event) { onGenericEvent(event); });
    m_keyPressToken = m_connection->subscribe(XCB_KEY_PRESS, [this](const auto& event) { onKeyPress(event); });
    m_keyReleaseToken = m_connection->subscribe(XCB_KEY_RELEASE, [this](const auto& event) { onKeyRelease(event); });
    m_mappingToken = m_connection->subscribe(XCB_MAPPING_NOTIFY, [this](const auto&) {
        // The grabs name key codes of the old mapping: let them go before reading the new one.
        {
            std::lock_guard lock(m_lock);
            ungrabLocked();
            m_grabs.clear();
        }
        loadKeyboardMapping();
        setInterceptedKeys(QList<KeyChord>(m_interceptedKeys));
    });
}

X11KeyTap::~X11KeyTap() {
    stopWatchdog();
    if (!m_connection || !m_connection->isValid()) return;
    {
        std::lock_guard lock(m_lock);
        ungrabLocked();
        if (m_sessionGrabbed) releaseSessionGrabLocked(false);
    }
    for (const unsigned int sequence : std::as_const(m_probesInFlight))
        xcb_discard_reply(m_connection->connection(), sequence);
    xcb_destroy_window(m_connection->connection(), m_probeWindow);
    m_connection->unsubscribe(m_probeWakeUpToken);
    m_connection->unsubscribe(m_genericToken);
    m_connection->unsubscribe(m_keyPressToken);
    m_connection->unsubscribe(m_keyReleaseToken);
    m_connection->unsubscribe(m_mappingToken);
    m_connection->flush();
}

void X11KeyTap::loadKeyboardMapping() {
    xcb_connection_t* c = m_connection->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    m_minKeyCode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    m_keysyms.clear();
    if (auto* reply =
            xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr)) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perKey = reply->keysyms_per_keycode;
        for (int i = 0; i < count && perKey > 0; ++i)
            m_keysyms.append(syms[i * perKey]);
        std::free(reply);
    }
    m_modifierKeys.clear();
    uint16_t numLockMask = 0;
    if (auto* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int index = 0; index < 8; ++index) {
            for (int k = 0; k < perModifier; ++k) {
                const xcb_keycode_t code = codes[index * perModifier + k];
                if (code == 0) continue;
                const int at = code - m_minKeyCode;
                const xcb_keysym_t keysym = at >= 0 && at < m_keysyms.size() ? m_keysyms[at] : 0;
                if (const quint64 bit = modifierBitOfIndex(index)) m_modifierKeys.insert(code, bit | sideBitOf(keysym));
                if (at >= 0 && at < m_keysyms.size() && m_keysyms[at] == numLockKeysym) numLockMask = 1 << index;
            }
        }
        std::free(reply);
    }
    std::lock_guard lock(m_lock);
    m_numLockMask = numLockMask;
}

std::optional<quint32> X11KeyTap::virtualKeyCode(xcb_keycode_t keyCode) const {
    const int at = keyCode - m_minKeyCode;
    if (at < 0 || at >= m_keysyms.size()) return std::nullopt;
    return VirtualKeys::virtualKeyOf(m_keysyms[at]);
}

std::optional<xcb_keycode_t> X11KeyTap::xKeyCode(quint32 virtualKeyCode) const {
    const auto keysym = VirtualKeys::keysymOf(virtualKeyCode);
    if (!keysym) return std::nullopt;
    const auto it = std::find(m_keysyms.cbegin(), m_keysyms.cend(), *keysym);
    if (it == m_keysyms.cend()) return std::nullopt;
    return xcb_keycode_t(m_minKeyCode + (it - m_keysyms.cbegin()));
}

quint64 X11KeyTap::modifierFlags(uint16_t xState) {
    quint64 flags = 0;
    if (xState & XCB_MOD_MASK_SHIFT) flags |= KeyTapModifier::shift;
    if (xState & XCB_MOD_MASK_LOCK) flags |= KeyTapModifier::capsLock;
    if (xState & XCB_MOD_MASK_CONTROL) flags |= KeyTapModifier::control;
    if (xState & XCB_MOD_MASK_1) flags |= KeyTapModifier::option;
    if (xState & XCB_MOD_MASK_4) flags |= KeyTapModifier::command;
    return flags;
}

uint16_t X11KeyTap::xModifierState(quint64 modifierFlags) {
    uint16_t state = 0;
    if (modifierFlags & KeyTapModifier::shift) state |= XCB_MOD_MASK_SHIFT;
    if (modifierFlags & KeyTapModifier::control) state |= XCB_MOD_MASK_CONTROL;
    if (modifierFlags & KeyTapModifier::option) state |= XCB_MOD_MASK_1;
    if (modifierFlags & KeyTapModifier::command) state |= XCB_MOD_MASK_4;
    return state;
}

std::shared_ptr<EventTap> X11KeyTap::createSessionTap(quint64 eventMask, Callback callback) {
    // Without raw events there is nothing to watch keys with.
    if (!m_connection || !m_connection->isValid() || m_inputOpcode == 0) return nullptr;
    if (!m_watchdog.joinable()) m_watchdog = std::thread([this] { runWatchdog(); });
    bool firstTap = false;
    {
        std::lock_guard lock(m_lock);
        firstTap = m_liveTaps++ == 0;
        if (firstTap) selectRawEventsLocked(true);
    }
    if (firstTap) {
        // Nothing was watched before: start from the modifiers held now.
        m_pressedModifiers.clear();
        m_rawModifierFlags = currentModifierFlags() & ~KeyTapModifier::capsLock;
    }
    auto tap = std::make_shared<X11EventTap>(*this, eventMask, std::move(callback));
    m_taps.append(tap);
    return tap;
}

// Raw key events reach us only while a tap lives, so that typing wakes nothing when nobody watches.
void X11KeyTap::selectRawEventsLocked(bool selected) {
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                selected ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE)
                         : 0u};
    xcb_input_xi_select_events(m_connection->connection(), m_connection->rootWindow(), 1, &selection.head);
    xcb_flush(m_connection->connection());
}

QList<std::shared_ptr<X11EventTap>> X11KeyTap::liveTaps() const {
    QList<std::shared_ptr<X11EventTap>> taps;
    for (auto it = m_taps.crbegin(); it != m_taps.crend(); ++it)
        if (auto tap = it->lock(); tap && tap->isLive()) taps.append(tap);
    return taps;
}

KeyTapDisposition X11KeyTap::deliver(const KeyTapEvent& event) {
    m_taps.removeIf([](const std::weak_ptr<X11EventTap>& tap) { return tap.expired(); });
    for (const auto& tap : liveTaps())
        if (tap->delivers(event.type) && tap->call(event) == KeyTapDisposition::swallow)
            return KeyTapDisposition::swallow;
    return KeyTapDisposition::pass;
}

void X11KeyTap::setInterceptedKeys(const QList<KeyChord>& keys) {
    QList<Grab> grabs;
    QList<KeyChord> chords;
    for (const KeyChord& chord : keys) {
        const auto code = xKeyCode(chord.keyCode);
        if (!code) continue;
        grabs.append(Grab{*code, xModifierState(chord.modifierFlags)});
        chords.append(chord);
    }
    std::lock_guard lock(m_lock);
    ungrabLocked();
    m_interceptedKeys = keys;
    m_grabs = grabs;
    m_interceptedChordOfGrab = chords;
    updateGrabsLocked();
}

quint64 X11KeyTap::currentModifierFlags() const {
    if (!m_connection || !m_connection->isValid()) return 0;
    xcb_connection_t* c = m_connection->connection();
    auto* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection->rootWindow()), nullptr);
    if (!reply) return 0;
    const quint64 flags = modifierFlags(reply->mask);
    std::free(reply);
    return flags;
}

void X11KeyTap::setOnKeyRefused(std::function<void(const KeyChord& chord)> observer) {
    m_onKeyRefused = std::move(observer);
    reportRefusedKeys();
}

QList<KeyChord> X11KeyTap::refusedKeys() const {
    std::lock_guard lock(m_lock);
    return m_refusedKeys;
}

namespace {

// Qt's own connection: a grab made through it sends the keys to Qt, which types them with the user's layout.
xcb_connection_t* qtConnection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void roundTrip(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool grabKeyboard(xcb_connection_t* c, xcb_window_t window) {
    // Keyboard async, so nothing waits on our answers; a passive grab of ours that is active now becomes this.
    auto* reply = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

} // namespace

bool X11KeyTap::beginKeyboardSession(std::function<void()> onLost) {
    if (!m_connection || !m_connection->isValid()) return false;
    std::unique_lock lock(m_lock);
    if (!m_sessionGrabbed) {
        if (!grabKeyboard(m_connection->connection(), m_connection->rootWindow())) return false;
        m_sessionGrabbed = true;
        m_lastAnswer = std::chrono::steady_clock::now();
        m_pingPending = false;
    }
    lock.unlock();
    m_onSessionLost = std::move(onLost);
    if (!m_watchdog.joinable()) m_watchdog = std::thread([this] { runWatchdog(); });
    m_watchdogWake.notify_all();
    // While our own chord grab was active the server sent no raw keys: a modifier let go in that time (Alt
    // released before Tab, on a busy main thread) passed unseen, and the session would wait for it for good.
    QMetaObject::invokeMethod(
        this, [this] { catchUpModifiers(true); }, Qt::QueuedConnection);
    return true;
}

void X11KeyTap::releaseSessionGrabLocked(bool waitForServer) {
    xcb_connection_t* c = m_sessionWindow ? m_windowConnection : m_connection->connection();
    m_sessionWindow = 0;
    m_windowConnection = nullptr;
    if (!c) return;
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    if (waitForServer)
        roundTrip(c);
    else
        xcb_flush(c);
}

bool X11KeyTap::setKeyboardSessionWindow(std::optional<WindowId> window) {
    if (!m_connection || !m_connection->isValid()) return false;
    xcb_connection_t* qt = window ? qtConnection() : nullptr;
    if (window && !qt) return false;
    bool moved = false;
    bool lost = false;
    {
        std::lock_guard lock(m_lock);
        if (!m_sessionGrabbed) return false;
        const WindowId wanted = window.value_or(0);
        if (m_sessionWindow == wanted) return true;
        // An active grab has one holder: it lets go, and the server has seen that, before the other grabs.
        releaseSessionGrabLocked(true);
        if (wanted && grabKeyboard(qt, wanted)) {
            m_sessionWindow = wanted;
            m_windowConnection = qt;
            moved = true;
        } else if (grabKeyboard(m_connection->connection(), m_connection->rootWindow())) {
            moved = !wanted;
        } else {
            m_sessionGrabbed = false;
            lost = true;
        }
        m_lastAnswer = std::chrono::steady_clock::now();
        m_pingPending = false;
    }
    if (lost) reportSessionLost();
    // What went by while the window held the keyboard is in the past: the taps' modifiers follow the server
    // again without an event, so a release made meanwhile does not act now.
    if (moved && !window) catchUpModifiers(false);
    return moved;
}

void X11KeyTap::reportSessionLost() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isKeyboardSessionActive()) return; // a new session began meanwhile
            if (const auto onLost = std::exchange(m_onSessionLost, nullptr)) onLost();
        },
        Qt::QueuedConnection);
}

std::optional<WindowId> X11KeyTap::keyboardSessionWindow() const {
    std::lock_guard lock(m_lock);
    return m_sessionWindow ? std::optional<WindowId>(m_sessionWindow) : std::nullopt;
}

std::optional<KeyTapEvent> X11KeyTap::keyTapEventOf(const QKeyEvent& event) const {
    const auto virtualKey = virtualKeyCode(xcb_keycode_t(event.nativeScanCode()));
    if (!virtualKey) return std::nullopt;
    const quint64 flags = (modifierFlags(uint16_t(event.nativeModifiers())) & ~KeyTapModifier::capsLock) |
                          (m_rawModifierFlags & KeyTapModifier::deviceSideMask);
    const auto type = event.type() == QEvent::KeyRelease ? KeyTapEventType::keyUp : KeyTapEventType::keyDown;
    return KeyTapEvent{type, *virtualKey, flags, event.isAutoRepeat()};
}

quint64 X11KeyTap::pressedModifierFlags() const {
    quint64 flags = 0;
    for (auto it = m_pressedModifiers.cbegin(); it != m_pressedModifiers.cend(); ++it)
        flags |= m_modifierKeys.value(it.key());
    return flags;
}

void X11KeyTap::catchUpModifiers(bool deliverChange) {
    if (!isKeyboardSessionActive()) return;
    const quint64 held = currentModifierFlags() & ~KeyTapModifier::capsLock;
    for (auto it = m_pressedModifiers.begin(); it != m_pressedModifiers.end();)
        it = (m_modifierKeys.value(it.key()) & held) ? std::next(it) : m_pressedModifiers.erase(it);
    quint64 flags = pressedModifierFlags();
    // A modifier still down that no key we saw accounts for (held since before we watched) stays.
    flags |= m_rawModifierFlags & held;
    if (flags == m_rawModifierFlags) return;
    m_rawModifierFlags = flags;
    if (deliverChange) deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, flags, false});
}

void X11KeyTap::endKeyboardSession() {
    m_onSessionLost = nullptr;
    std::lock_guard lock(m_lock);
    if (!m_sessionGrabbed) return;
    m_sessionGrabbed = false;
    releaseSessionGrabLocked(false);
}

bool X11KeyTap::isKeyboardSessionActive() const {
    std::lock_guard lock(m_lock);
    return m_sessionGrabbed;
}

bool X11KeyTap::watchesLocked() const {
    return wantsGrabsLocked() || m_sessionGrabbed;
}

bool X11KeyTap::hasGrabs() const {
    std::lock_guard lock(m_lock);
    return wantsGrabsLocked() && !m_suspendedByWatchdog;
}

bool X11KeyTap::wantsGrabsLocked() const {
    return m_enabledKeyDownTaps > 0 && !m_grabs.isEmpty();
}

// Grabs are the keys as they are, and with Caps Lock and Num Lock, which must not keep a shortcut from
// matching.
// A grab another client holds fails with BadAccess: that chord is refused, and the other client keeps it.
void X11KeyTap::grabLocked() {
    xcb_connection_t* c = m_connection->connection();
    const uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, m_numLockMask, uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask)};
    QList<xcb_void_cookie_t> plainGrabs;
    for (const Grab& grab : std::as_const(m_grabs)) {
        for (const uint16_t lockMask : locks) {
            const auto cookie = xcb_grab_key_checked(c, 0, m_connection->rootWindow(), grab.modifiers | lockMask,
                                                     grab.keyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC);
            if (lockMask == 0)
                plainGrabs.append(cookie);
            else
                xcb_discard_reply(c, cookie.sequence);
        }
    }
    m_refusedByAccess.clear();
    for (qsizetype i = 0; i < plainGrabs.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(c, plainGrabs[i])) {
            if (error->error_code == XCB_ACCESS && i < m_interceptedChordOfGrab.size())
                m_refusedByAccess.append(m_interceptedChordOfGrab[i]);
            std::free(error);
        }
    }
    xcb_flush(c);
    // Taking the grab again says nothing of the other client's: a chord it took stays refused until it comes to us.
    m_takenByAnother.removeIf([this](const KeyChord& chord) { return !m_interceptedChordOfGrab.contains(chord); });
    setRefusedKeysLocked();
}

void X11KeyTap::setRefusedKeysLocked() {
    QList<KeyChord> refused = m_refusedByAccess;
    for (const KeyChord& chord : std::as_const(m_takenByAnother))
        if (!refused.contains(chord)) refused.append(chord);
    // The grabs are made again and again (taps switched, the watchdog): only a newly refused key is news.
    const bool news = std::any_of(refused.cbegin(), refused.cend(),
                                  [this](const KeyChord& chord) { return !m_refusedKeys.contains(chord); });
    const bool changed = refused != m_refusedKeys;
    m_refusedKeys = refused;
    if (news)
        QMetaObject::invokeMethod(
            this, [this] { reportRefusedKeys(); }, Qt::QueuedConnection);
    if (changed)
        QMetaObject::invokeMethod(
            this, [this] { refusedKeysChanged(); }, Qt::QueuedConnection);
}

void X11KeyTap::noteChordAnswered(bool answered) {
    std::optional<AwaitedChord> awaited = std::exchange(m_awaitedChord, std::nullopt);
    if (!awaited) return;
    if (answered) {
        // An earlier press that went elsewhere says less than this one, which came to us.
        m_judgements.removeIf([&](const ChordJudgement& judgement) { return judgement.chord == awaited->chord; });
        std::lock_guard lock(m_lock);
        if (m_takenByAnother.removeAll(awaited->chord) > 0) setRefusedKeysLocked();
        return;
    }
    ChordJudgement judgement{awaited->chord, awaited->before, std::nullopt};
    // Free before the press: another client's grab of the chord took it, nothing more to ask. Otherwise ask again:
    // after the press a grab it set off has ended, and one still held is a grab of the whole keyboard.
    if (!judgement.before || judgement.before->heldByAnother != false)
        if (const auto sequence = probeKeyboardGrab()) judgement.after = KeyboardProbe{*sequence, std::nullopt};
    if (m_judgements.size() >= maxJudgements) m_judgements.removeFirst();
    m_judgements.append(judgement);
    settleJudgements();
}

void X11KeyTap::settleJudgements() {
    const auto isFree = [](const std::optional<KeyboardProbe>& probe) {
        return probe && probe->answered && probe->heldByAnother == false;
    };
    const auto isPending = [](const std::optional<KeyboardProbe>& probe) { return probe && !probe->answered; };
    QList<KeyChord> taken;
    m_judgements.removeIf([&](const ChordJudgement& judgement) {
        const bool keyboardWasFree = isFree(judgement.before) || isFree(judgement.after);
        if (!keyboardWasFree && (isPending(judgement.before) || isPending(judgement.after))) return false;
        // Only an answer that the keyboard was free names another client's grab of the chord; without one, the
        // chord stays ours.
        if (keyboardWasFree) taken.append(judgement.chord);
        return true;
    });
    if (taken.isEmpty()) return;
    std::lock_guard lock(m_lock);
    bool changed = false;
    for (const KeyChord& chord : std::as_const(taken)) {
        if (m_takenByAnother.contains(chord) || !m_interceptedChordOfGrab.contains(chord)) continue;
        m_takenByAnother.append(chord);
        changed = true;
    }
    if (changed) setRefusedKeysLocked();
}

std::optional<unsigned int> X11KeyTap::probeKeyboardGrab() {
    if (m_probeWindow == XCB_NONE || m_probesInFlight.size() >= maxProbesInFlight) return std::nullopt;
    {
        std::lock_guard lock(m_lock);
        if (!wantsGrabsLocked() || m_suspendedByWatchdog || m_sessionGrabbed) return std::nullopt;
    }
    xcb_connection_t* c = m_connection->connection();
    // The window is never viewable: with no other client's grab the server answers so and grabs nothing.
    const unsigned int sequence =
        xcb_grab_keyboard(c, 0, m_probeWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC).sequence;
    // Sent to the window with no mask, the message comes back to us behind the reply: the loop reads the answer
    // then, and nothing waits for it.
    xcb_client_message_event_t wakeUp{};
    wakeUp.response_type = XCB_CLIENT_MESSAGE;
    wakeUp.format = 32;
    wakeUp.window = m_probeWindow;
    wakeUp.type = m_probeWakeUpAtom;
    wakeUp.data.data32[0] = sequence;
    xcb_send_event(c, 0, m_probeWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&wakeUp));
    m_connection->flush();
    m_probesInFlight.append(sequence);
    ++m_keyboardProbes;
    return sequence;
}

void X11KeyTap::probeBeforeChordKey() {
    const uint16_t state = xModifierState(m_rawModifierFlags);
    {
        std::lock_guard lock(m_lock);
        if (std::none_of(m_grabs.cbegin(), m_grabs.cend(), [&](const Grab& grab) { return grab.modifiers == state; }))
            return;
    }
    if (const auto sequence = probeKeyboardGrab()) {
        m_modifierProbe = KeyboardProbe{*sequence, std::nullopt};
        m_modifierProbeState = state;
    }
}

void X11KeyTap::afterKeysSeenSoFar(std::function<void()> then) {
    // Nothing reads raw keys, or too many wait already: the keys are as seen as they will be.
    if (!m_connection || !m_connection->isValid() || m_probeWindow == XCB_NONE ||
        m_afterKeysSeen.size() >= maxKeysSeenWaits) {
        then();
        return;
    }
    // The server queued a key's raw event to this connection before any window of ours had the key: a message it
    // sends back now comes behind it.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_probeWindow;
    message.type = m_keysSeenAtom;
    message.data.data32[0] = ++m_lastKeysSeenMark;
    xcb_send_event(m_connection->connection(), 0, m_probeWindow, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    m_connection->flush();
    m_afterKeysSeen.append({m_lastKeysSeenMark, std::move(then)});
}

void X11KeyTap::onProbeWakeUp(const xcb_generic_event_t& event) {
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    if (message.window == m_probeWindow && message.type == m_keysSeenAtom && message.format == 32) {
        // Another client may send to the window: only our next mark runs anything.
        if (m_afterKeysSeen.isEmpty() || m_afterKeysSeen.first().first != message.data.data32[0]) return;
        const std::function<void()> then = m_afterKeysSeen.takeFirst().second;
        then();
        return;
    }
    if (message.window != m_probeWindow || message.type != m_probeWakeUpAtom || message.format != 32) return;
    const unsigned int sequence = message.data.data32[0];
    // Any client can send to the window: only a reply of our own probes is read, and only once it is in.
    if (!m_probesInFlight.contains(sequence)) return;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(m_connection->connection(), sequence, &reply, &error)) return;
    m_probesInFlight.removeOne(sequence);
    std::free(error);
    std::optional<bool> held;
    if (reply) held = static_cast<xcb_grab_keyboard_reply_t*>(reply)->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    std::free(reply);
    const auto answer = [&](std::optional<KeyboardProbe>& probe) {
        if (!probe || probe->sequence != sequence) return;
        probe->heldByAnother = held;
        probe->answered = true;
    };
    answer(m_modifierProbe);
    if (m_awaitedChord) answer(m_awaitedChord->before);
    for (ChordJudgement& judgement : m_judgements) {
        answer(judgement.before);
        answer(judgement.after);
    }
    settleJudgements();
}

void X11KeyTap::reportRefusedKeys() {
    if (!m_onKeyRefused) return;
    const std::function<void(const KeyChord&)> observer = m_onKeyRefused;
    for (const KeyChord& chord : refusedKeys()) {
        if (m_reportedRefusals.contains(chord)) continue;
        m_reportedRefusals.append(chord);
        observer(chord);
    }
}

void X11KeyTap::ungrabLocked() {
    xcb_connection_t* c = m_connection->connection();
    const uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, m_numLockMask, uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask)};
    for (const Grab& grab : std::as_const(m_grabs))
        for (const uint16_t lockMask : locks)
            xcb_ungrab_key(c, grab.keyCode, m_connection->rootWindow(), grab.modifiers | lockMask);
    xcb_flush(c);
}

void X11KeyTap::updateGrabsLocked() {
    if (!m_connection || !m_connection->isValid()) return;
    // Ungrab and grab again: grabbing a key twice is harmless, and the set may have changed.
    ungrabLocked();
    if (wantsGrabsLocked() && !m_suspendedByWatchdog) grabLocked();
    m_lastAnswer = std::chrono::steady_clock::now();
    m_pingPending = false;
    m_watchdogWake.notify_all();
}

void X11KeyTap::onGenericEvent(const xcb_generic_event_t& event) {
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (m_inputOpcode == 0 || generic.extension != m_inputOpcode) return;
    if (generic.event_type != XCB_INPUT_RAW_KEY_PRESS && generic.event_type != XCB_INPUT_RAW_KEY_RELEASE) return;
    const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
    onRawKey(xcb_keycode_t(raw.detail), generic.event_type == XCB_INPUT_RAW_KEY_PRESS,
             (raw.flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0);
}

void X11KeyTap::onRawKey(xcb_keycode_t keyCode, bool pressed, bool isRepeat) {
    // Our grab's press of an awaited chord would have come before any later raw event.
    if (m_awaitedChord) noteChordAnswered(false);
    if (const auto modifier = m_modifierKeys.constFind(keyCode); modifier != m_modifierKeys.cend()) {
        if (pressed)
            m_pressedModifiers.insert(keyCode, true);
        else
            m_pressedModifiers.remove(keyCode);
        const quint64 flags = pressedModifierFlags();
        const bool changed = flags != m_rawModifierFlags;
        m_rawModifierFlags = flags;
        // Raw events cannot be held back: what the handlers decide only reaches them.
        if (changed) deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, flags, false});
        // After the handlers: a key-down tap that comes on with this modifier grabs the chords it completes.
        if (pressed && !isRepeat) probeBeforeChordKey();
        return;
    }
    if (!pressed) return;
    const auto virtualKey = virtualKeyCode(keyCode);
    if (!virtualKey) return;
    {
        // A grabbed key arrives as its grab's key press; offering it here too would give it twice. During a
        // keyboard session every key is the session grab's.
        std::lock_guard lock(m_lock);
        if (m_sessionGrabbed) return;
        const uint16_t state = xModifierState(m_rawModifierFlags);
        if (wantsGrabsLocked() && !m_suspendedByWatchdog) {
            for (qsizetype i = 0; i < m_grabs.size(); ++i) {
                if (m_grabs[i].keyCode != keyCode || m_grabs[i].modifiers != state) continue;
                if (!isRepeat && i < m_interceptedChordOfGrab.size()) {
                    std::optional<KeyboardProbe> before;
                    if (m_modifierProbe && m_modifierProbeState == state) before = m_modifierProbe;
                    m_awaitedChord = AwaitedChord{m_interceptedChordOfGrab[i], keyCode, before};
                }
                return;
            }
        }
    }
    deliver(KeyTapEvent{KeyTapEventType::keyDown, *virtualKey, m_rawModifierFlags, isRepeat});
}

void X11KeyTap::onKeyRelease(const xcb_generic_event_t& event) {
    const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
    if (release.event != m_connection->rootWindow() || !isKeyboardSessionActive()) return;
    if (m_modifierKeys.contains(release.detail)) onRawKey(release.detail, false, false);
}

void X11KeyTap::onKeyPress(const xcb_generic_event_t& event) {
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (press.event != m_connection->rootWindow()) return;
    if (m_awaitedChord) noteChordAnswered(m_awaitedChord->keyCode == press.detail);
    if (isKeyboardSessionActive() && m_modifierKeys.contains(press.detail)) {
        onRawKey(press.detail, true, false);
        return;
    }
    const auto virtualKey = virtualKeyCode(press.detail);
    KeyTapDisposition disposition = KeyTapDisposition::pass;
    if (virtualKey) {
        // The state names no side: take it from the modifier keys seen going down.
        const quint64 flags = (modifierFlags(press.state) & ~KeyTapModifier::capsLock) |
                              (m_rawModifierFlags & KeyTapModifier::deviceSideMask);
        disposition = deliver(KeyTapEvent{KeyTapEventType::keyDown, *virtualKey, flags, false});
    }
    // Swallowed: let the keyboard go on, its release ends our grab. Passed: the focused client gets it.
    xcb_allow_events(m_connection->connection(),
                     disposition == KeyTapDisposition::swallow ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD,
                     press.time);
    m_connection->flush();
}

void X11KeyTap::runWatchdog() {
    std::unique_lock lock(m_lock);
    while (!m_watchdogStop) {
        if (!watchesLocked()) {
            m_watchdogWake.wait(lock, [this] { return m_watchdogStop || watchesLocked(); });
            m_lastAnswer = std::chrono::steady_clock::now();
            m_pingPending = false;
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (timespec ran{}; m_mainThreadClock && clock_gettime(*m_mainThreadClock, &ran) == 0) {
            const auto time = std::chrono::seconds(ran.tv_sec) + std::chrono::nanoseconds(ran.tv_nsec);
            if (time != m_mainThreadTime) m_mainThreadRan = now;
            m_mainThreadTime = time;
        }
        if (!m_pingPending) {
            m_pingPending = true;
            m_lastAnswer = now;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::lock_guard answer(m_lock);
                    m_pingPending = false;
                    if (m_suspendedByWatchdog) {
                        m_suspendedByWatchdog = false;
                        updateGrabsLocked();
                    }
                },
                Qt::QueuedConnection);
        } else if (now - m_lastAnswer > m_stallLimit) {
            // The main thread is stuck: a key it has not answered keeps the keyboard frozen, and a session's
            // grab keeps every key from the user's applications.
            const auto stillSince = std::max(m_lastAnswer, m_mainThreadRan);
            if (m_sessionGrabbed && now - m_lastAnswer > sessionStallLimit &&
                (now - stillSince > sessionStallLimit || now - m_lastAnswer > sessionBusyLimit)) {
                m_sessionGrabbed = false;
                // A window's grab too: xcb takes requests from any thread.
                releaseSessionGrabLocked(false);
                reportSessionLost();
            }
            if (wantsGrabsLocked() && !m_suspendedByWatchdog) {
                m_suspendedByWatchdog = true;
                xcb_allow_events(m_connection->connection(), XCB_ALLOW_REPLAY_KEYBOARD, XCB_CURRENT_TIME);
                ungrabLocked();
            }
        }
        m_watchdogWake.wait_for(lock, watchdogInterval);
    }
}

void X11KeyTap::stopWatchdog() {
    {
        std::lock_guard lock(m_lock);
        m_watchdogStop = true;
    }
    m_watchdogWake.notify_all();
    if (m_watchdog.joinable()) m_watchdog.join();
}

} // namespace platform::x11
