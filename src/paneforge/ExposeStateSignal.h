#pragma once

#include "paneforge/ExposeEvent.h"
#include "paneforge/SkyLightConnectionNotifier.h"

#include <QObject>

#include <memory>

namespace platform {
class Platform;
}

namespace paneforge {

// Mission Control transitions and state changes as events on the main thread. Transitions reported while
// the package is creating a private space, or within 0.25 s after, are its own doing and are dropped.
// On x11 the notifications are refused, so the signal never starts and never sends anything.
class ExposeStateSignal : public QObject {
    Q_OBJECT
public:
    explicit ExposeStateSignal(platform::Platform& platform, QObject* parent = nullptr);
    ~ExposeStateSignal() override;

    // Registers for the Mission Control notifications; nothing when started. When the server refuses them
    // the signal stays stopped and a later start tries again.
    void start();
    void stop();
    bool isStarted() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void events(paneforge::ExposeEvent event);

private:
    void handleEvent(SkyLightEvent event);

    platform::Platform& m_platform;
    std::unique_ptr<SkyLightConnectionNotifier> m_notifier;
};

} // namespace paneforge
