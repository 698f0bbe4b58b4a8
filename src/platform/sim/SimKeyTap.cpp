/*
 * Sends scripted key events to taps and keeps a simulated keyboard session beside them. The
 * simulator holds weak references to its taps, so one that its owners drop or invalidate stops
 * receiving. An event passes from the newest tap to the oldest until one swallows it, and the
 * outcome is logged. Session state and refused keys are independent of the taps. Stored callbacks
 * are copied or moved out before they are called, so a callback may replace or clear them.
 */
#include "platform/sim/SimKeyTap.h"

#include "platform/VirtualKeys.h"

#include <QKeyEvent>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

namespace platform::sim {

// A new tap starts disabled and outside the main loop, so it watches nothing until
// setEnabled(true) and addToMainLoop have both run.
class SimEventTap final : public EventTap {
public:
    SimEventTap(quint64 mask, KeyTap::Callback callback)
        : m_mask(mask)
        , m_callback(std::move(callback)) {}

    void setEnabled(bool enabled) override {
        QMutexLocker locker(&m_lock);
        m_enabled = enabled;
    }
    void invalidate() override {
        QMutexLocker locker(&m_lock);
        // Permanent: nothing clears this flag, and watches tests it separately, so a later
        // setEnabled(true) cannot revive the tap.
        m_invalidated = true;
        m_enabled = false;
    }
    void addToMainLoop() override { m_inMainLoop = true; }
    void removeFromMainLoop() override { m_inMainLoop = false; }

    bool isLive() const {
        QMutexLocker locker(&m_lock);
        return !m_invalidated;
    }
    bool watches(KeyTapEventType type) const {
        QMutexLocker locker(&m_lock);
        // The range test must come before the shift, because shifting a 64-bit value by 64 or more
        // is undefined. A type with value 10 tests mask bit 10.
        return m_enabled && !m_invalidated && m_inMainLoop && quint32(type) < 64 &&
               (m_mask & (quint64(1) << quint32(type))) != 0;
    }
    bool isInMainLoop() const { return m_inMainLoop; }
    KeyTapDisposition call(KeyTapEventType type, const std::optional<KeyTapEvent>& event) {
        // A copy: the callback may end the tap.
        const auto callback = m_callback;
        return callback(type, event);
    }

private:
    mutable QMutex m_lock;
    const quint64 m_mask;
    const KeyTap::Callback m_callback;
    bool m_enabled = false;
    bool m_invalidated = false;
    bool m_inMainLoop = false;
};

SimKeyTap::SimKeyTap() = default;
SimKeyTap::~SimKeyTap() = default;

std::shared_ptr<EventTap> SimKeyTap::createSessionTap(quint64 eventMask, Callback callback) {
    if (m_refusesTaps) return nullptr;
    auto tap = std::make_shared<SimEventTap>(eventMask, std::move(callback));
    m_taps.append(tap);
    ++m_createdTapCount;
    return tap;
}

QList<std::shared_ptr<SimEventTap>> SimKeyTap::liveTaps() const {
    QList<std::shared_ptr<SimEventTap>> taps;
    // Taps are appended on creation, so walking backwards gives newest first. The returned shared
    // pointers keep each tap alive while callbacks run, even if one drops its owner's reference.
    for (auto it = m_taps.crbegin(); it != m_taps.crend(); ++it)
        if (auto tap = it->lock(); tap && tap->isLive()) taps.append(tap);
    return taps;
}

KeyTapDisposition SimKeyTap::deliver(const KeyTapEvent& event) {
    KeyTapDisposition disposition = KeyTapDisposition::pass;
    for (const auto& tap : liveTaps()) {
        // Asked just before each call, since an earlier callback may have disabled or invalidated
        // this tap after the list was made.
        if (!tap->watches(event.type)) continue;
        if (tap->call(event.type, event) == KeyTapDisposition::swallow) {
            disposition = KeyTapDisposition::swallow;
            break;
        }
    }
    m_deliveries.append(Delivery{event, disposition});
    return disposition;
}

KeyTapDisposition SimKeyTap::press(quint32 keyCode, bool isRepeat) {
    return deliver(KeyTapEvent{KeyTapEventType::keyDown, keyCode, m_modifierFlags, isRepeat});
}

KeyTapDisposition SimKeyTap::setModifiers(quint64 modifierFlags) {
    m_modifierFlags = modifierFlags;
    return deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, modifierFlags, false});
}

void SimKeyTap::disableTaps(KeyTapEventType reason) {
    for (const auto& tap : liveTaps()) {
        // Switched off before the callback is told, so a callback that enables its tap again has
        // the last word.
        tap->setEnabled(false);
        if (tap->isInMainLoop()) tap->call(reason, std::nullopt);
    }
}

bool SimKeyTap::isWatching(KeyTapEventType type) const {
    const auto taps = liveTaps();
    return std::any_of(taps.cbegin(), taps.cend(), [type](const auto& tap) { return tap->watches(type); });
}

bool SimKeyTap::beginKeyboardSession(std::function<void()> onLost) {
    if (m_refusesSession) return false;
    // Beginning again during an active session is not counted; it only replaces the loss callback.
    if (!m_sessionActive) ++m_sessionCount;
    m_sessionActive = true;
    m_onSessionLost = std::move(onLost);
    return true;
}

void SimKeyTap::endKeyboardSession() {
    m_sessionActive = false;
    m_sessionWindow.reset();
    m_onSessionLost = nullptr;
}

void SimKeyTap::setOnKeyRefused(std::function<void(const KeyChord& chord)> observer) {
    m_onKeyRefused = std::move(observer);
    // Runs the current list past the new observer, so it hears of keys refused while none was set.
    // Chords already reported to an earlier observer are not repeated.
    setRefusedKeys(m_refusedKeys);
}

void SimKeyTap::setRefusedKeys(const QList<KeyChord>& keys) {
    const bool changed = keys != m_refusedKeys;
    m_refusedKeys = keys;
    if (changed) refusedKeysChanged();
    if (!m_onKeyRefused) return;
    const std::function<void(const KeyChord&)> observer = m_onKeyRefused;
    for (const KeyChord& chord : keys) {
        if (m_reportedRefusals.contains(chord)) continue;
        // Marked before the call, so an observer that leads back into this method does not hear of
        // the same chord twice.
        m_reportedRefusals.append(chord);
        observer(chord);
    }
}

void SimKeyTap::loseKeyboardSession() {
    if (!m_sessionActive) return;
    m_sessionActive = false;
    m_sessionWindow.reset();
    // The session is already closed and the stored callback emptied when onLost runs, so it can
    // begin a new session without that being overwritten here.
    if (const auto onLost = std::exchange(m_onSessionLost, nullptr)) onLost();
}

bool SimKeyTap::setKeyboardSessionWindow(std::optional<WindowId> window) {
    // Clearing the window works even while windows are refused, but still needs an active session.
    if (!m_sessionActive || (window && m_refusesSessionWindow)) return false;
    m_sessionWindow = window;
    return true;
}

std::optional<KeyTapEvent> SimKeyTap::keyTapEventOf(const QKeyEvent& event) const {
    // Printable keys are their own keysyms; the others, as X names them.
    static constexpr std::pair<int, quint32> namedKeys[] = {
        {Qt::Key_Return, 0xff0d},    {Qt::Key_Enter, 0xff8d},  {Qt::Key_Tab, 0xff09},  {Qt::Key_Backtab, 0xff09},
        {Qt::Key_Backspace, 0xff08}, {Qt::Key_Escape, 0xff1b}, {Qt::Key_Left, 0xff51}, {Qt::Key_Up, 0xff52},
        {Qt::Key_Right, 0xff53},     {Qt::Key_Down, 0xff54},
    };
    const int key = event.key();
    std::optional<quint32> keysym;
    // Qt's letter keys carry uppercase codes, so the A key gives 0x41 with or without Shift.
    if (key >= 0x20 && key < 0x7f) keysym = quint32(key);
    for (const auto& [qtKey, named] : namedKeys)
        if (qtKey == key) keysym = named;
    const auto virtualKey = keysym ? VirtualKeys::virtualKeyOf(*keysym) : std::nullopt;
    if (!virtualKey) return std::nullopt;
    // The event's modifiers are added to the scripted ones; they never clear a flag that
    // setModifiers holds.
    quint64 flags = m_modifierFlags;
    const Qt::KeyboardModifiers held = event.modifiers();
    if (held & Qt::ShiftModifier) flags |= KeyTapModifier::shift;
    if (held & Qt::ControlModifier) flags |= KeyTapModifier::control;
    if (held & Qt::AltModifier) flags |= KeyTapModifier::option;
    if (held & Qt::MetaModifier) flags |= KeyTapModifier::command;
    const auto type = event.type() == QEvent::KeyRelease ? KeyTapEventType::keyUp : KeyTapEventType::keyDown;
    return KeyTapEvent{type, *virtualKey, flags, event.isAutoRepeat()};
}

int SimKeyTap::liveTapCount() const {
    return int(liveTaps().size());
}

} // namespace platform::sim
