#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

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

// One tap on the input events of the whole session, at the head of the stream, allowed to swallow events.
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

// Makes session event taps. No backend provides this facility yet: it comes with the keyboard input router,
// whose x11 side grabs keys with replay and whose sim side scripts key events.
class KeyTap {
public:
    // Called on the main thread for each event of the mask and for the two tap-disabled notifications.
    // `event` is empty when the raw event could not be turned into an input event.
    using Callback = std::function<KeyTapDisposition(KeyTapEventType type, const std::optional<KeyTapEvent>& event)>;

    virtual ~KeyTap() = default;

    // Null when no tap can be made (no permission, no such input on this desktop).
    virtual std::shared_ptr<EventTap> createSessionTap(quint64 eventMask, Callback callback) = 0;

protected:
    KeyTap() = default;
};

} // namespace platform
