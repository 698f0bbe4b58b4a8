#pragma once

#include "paneforge/ProcessEvent.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// Turns the workspace's running applications into one ordered, de-duplicated stream of events about
// regular applications: will launch, launched, terminated, activated, deactivated, and space changes.
// Main thread; it observes from construction until stop() or destruction.
class ProcessWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProcessWatcher(platform::Platform& platform, QObject* parent = nullptr);
    ~ProcessWatcher() override;

    // The workspace's regular applications in list order, stale objects resolved to their live pid.
    static QList<platform::RunningApp> runningRegularApplications(const platform::Platform& platform);

    void start();
    void stop();

    // The last regular application reported activated (or the workspace's frontmost one at start).
    const std::optional<platform::RunningApp>& frontmostApplication() const { return m_frontmostApplication; }
    // Whether the window repository holds an entry for the pid; none means no pid is tracked.
    const std::function<bool(pid_t)>& isTrackedPID() const { return m_isTrackedPID; }
    void setIsTrackedPID(std::function<bool(pid_t)> predicate) { m_isTrackedPID = std::move(predicate); }
    // The pid delivered with the latest activation or deactivation of this application object.
    std::optional<pid_t> deliveredPID(const platform::RunningApp& app) const;

Q_SIGNALS:
    // Always on the main thread.
    void events(const paneforge::ProcessEvent& event);

private:
    struct PolicyObservation {
        platform::RunningApp app;
        QMetaObject::Connection token;
    };
    struct Resolved {
        platform::RunningApp app;
        pid_t pid = 0;
    };
    enum class Activation { activated, deactivated };

    void handleActivation(const platform::RunningApp& app, Activation kind);
    void recordDelivery(const platform::RunningApp& app, pid_t pid);
    void reconcile();
    void watchFinishLaunching(const platform::RunningApp& app);
    void watchActivationPolicy(const platform::RunningApp& app, pid_t pid);
    // Connects `handler` (run later on the main thread) to changes of the app's object.
    QMetaObject::Connection observe(const platform::RunningApp& app,
                                    std::function<void(const platform::RunningApp& current)> handler);
    std::optional<platform::RunningApp> currentState(const platform::RunningApp& app) const;
    void retire(QList<PolicyObservation> observations);
    void drainRetired();

    platform::Platform& m_platform;
    QList<QMetaObject::Connection> m_observations;
    QSet<pid_t> m_knownPIDs;
    QMetaObject::Connection m_runningAppsObservation;
    QHash<pid_t, PolicyObservation> m_pendingPolicyObservations;
    QHash<pid_t, PolicyObservation> m_pendingFinishObservations;
    QHash<quint64, Resolved> m_pidsByIdentity; // by instanceId, the object's identity
    QList<PolicyObservation> m_retiredObservations;
    std::optional<platform::Scheduler::Token> m_retirementDrain;
    std::optional<std::chrono::nanoseconds> m_retirementDeadline;
    platform::SerialQueue m_activationQueue;
    QHash<quint64, Resolved> m_deliveredPIDs;
    QList<quint64> m_deliveredOrder;
    std::optional<platform::RunningApp> m_frontmostApplication;
    std::function<bool(pid_t)> m_isTrackedPID;
};

} // namespace paneforge
