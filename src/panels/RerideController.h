#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

class KeyboardInputRouter;
class QuaylineService;

// Window previews that follow the system's application switcher. Built by the service container,
// started when the application is initialized and stopped at quit.
class RerideController : public QObject {
    Q_OBJECT
public:
    RerideController(platform::Platform& platform, QuaylineService& quaylineService,
                     KeyboardInputRouter& keyboardInputRouter);
    ~RerideController() override;

    // Logs "[Reride] start", applies `enableReride` and subscribes to the switcher's events, once.
    void start();
    // Cancels the key handler and the subscription and hides the previews.
    void stop();
    bool isSubscribed() const { return m_subscribed; }

private:
    platform::Platform& m_platform;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    bool m_subscribed = false;
};

} // namespace quayline
