#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QEvent;
class QObject;

namespace quayline {

// Turns the zoom gestures made over our own windows into at most one pinch-in or pinch-out per
// gesture, for the app icon under the pointer. The icon registers its closures when the pointer
// enters it and unregisters when it leaves; a gesture keeps the closures it began with. One shared
// instance, main thread only.
class PinchGestureMonitor {
public:
    using Guard = std::function<bool()>;
    using Action = std::function<void()>;

    // Phase bits of a gesture event; any other value is a change.
    static constexpr quint32 phaseBegan = 0x1;
    static constexpr quint32 phaseEnded = 0x8;
    static constexpr quint32 phaseCancelled = 0x10;
    static constexpr double threshold = 0.25;

    PinchGestureMonitor();
    ~PinchGestureMonitor();
    PinchGestureMonitor(const PinchGestureMonitor&) = delete;
    PinchGestureMonitor& operator=(const PinchGestureMonitor&) = delete;

    static PinchGestureMonitor& shared();

    // The guard answers whether the pointer is over one of our visible dock or panel windows.
    void registerActions(Guard guard, Action pinchIn, Action pinchOut);
    // During a gesture the closures stay until it ends.
    void unregister();

    // The application's event filter hands every event here; zoom gestures delivered to our windows
    // are fed to handleGesture. Never consumes the event.
    void handleEvent(QObject* receiver, QEvent* event);
    void handleGesture(quint32 phase, double delta);

    // Whether gesture events are being watched (a registration or a gesture in progress).
    bool isListening() const { return m_listening; }
    bool isGestureActive() const { return m_isGestureActive; }

private:
    void startListening();
    void setListening(bool listening);

    std::unique_ptr<QObject> m_eventFilter; // installed once, then only switched on and off
    bool m_listening = false;
    double m_accumulator = 0;
    bool m_fired = false;
    bool m_isGestureActive = false;
    bool m_needsUnregister = false;
    Guard m_pendingGuard;
    Action m_pendingPinchIn;
    Action m_pendingPinchOut;
    Guard m_activeGuard;
    Action m_activePinchIn;
    Action m_activePinchOut;
};

} // namespace quayline
