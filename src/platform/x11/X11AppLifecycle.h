#pragma once

#include "platform/AppLifecycle.h"

#include <QDBusConnection>
#include <QString>

#include <chrono>
#include <memory>

namespace platform {
class TerminationSignals;
}

namespace platform::x11 {

class ApplicationBusObject;
class X11DisplayLoss;

// The lifecycle on the session bus: the single-instance name with Activate() and Quit(), SIGTERM/SIGINT
// through a socket pair, and the end of the process once the display is gone (X11DisplayLoss).
class X11AppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    static constexpr const char* objectPath = "/com/vovudidazov/quayline";
    static constexpr const char* interfaceName = "com.vovudidazov.quayline.Application";

    // `bus` may be disconnected (no session bus); `busName` is the bundle identifier.
    X11AppLifecycle(QDBusConnection bus, QString busName);
    ~X11AppLifecycle() override;

    void becomeAccessory() override;
    ActivationPolicy activationPolicy() const override { return m_activationPolicy; }
    void markAccessoryWindow(QWindow* window) override;
    void handleTerminationSignals() override;
    InstanceNameStatus claimSingleInstanceName() override;
    bool reopenRunningCopy(std::chrono::milliseconds timeout) override;
    InstanceNameStatus instanceNameStatus() const override { return m_status; }
    int replacedInstanceCount() const override { return m_replacedInstanceCount; }
    QString busUnavailableNote() const override { return m_busUnavailableNote; }
    void setDisplayLossHandler(std::function<void()> saveState) override;

private Q_SLOTS:
    void onNameLost(const QString& name);
    void onBusDisconnected();

private:
    friend class ApplicationBusObject;
    void onActivateCalled(const QString& caller);
    void onQuitCalled();
    // True once the bus has no connection of that unique name; false after `timeout`.
    bool waitUntilConnectionCloses(const QString& uniqueName, std::chrono::milliseconds timeout);

    QDBusConnection m_bus;
    QString m_busName;
    ActivationPolicy m_activationPolicy = ActivationPolicy::regular;
    InstanceNameStatus m_status = InstanceNameStatus::notClaimed;
    int m_replacedInstanceCount = 0;
    QString m_busUnavailableNote;
    std::unique_ptr<ApplicationBusObject> m_busObject;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    std::unique_ptr<X11DisplayLoss> m_displayLoss;
};

} // namespace platform::x11
