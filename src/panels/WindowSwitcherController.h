#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

class KeyboardInputRouter;
class QuaylineService;

// The keyboard window switcher. Built by the service container, started when the application is
// initialized and stopped at quit.
class WindowSwitcherController : public QObject {
    Q_OBJECT
public:
    WindowSwitcherController(platform::Platform& platform, QuaylineService& quaylineService,
                             KeyboardInputRouter& keyboardInputRouter);
    ~WindowSwitcherController() override;

    // Registers the switcher's shortcuts and key handler, once.
    void start();
    // Cancels the key-handler registration, ends a running session and closes the switcher's panel.
    void stop();
    bool isRegistered() const { return m_registered; }

private:
    platform::Platform& m_platform;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    bool m_registered = false;
};

} // namespace quayline
