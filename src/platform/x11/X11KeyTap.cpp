#include "platform/x11/X11KeyTap.h"

#include "platform/x11/X11Connection.h"

#include <QMetaObject>

#include <xcb/xinput.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How often the watchdog asks the main thread, and how long an unanswered question may stay open.
constexpr auto watchdogInterval = 150ms;
constexpr auto stallLimit = 400ms;
// A session outlives a slow frame (a panel of many cards builds in a while); only a main thread that is stuck
// loses it.
constexpr auto sessionStallLimit = 2000ms;

constexpr xcb_keysym_t numLockKeysym = 0xff7f;

struct VirtualKey {
    quint32 code;
    xcb_keysym_t keysym;
};

// Virtual key codes of the ANSI layout and the keysym at each position of a US keyboard.
constexpr VirtualKey virtualKeys[] = {
    {0, 'a'},      {1, 's'},      {2, 'd'},      {3, 'f'},      {4, 'h'},      {5, 'g'},      {6, 'z'},
    {7, 'x'},      {8, 'c'},      {9, 'v'},      {11, 'b'},     {12, 'q'},     {13, 'w'},     {14, 'e'},
    {15, 'r'},     {16, 'y'},     {17, 't'},     {18, '1'},     {19, '2'},     {20, '3'},     {21, '4'},
    {22, '6'},     {23, '5'},     {24, '='},     {25, '9'},     {26, '7'},     {27, '-'},     {28, '8'},
    {29, '0'},     {30, ']'},     {31, 'o'},     {32, 'u'},     {33, '['},     {34, 'i'},     {35, 'p'},
    {36, 0xff0d},  {37, 'l'},     {38, 'j'},     {39, '\''},    {40, 'k'},     {41, ';'},     {42, '\\'},
    {43, ','},     {44, '/'},     {45, 'n'},     {46, 'm'},     {47, '.'},     {48, 0xff09},  {49, ' '},
    {50, '`'},     {51, 0xff08},  {53, 0xff1b},  {96, 0xffc2},  {97, 0xffc3},  {98, 0xffc4},  {99, 0xffc0},
    {100, 0xffc5}, {101, 0xffc6}, {103, 0xffc8}, {109, 0xffc7}, {111, 0xffc9}, {115, 0xff50}, {116, 0xff55},
    {117, 0xffff}, {118, 0xffc1}, {119, 0xff57}, {120, 0xffbf}, {121, 0xff56}, {122, 0xffbe}, {123, 0xff51},
    {124, 0xff53}, {125, 0xff54}, {126, 0xff52},
};

std::optional<xcb_keysym_t> keysymOf(quint32 virtualKeyCode) {
    for (const VirtualKey& key : virtualKeys)
        if (key.code == virtualKeyCode) return key.keysym;
    return std::nullopt;
}

std::optional<quint32> virtualKeyOf(xcb_keysym_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    for (const VirtualKey& key : virtualKeys)
        if (key.keysym == keysym) return key.code;
    return std::nullopt;
}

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

X11KeyTap::X11KeyTap(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)) {
    if (!m_connection || !m_connection->isValid()) return;
    m_inputOpcode = m_connection->xinputOpcode();
    loadKeyboardMapping();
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
        if (m_sessionGrabbed) xcb_ungrab_keyboard(m_connection->connection(), XCB_CURRENT_TIME);
    }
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
    return virtualKeyOf(m_keysyms[at]);
}

std::optional<xcb_keycode_t> X11KeyTap::xKeyCode(quint32 virtualKeyCode) const {
    const auto keysym = keysymOf(virtualKeyCode);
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

QList<KeyChord> X11KeyTap::refusedKeys() const {
    std::lock_guard lock(m_lock);
    return m_refusedKeys;
}

bool X11KeyTap::beginKeyboardSession(std::function<void()> onLost) {
    if (!m_connection || !m_connection->isValid()) return false;
    xcb_connection_t* c = m_connection->connection();
    std::unique_lock lock(m_lock);
    if (!m_sessionGrabbed) {
        // Keyboard async, so nothing waits on our answers; a passive grab of ours that is active now becomes this.
        auto* reply = xcb_grab_keyboard_reply(c,
                                              xcb_grab_keyboard(c, 0, m_connection->rootWindow(), XCB_CURRENT_TIME,
                                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                              nullptr);
        const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (!grabbed) return false;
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
    QMetaObject::invokeMethod(this, [this] { catchUpModifiers(); }, Qt::QueuedConnection);
    return true;
}

quint64 X11KeyTap::pressedModifierFlags() const {
    quint64 flags = 0;
    for (auto it = m_pressedModifiers.cbegin(); it != m_pressedModifiers.cend(); ++it)
        flags |= m_modifierKeys.value(it.key());
    return flags;
}

void X11KeyTap::catchUpModifiers() {
    if (!isKeyboardSessionActive()) return;
    const quint64 held = currentModifierFlags() & ~KeyTapModifier::capsLock;
    for (auto it = m_pressedModifiers.begin(); it != m_pressedModifiers.end();)
        it = (m_modifierKeys.value(it.key()) & held) ? std::next(it) : m_pressedModifiers.erase(it);
    quint64 flags = pressedModifierFlags();
    // A modifier still down that no key we saw accounts for (held since before we watched) stays.
    flags |= m_rawModifierFlags & held;
    if (flags == m_rawModifierFlags) return;
    m_rawModifierFlags = flags;
    deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, flags, false});
}

void X11KeyTap::endKeyboardSession() {
    m_onSessionLost = nullptr;
    std::lock_guard lock(m_lock);
    if (!m_sessionGrabbed) return;
    m_sessionGrabbed = false;
    xcb_ungrab_keyboard(m_connection->connection(), XCB_CURRENT_TIME);
    xcb_flush(m_connection->connection());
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
    QList<KeyChord> refused;
    for (qsizetype i = 0; i < plainGrabs.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(c, plainGrabs[i])) {
            if (error->error_code == XCB_ACCESS && i < m_interceptedChordOfGrab.size())
                refused.append(m_interceptedChordOfGrab[i]);
            std::free(error);
        }
    }
    m_refusedKeys = refused;
    xcb_flush(c);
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
    if (const auto modifier = m_modifierKeys.constFind(keyCode); modifier != m_modifierKeys.cend()) {
        if (pressed)
            m_pressedModifiers.insert(keyCode, true);
        else
            m_pressedModifiers.remove(keyCode);
        const quint64 flags = pressedModifierFlags();
        if (flags == m_rawModifierFlags) return;
        m_rawModifierFlags = flags;
        // Raw events cannot be held back: what the handlers decide only reaches them.
        deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, flags, false});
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
        if (wantsGrabsLocked() && !m_suspendedByWatchdog &&
            std::any_of(m_grabs.cbegin(), m_grabs.cend(),
                        [&](const Grab& grab) { return grab.keyCode == keyCode && grab.modifiers == state; }))
            return;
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
        } else if (now - m_lastAnswer > stallLimit) {
            // The main thread is stuck: a key it has not answered keeps the keyboard frozen, and a session's
            // grab keeps every key from the user's applications.
            if (m_sessionGrabbed && now - m_lastAnswer > sessionStallLimit) {
                m_sessionGrabbed = false;
                xcb_ungrab_keyboard(m_connection->connection(), XCB_CURRENT_TIME);
                xcb_flush(m_connection->connection());
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (isKeyboardSessionActive()) return; // a new session began meanwhile
                        if (const auto onLost = std::exchange(m_onSessionLost, nullptr)) onLost();
                    },
                    Qt::QueuedConnection);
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
