#pragma once

#include "platform/AppLifecycle.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace platform::sim {

// The lifecycle without D-Bus or signals: tests script the requests and read back what was done.
class SimAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    SimAppLifecycle() = default;

    void becomeAccessory() override;
    ActivationPolicy activationPolicy() const override { return m_activationPolicy; }
    void markAccessoryWindow(QWindow* window) override;
    void handleTerminationSignals() override { m_handlesTerminationSignals = true; }
    InstanceNameStatus claimSingleInstanceName() override;
    InstanceNameStatus instanceNameStatus() const override { return m_status; }
    QString busUnavailableNote() const override;

    // Scripting.
    // Whether claiming will find a bus (true by default); set before the app claims.
    void setBusAvailable(bool available) { m_busAvailable = available; }
    // Quit() over the bus (the app's "quit" event).
    void requestQuit();
    // Activate() over the bus from a process with this executable path (empty: sender unknown).
    void requestReopen(const QString& senderExecutable, pid_t senderPid = 0);
    // A SIGTERM or SIGINT: quitRequested once handleTerminationSignals() was called, else nothing.
    void deliverTerminationSignal();
    // A newer copy takes the name: quitRequested when this copy owned it.
    void loseInstanceName();

    bool handlesTerminationSignals() const { return m_handlesTerminationSignals; }
    bool isMarkedAccessory(const QWindow* window) const;

private:
    ActivationPolicy m_activationPolicy = ActivationPolicy::regular;
    InstanceNameStatus m_status = InstanceNameStatus::notClaimed;
    bool m_busAvailable = true;
    bool m_handlesTerminationSignals = false;
    QList<QPointer<QWindow>> m_accessoryWindows;
};

} // namespace platform::sim
