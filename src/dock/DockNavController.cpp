/*
 * Owns the active-window hider and the wake connection, which ends with the controller; the
 * platform and the router are held by reference and not owned.
 */
#include "dock/DockNavController.h"

#include "dock/KeyboardInputRouter.h"
#include "panels/ActiveWindowHider.h"

namespace quayline {

DockNavController::DockNavController(platform::Platform& platform, KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_activeWindowHider(std::make_unique<ActiveWindowHider>(platform)) {}

DockNavController::~DockNavController() {
    clearWakeSubscription();
}

void DockNavController::stop() {
    m_stopped = true;
}

void DockNavController::clearWakeSubscription() {
    // Disconnecting an empty connection does nothing, so this can run more than once.
    QObject::disconnect(m_wakeSubscription);
    m_wakeSubscription = {};
}

} // namespace quayline
