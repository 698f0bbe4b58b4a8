/*
 * Keeps the lifecycle state in plain members and turns scripted events into quitRequested and
 * reopenRequested. The first claim takes the instance name from notClaimed to owned or
 * busUnavailable, and only an owned name can become lost. Termination signals lead to
 * quitRequested only after handleTerminationSignals.
 */
#include "platform/sim/SimAppLifecycle.h"

#include <QGuiApplication>

#include <algorithm>

namespace platform::sim {

void SimAppLifecycle::becomeAccessory() {
    m_activationPolicy = ActivationPolicy::accessory;
    // Qt quits by default when the last window closes, which would end an app that runs on without
    // one.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void SimAppLifecycle::markAccessoryWindow(QWindow* window) {
    if (!window || isMarkedAccessory(window)) return;
    m_accessoryWindows.append(window);
}

// A destroyed window's QPointer turns null, so a new window at the same address is not taken for
// marked; the null check keeps nullptr from matching such entries.
bool SimAppLifecycle::isMarkedAccessory(const QWindow* window) const {
    return window && std::any_of(m_accessoryWindows.begin(), m_accessoryWindows.end(),
                                 [window](const QPointer<QWindow>& marked) { return marked == window; });
}

void SimAppLifecycle::handleTerminationSignals() {
    if (m_terminationSignals) return;
    m_terminationSignals = std::make_unique<TerminationSignals>();
    connect(m_terminationSignals.get(), &TerminationSignals::raised, this, &SimAppLifecycle::quitRequested);
}

InstanceNameStatus SimAppLifecycle::claimSingleInstanceName() {
    if (m_status == InstanceNameStatus::notClaimed) {
        m_status = m_busAvailable ? InstanceNameStatus::owned : InstanceNameStatus::busUnavailable;
        // With two older copies the count becomes 2; without a bus it stays 0.
        if (m_status == InstanceNameStatus::owned) m_replacedInstanceCount = m_olderInstanceCount;
    }
    return m_status;
}

QString SimAppLifecycle::busUnavailableNote() const {
    return m_status == InstanceNameStatus::busUnavailable ? QStringLiteral("D-Bus off: no session bus") : QString();
}

void SimAppLifecycle::requestQuit() {
    Q_EMIT quitRequested();
}

void SimAppLifecycle::requestReopen(const QString& senderExecutable, pid_t senderPid) {
    Q_EMIT reopenRequested(ReopenRequest{senderPid, senderExecutable});
}

void SimAppLifecycle::deliverTerminationSignal() {
    if (m_terminationSignals) Q_EMIT quitRequested();
}

void SimAppLifecycle::loseInstanceName() {
    if (m_status != InstanceNameStatus::owned) return;
    // Set before the signal, so a receiver already reads lost.
    m_status = InstanceNameStatus::lost;
    Q_EMIT quitRequested();
}

} // namespace platform::sim
