#pragma once

#include <QtGlobal>

#include <functional>

namespace quayline {

// Watches the vertical Dock swipe on the trackpad, so that the hold client can wait for the end of a swipe
// that outlasts Mission Control before it gives the system Dock back.
class NativeDockSwipeTap {
public:
    // One gesture event as the session's event stream reports it.
    struct Event {
        enum Type : quint32 {
            gesture = 30,
            tapDisabledByTimeout = 0xFFFFFFFE,
            tapDisabledByUserInput = 0xFFFFFFFF,
        };
        enum Phase : qint64 { began = 1, ended = 4, cancelled = 8 };
        static constexpr qint64 dockSwipe = 23;
        static constexpr qint64 verticalMotion = 2;

        quint32 type = gesture;
        qint64 windowServerType = gesture;
        qint64 gestureType = dockSwipe;
        qint64 motion = verticalMotion;
        qint64 phase = began;
    };

    NativeDockSwipeTap() = default;
    ~NativeDockSwipeTap();
    NativeDockSwipeTap(const NativeDockSwipeTap&) = delete;
    NativeDockSwipeTap& operator=(const NativeDockSwipeTap&) = delete;

    bool isSwipeActive() const { return m_isSwipeActive; }
    bool hasTap() const { return m_tapEnabled; }

    std::function<void()> onSwipeBegan;
    std::function<void()> onSwipeEnded;

    // Installs the tap; logs "[Fendrel] swipe tap unavailable" and stays without one where the desktop
    // reports no Dock swipe gestures.
    void start();
    void stop();
    // Main thread, for each event the tap sees.
    void handleEvent(const Event& event);

private:
    bool m_isSwipeActive = false;
    bool m_tapEnabled = false;
};

} // namespace quayline
