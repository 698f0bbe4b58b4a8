#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace platform {

// Input events a session tap can watch. A value below 64 is the event's bit in a tap's mask; the two
// notifications that the tap was switched off lie above and are delivered to every tap unasked.
enum class KeyTapEventType : quint32 {
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// An input event as a handler sees it.
struct KeyTapEvent {
    KeyTapEventType type = KeyTapEventType::keyDown;
    quint32 keyCode = 0;
    quint64 modifierFlags = 0;
    bool isRepeat = false;

    bool operator==(const KeyTapEvent&) const = default;
};

enum class KeyTapDisposition { pass, swallow };

// Device-independent modifier bits of KeyTapEvent::modifierFlags.
namespace KeyTapModifier {
constexpr quint64 capsLock = 0x10000;
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
// Which key of a pair is held, beside the bits above.
constexpr quint64 leftControl = 0x1;
constexpr quint64 leftShift = 0x2;
constexpr quint64 rightShift = 0x4;
constexpr quint64 leftCommand = 0x8;
constexpr quint64 rightCommand = 0x10;
constexpr quint64 leftOption = 0x20;
constexpr quint64 rightOption = 0x40;
constexpr quint64 rightControl = 0x2000;
constexpr quint64 deviceSideMask = 0x207F;
} // namespace KeyTapModifier

// A key with the modifiers that must be held with it (of shift, control, option and command).
struct KeyChord {
    quint32 keyCode = 0;
    quint64 modifierFlags = 0;

    bool operator==(const KeyChord&) const = default;
};

// One tap on the input events of the whole session, at the head of the stream, allowed to swallow events.
// It must not outlive the KeyTap that made it.
class EventTap {
public:
    virtual ~EventTap() = default;

    // Any thread: switches the tap on or off; it stays registered either way.
    virtual void setEnabled(bool enabled) = 0;
    // Any thread: ends the tap for good.
    virtual void invalidate() = 0;
    // Main thread: starts or stops delivering the tap's callbacks from the main event loop.
    virtual void addToMainLoop() = 0;
    virtual void removeFromMainLoop() = 0;
};

// Makes session event taps. Key codes are virtual key codes (the ANSI layout's positions, Return = 36).
// On x11 a tap watches every key but can swallow only the intercepted keys, which it grabs; on sim key
// events are scripted and their dispositions recorded.
class KeyTap {
public:
    // Called on the main thread for each event of the mask and for the two tap-disabled notifications.
    // `event` is empty when the raw event could not be turned into an input event.
    using Callback = std::function<KeyTapDisposition(KeyTapEventType type, const std::optional<KeyTapEvent>& event)>;

    virtual ~KeyTap() = default;

    // Null when no tap can be made (no permission, no such input on this desktop).
    virtual std::shared_ptr<EventTap> createSessionTap(quint64 eventMask, Callback callback) = 0;

    // Main thread: the keys that enabled key-down taps must be able to swallow; replaces the previous set.
    virtual void setInterceptedKeys(const QList<KeyChord>& keys) { Q_UNUSED(keys); }
    // Main thread: the modifiers held now (KeyTapModifier bits).
    virtual quint64 currentModifierFlags() const { return 0; }
    // Any thread: the intercepted keys the desktop would not let us grab (another client holds them); what
    // the taps see of them still comes, but the other client gets them too.
    virtual QList<KeyChord> refusedKeys() const { return {}; }
    // Main thread: `observer` hears, on the main thread, of each intercepted key the desktop refused, once per key
    // for the life of the tap; an empty one stops it.
    virtual void setOnKeyRefused(std::function<void(const KeyChord& chord)> observer) { Q_UNUSED(observer); }
    // Main thread: `observer` runs on the main thread after each change of refusedKeys() (a key refused, or let go
    // of by the other client), for as long as the returned handle is held. Any number may watch.
    std::shared_ptr<void> watchRefusedKeys(std::function<void()> observer);
    // Whether a shortcut the user never recorded may take its key from the applications. On x11 Alt with a
    // letter is a menu mnemonic and a readline key, so only what the user records is grabbed there.
    virtual bool takesUnrecordedShortcuts() const { return true; }

    // Main thread: takes the whole keyboard for a session, so that every key comes to the taps and none to
    // the application in front; false when the keyboard cannot be had. The watchdog that guards the
    // intercepted keys also lets the session go when the main thread stops answering, and then runs
    // `onLost` on the main thread once it answers again. Ending a session that is not held does nothing.
    virtual bool beginKeyboardSession(std::function<void()> onLost) {
        Q_UNUSED(onLost);
        return false;
    }
    virtual void endKeyboardSession() {}
    virtual bool isKeyboardSessionActive() const { return false; }
    // Main thread, during a session: the session's keyboard goes to one of our windows (a panel with a text field
    // the user types into), which gets every key as its own key event, typed with the user's layout; none gives it
    // back to the taps. False when it could not move: the keyboard stays where it was, or, when even that was
    // lost, the session ends as when the watchdog took it (`onLost` runs on a later turn). The watchdog and the
    // end of the session let a window's keyboard go as they do the taps'.
    virtual bool setKeyboardSessionWindow(std::optional<WindowId> window) {
        Q_UNUSED(window);
        return false;
    }
    virtual std::optional<WindowId> keyboardSessionWindow() const { return std::nullopt; }
    // Main thread: runs `then` on the main thread once the taps have been offered every key that reached any of our
    // windows before this call. The taps read keys apart from the windows, perhaps later: a key a window took as its
    // own input (a shortcut being recorded) is still to come to them until then.
    virtual void afterKeysSeenSoFar(std::function<void()> then) { then(); }
    // A key event one of our windows received, as a tap would have seen it; none for a key without a virtual key
    // code (it has no position on the ANSI layout).
    virtual std::optional<KeyTapEvent> keyTapEventOf(const QKeyEvent& event) const {
        Q_UNUSED(event);
        return std::nullopt;
    }
    // The text that names a key to the user ("/" for the slash key, "A" for the A key, "Shift" for either Shift key);
    // empty when it has none.
    static QString keyDisplayText(quint32 virtualKeyCode);
    // The key's name, else "Key 102" with its code: what a label shows, so that no key reads as nothing.
    static QString keyDisplayTextOrCode(quint32 virtualKeyCode);
    // The name of one modifier (a KeyTapModifier bit) on this desktop: "Ctrl", "Alt", "Shift", "Super".
    static QString modifierDisplayName(quint64 modifier);
    // "Ctrl+Alt+K": the modifiers in the order Ctrl, Alt, Shift, Super, then the key's name.
    static QString chordDisplayText(const KeyChord& chord);

protected:
    KeyTap() = default;
    // Main thread: runs the watchers of refusedKeys().
    void refusedKeysChanged();

private:
    std::vector<std::weak_ptr<std::function<void()>>> m_refusedKeysWatchers;
};

} // namespace platform
