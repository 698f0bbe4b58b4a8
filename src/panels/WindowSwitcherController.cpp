#include "panels/WindowSwitcherController.h"

namespace quayline {

WindowSwitcherController::WindowSwitcherController(platform::Platform& platform, QuaylineService& quaylineService,
                                                   KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_quaylineService(quaylineService)
    , m_keyboardInputRouter(keyboardInputRouter) {}

WindowSwitcherController::~WindowSwitcherController() = default;

void WindowSwitcherController::start() {
    if (m_registered) return;
    m_registered = true;
}

void WindowSwitcherController::stop() {
    m_registered = false;
}

} // namespace quayline
