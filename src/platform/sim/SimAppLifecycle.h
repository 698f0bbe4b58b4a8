#pragma once

#include "platform/AppLifecycle.h"
#include "platform/TerminationSignals.h"

#include <QList>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace platform::sim {

// The lifecycle without D-Bus: tests script the requests and read back what was done. Real SIGTERM and
// SIGINT ask to quit too, as on x11, so that a simulated desktop ends politely.
class SimAppLifecycle : public AppLifecycle {
    Q_OBJECT
public:
    SimAppLifecycle() = default;

    void becomeAccessory() override;
    ActivationPolicy activationPolicy() const override { return m_activationPolicy; }
    void markAccessoryWindow(QWindow* window) override;
    void handleTerminationSignals() override;
    InstanceNameStatus claimSingleInstanceName() override;
    InstanceNameStatus instanceNameStatus() const override { return m_status; }
    int replacedInstanceCount() const override { return m_replacedInstanceCount; }
    QString busUnavailableNote() const override;
    // A simulated desktop has no display connection to lose: the handler is never called.
    void setDisplayLossHandler(std::function<void()>) override {}

    // Scripting.
    // Whether claiming will find a bus (true by default); set before the app claims.
    void setBusAvailable(bool available) { m_busAvailable = available; }
    // Older copies that hold the name when the app claims it (none by default); they all end.
    void setOlderInstanceCount(int count) { m_olderInstanceCount = count; }
    // Quit() over the bus (the app's "quit" event).
    void requestQuit();
    // Activate() over the bus from a process with this executable path (empty: sender unknown).
    void requestReopen(const QString& senderExecutable, pid_t senderPid = 0);
    // A SIGTERM or SIGINT: quitRequested once handleTerminationSignals() was called, else nothing.
    void deliverTerminationSignal();
    // A newer copy takes the name: quitRequested when this copy owned it.
    void loseInstanceName();

    bool handlesTerminationSignals() const { return m_terminationSignals != nullptr; }
    bool isMarkedAccessory(const QWindow* window) const;

private:
    ActivationPolicy m_activationPolicy = ActivationPolicy::regular;
    InstanceNameStatus m_status = InstanceNameStatus::notClaimed;
    bool m_busAvailable = true;
    int m_olderInstanceCount = 0;
    int m_replacedInstanceCount = 0;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    QList<QPointer<QWindow>> m_accessoryWindows;
};

} // namespace platform::sim
