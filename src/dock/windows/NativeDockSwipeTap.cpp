#include "dock/windows/NativeDockSwipeTap.h"

#include "core/DebugLogger.h"

namespace quayline {

NativeDockSwipeTap::~NativeDockSwipeTap() {
    stop();
}

void NativeDockSwipeTap::start() {
    if (m_tapEnabled) return;
    // Neither desktop backend reports trackpad gestures to a session tap: the client works without the
    // swipe deferral, as it does wherever the tap cannot be made.
    DebugLogger::log(QStringLiteral("[Fendrel] swipe tap unavailable"));
}

void NativeDockSwipeTap::stop() {
    m_tapEnabled = false;
    m_isSwipeActive = false;
}

void NativeDockSwipeTap::handleEvent(const Event& event) {
    // A tap the system switched off is switched on again at once; the notification carries no gesture.
    if (event.type == Event::tapDisabledByTimeout || event.type == Event::tapDisabledByUserInput) return;
    if (event.windowServerType != Event::gesture || event.gestureType != Event::dockSwipe ||
        event.motion != Event::verticalMotion)
        return;
    if (event.phase == Event::began) {
        m_isSwipeActive = true;
        if (onSwipeBegan) onSwipeBegan();
    } else if ((event.phase == Event::ended || event.phase == Event::cancelled) && m_isSwipeActive) {
        m_isSwipeActive = false;
        if (onSwipeEnded) onSwipeEnded();
    }
}

} // namespace quayline
