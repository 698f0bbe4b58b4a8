#pragma once

#include "platform/AppLifecycle.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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
    // A copy that reopenRunningCopy reached but that has not answered is not asked again: the claim waits for that
    // first answer, so a copy that was only slow still gets the hand-over. Against a copy that hangs, a launch waits
    // reopenRunningCopy's time, instanceHandOverTimeout for the answer, instanceHandOverTimeout for the name, and 2 s
    // after the kill.
    InstanceNameStatus claimSingleInstanceName() override;
    bool reopenRunningCopy(std::chrono::milliseconds timeout) override;
    InstanceNameStatus instanceNameStatus() const override { return m_status; }
    int replacedInstanceCount() const override { return m_replacedInstanceCount; }
    QString busUnavailableNote() const override { return m_busUnavailableNote; }
    void setDisplayLossHandler(std::function<void()> saveState) override;

    // What the bus said of a call's sender when asked after the call arrived.
    struct CallerCredentials {
        std::optional<uint> uid; // none: the bus did not say (among others, for a sender that has left since)
        std::optional<uint> pid;
    };
    // Only a caller the bus names as one of our own user is obeyed. A caller that left before the bus was asked
    // about it (a call sent without waiting for its reply) cannot be told from another user's, whatever bus this
    // is, and is not.
    static bool obeys(const CallerCredentials& caller);
    // The sender's credentials from the bus's answer to GetConnectionCredentials.
    static CallerCredentials credentialsFrom(const QDBusMessage& reply);
    // Asks the bus who sent `call` without waiting for the answer; runs `admitted` from the event loop for a caller
    // that obeys() admits, and answers any other with AccessDenied. Every object served on this connection shares it.
    void callerIsOwnUser(const QDBusMessage& call, std::function<void(const CallerCredentials&)> admitted);
    // The connection that owns the application's name (maybe disconnected).
    QDBusConnection bus() const { return m_bus; }

private Q_SLOTS:
    void onNameLost(const QString& name);
    void onBusDisconnected();

private:
    friend class ApplicationBusObject;
    enum class BusRequest { activate, quit };
    static constexpr int maxPendingCallerChecks = 32;
    static constexpr std::chrono::milliseconds callerCheckTimeout{5000};
    // Asks the bus who sent `call` without waiting for the answer, then obeys it (and answers a caller that waits)
    // or refuses it.
    void admitCall(const QDBusMessage& call, BusRequest request);
    // Asks the copy that holds the name to reopen when it is of our own user and runs this very executable file;
    // true once it answered within `timeout`. An ask still unanswered stays open, and a later ask of the same copy
    // waits for its answer.
    bool askRunningCopyToReopen(std::chrono::milliseconds timeout);
    // Bounds an unanswered ask over both waits: the launch's and the claim's.
    static constexpr std::chrono::milliseconds reopenCallLifetime{30000};
    // True once the bus has no connection of that unique name; false after `timeout`.
    bool waitUntilConnectionCloses(const QString& uniqueName, std::chrono::milliseconds timeout);

    QDBusConnection m_bus;
    QString m_busName;
    ActivationPolicy m_activationPolicy = ActivationPolicy::regular;
    InstanceNameStatus m_status = InstanceNameStatus::notClaimed;
    int m_replacedInstanceCount = 0;
    QString m_busUnavailableNote;
    bool m_handsOverToRunningCopy = false; // reopenRunningCopy was asked: a launch, not a restart
    int m_pendingCallerChecks = 0;
    std::unique_ptr<QDBusPendingCall> m_reopenCall; // Activate() sent to m_reopenTarget, not answered yet
    QString m_reopenTarget;
    std::unique_ptr<ApplicationBusObject> m_busObject;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    std::unique_ptr<X11DisplayLoss> m_displayLoss;
};

} // namespace platform::x11
