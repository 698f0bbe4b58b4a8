#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class ActiveWindowHider;
class KeyboardInputRouter;

// Keyboard navigation of the docks, registered with the key router.
class DockNavController : public QObject {
    Q_OBJECT
public:
    DockNavController(platform::Platform& platform, KeyboardInputRouter& keyboardInputRouter);
    ~DockNavController() override;

    ActiveWindowHider& activeWindowHider() const { return *m_activeWindowHider; }

    // Cancels the registration with the router, once.
    void stop();
    bool isStopped() const { return m_stopped; }

    // The subscription that reinstalls the keyboard monitor after the system wakes.
    bool hasWakeSubscription() const { return bool(m_wakeSubscription); }
    void clearWakeSubscription();

private:
    platform::Platform& m_platform;
    KeyboardInputRouter& m_keyboardInputRouter;
    std::unique_ptr<ActiveWindowHider> m_activeWindowHider;
    QMetaObject::Connection m_wakeSubscription;
    bool m_stopped = false;
};

} // namespace quayline
