#include "paneforge/ProcessWatcher.h"

#include "paneforge/InPlaceReexecApplication.h"
#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QPointer>

namespace paneforge {

namespace {
using namespace std::chrono_literals;
using platform::ActivationPolicy;
using platform::RunningApp;

constexpr auto launchTimeout = 30s;
constexpr auto policyTimeout = 120s;
constexpr auto retirementDelay = 1500ms;
constexpr auto retirementLimit = 10s;
constexpr qsizetype deliveredLimit = 8;

// Runs `work` on the main thread later, from any thread.
void onMain(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
} // namespace

ProcessWatcher::ProcessWatcher(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_activationQueue(QStringLiteral("com.paneforge.activation-policy"), platform.scheduler()) {
    if (auto front = platform.workspace().frontmostApplication()) {
        if (front->pid == -1) {
            if (const auto pid = RunningApplicationResolver::livePID(platform, *front))
                front = InPlaceReexecApplication(*front, *pid).application();
        }
        m_frontmostApplication = front;
    }
    start();
}

ProcessWatcher::~ProcessWatcher() {
    stop();
}

QList<RunningApp> ProcessWatcher::runningRegularApplications(const platform::Platform& platform) {
    QList<RunningApp> regular;
    for (const RunningApp& app : platform.workspace().runningApplications())
        if (app.activationPolicy == ActivationPolicy::regular) regular.append(app);
    return RunningApplicationResolver::resolvingReexecuted(platform, regular);
}

void ProcessWatcher::start() {
    if (!m_observations.isEmpty()) return;
    for (const RunningApp& app : runningRegularApplications(m_platform))
        m_knownPIDs.insert(app.pid);
    platform::Workspace& workspace = m_platform.workspace();
    m_observations.append(connect(&workspace, &platform::Workspace::applicationActivated, this,
                                  [this](const RunningApp& app) { handleActivation(app, Activation::activated); }));
    m_observations.append(connect(&workspace, &platform::Workspace::applicationDeactivated, this,
                                  [this](const RunningApp& app) { handleActivation(app, Activation::deactivated); }));
    m_observations.append(connect(&workspace, &platform::Workspace::activeSpaceChanged, this,
                                  [this] { Q_EMIT events(ProcessEvent::spaceChange()); }));
    m_runningAppsObservation = connect(&workspace, &platform::Workspace::runningApplicationsChanged, this,
                                       &ProcessWatcher::reconcile, Qt::QueuedConnection);
}

void ProcessWatcher::stop() {
    for (const auto& token : std::as_const(m_observations))
        disconnect(token);
    m_observations.clear();
    disconnect(m_runningAppsObservation);
    m_runningAppsObservation = {};
    for (const auto& observation : std::as_const(m_pendingPolicyObservations))
        disconnect(observation.token);
    for (const auto& observation : std::as_const(m_pendingFinishObservations))
        disconnect(observation.token);
    m_pendingPolicyObservations.clear();
    m_pendingFinishObservations.clear();
    if (m_retirementDrain) m_platform.scheduler().cancel(*m_retirementDrain);
    m_retirementDrain.reset();
    drainRetired();
    m_pidsByIdentity.clear();
}

std::optional<pid_t> ProcessWatcher::deliveredPID(const RunningApp& app) const {
    const auto it = m_deliveredPIDs.constFind(app.instanceId);
    if (it == m_deliveredPIDs.cend()) return std::nullopt;
    return it->pid;
}

// ---- activation

void ProcessWatcher::handleActivation(const RunningApp& app, Activation kind) {
    QPointer<ProcessWatcher> self(this);
    platform::Platform* platform = &m_platform;
    m_activationQueue.async([self, platform, app, kind] {
        // The policy as the application's object reads it now.
        ActivationPolicy policy = app.activationPolicy;
        if (app.pid > 0)
            if (const auto current = platform->workspace().runningApplication(app.pid);
                current && current->instanceId == app.instanceId)
                policy = current->activationPolicy;
        if (policy != ActivationPolicy::regular) return;
        RunningApp delivered = app;
        if (app.pid == -1)
            if (const auto pid = RunningApplicationResolver::livePID(*platform, app))
                delivered = InPlaceReexecApplication(app, *pid).application();
        onMain([self, delivered, kind] {
            if (!self) return;
            self->recordDelivery(delivered, delivered.pid);
            if (kind == Activation::activated) {
                self->m_frontmostApplication = delivered;
                Q_EMIT self->events(ProcessEvent::withApplication(ProcessEvent::Kind::applicationActivated, delivered));
            } else {
                Q_EMIT self->events(
                    ProcessEvent::withApplication(ProcessEvent::Kind::applicationDeactivated, delivered));
            }
        });
    });
}

void ProcessWatcher::recordDelivery(const RunningApp& app, pid_t pid) {
    if (!m_deliveredPIDs.contains(app.instanceId)) m_deliveredOrder.append(app.instanceId);
    m_deliveredPIDs.insert(app.instanceId, {app, pid});
    while (m_deliveredOrder.size() > deliveredLimit)
        m_deliveredPIDs.remove(m_deliveredOrder.takeFirst());
}

// ---- reconciliation

void ProcessWatcher::reconcile() {
    const QList<RunningApp> apps = m_platform.workspace().runningApplications();
    QSet<pid_t> currentPIDs;
    QSet<quint64> currentIdentities;
    currentPIDs.reserve(apps.size());
    currentIdentities.reserve(apps.size());
    for (const RunningApp& app : apps) {
        currentIdentities.insert(app.instanceId);
        if (const auto known = m_pidsByIdentity.constFind(app.instanceId); known != m_pidsByIdentity.cend()) {
            currentPIDs.insert(known->pid);
            continue;
        }
        RunningApp resolved = app;
        if (app.pid == -1)
            if (const auto pid = RunningApplicationResolver::livePID(m_platform, app))
                resolved = InPlaceReexecApplication(app, *pid).application();
        m_pidsByIdentity.insert(app.instanceId, {app, resolved.pid});
        currentPIDs.insert(resolved.pid);
        if (m_knownPIDs.contains(resolved.pid)) continue;
        if (app.activationPolicy == ActivationPolicy::regular)
            watchFinishLaunching(resolved);
        else if (!m_pendingPolicyObservations.contains(resolved.pid))
            watchActivationPolicy(resolved, resolved.pid);
    }

    QSet<pid_t> terminated = m_knownPIDs - currentPIDs;
    for (auto it = m_pidsByIdentity.begin(); it != m_pidsByIdentity.end();) {
        if (currentIdentities.contains(it.key())) {
            ++it;
            continue;
        }
        const pid_t pid = it->pid;
        const QString bundleID = it->app.bundleIdentifier;
        it = m_pidsByIdentity.erase(it);
        if (!currentPIDs.contains(pid) && !m_knownPIDs.contains(pid) && m_isTrackedPID && m_isTrackedPID(pid)) {
            Logger::info(QStringLiteral("Exit of app never seen launching"),
                         QStringLiteral("pid=%1, bundleID=%2")
                             .arg(pid)
                             .arg(bundleID.isEmpty() ? QStringLiteral("-") : bundleID));
            terminated.insert(pid);
        }
    }
    for (pid_t pid : std::as_const(terminated)) {
        m_knownPIDs.remove(pid);
        Q_EMIT events(ProcessEvent::terminated(pid));
    }

    QList<PolicyObservation> gone;
    for (auto* pending : {&m_pendingPolicyObservations, &m_pendingFinishObservations}) {
        for (auto it = pending->begin(); it != pending->end();) {
            if (currentPIDs.contains(it.key())) {
                ++it;
                continue;
            }
            gone.append(it.value());
            it = pending->erase(it);
        }
    }
    retire(std::move(gone));
}

std::optional<RunningApp> ProcessWatcher::currentState(const RunningApp& app) const {
    for (const RunningApp& listed : m_platform.workspace().runningApplications())
        if (listed.instanceId == app.instanceId) return listed;
    return std::nullopt;
}

QMetaObject::Connection ProcessWatcher::observe(const RunningApp& app,
                                                std::function<void(const RunningApp& current)> handler) {
    const quint64 identity = app.instanceId;
    const pid_t pid = app.pid;
    QPointer<ProcessWatcher> self(this);
    return connect(&m_platform.workspace(), &platform::Workspace::applicationChanged, this,
                   [self, identity, pid, handler](const RunningApp& changed) {
                       if (changed.instanceId != identity) return;
                       RunningApp current = changed;
                       if (current.pid == -1) current.pid = pid; // the wrapper answers the live pid
                       onMain([self, handler, current] {
                           if (self) handler(current);
                       });
                   });
}

void ProcessWatcher::watchFinishLaunching(const RunningApp& app) {
    const pid_t pid = app.pid;
    std::optional<PolicyObservation> policyWatch;
    if (auto it = m_pendingPolicyObservations.find(pid); it != m_pendingPolicyObservations.end()) {
        policyWatch = it.value();
        m_pendingPolicyObservations.erase(it);
    }
    auto finish = [&] {
        if (policyWatch) retire({*policyWatch});
    };
    if (m_knownPIDs.contains(pid)) return finish();
    m_knownPIDs.insert(pid);
    if (app.isFinishedLaunching) {
        Q_EMIT events(ProcessEvent::withApplication(ProcessEvent::Kind::applicationLaunched, app));
        return finish();
    }
    Q_EMIT events(ProcessEvent::withApplication(ProcessEvent::Kind::applicationWillLaunch, app));
    const auto token = observe(app, [this, pid](const RunningApp& current) {
        if (!current.isFinishedLaunching || current.isTerminated) return;
        const auto it = m_pendingFinishObservations.find(pid);
        if (it == m_pendingFinishObservations.end()) return;
        PolicyObservation observation = it.value();
        m_pendingFinishObservations.erase(it);
        retire({observation});
        Q_EMIT events(ProcessEvent::withApplication(ProcessEvent::Kind::applicationLaunched, current));
    });
    m_pendingFinishObservations.insert(pid, {app, token});

    QPointer<ProcessWatcher> self(this);
    m_platform.scheduler().scheduleAfter(launchTimeout, [self, pid] {
        if (!self) return;
        const auto it = self->m_pendingFinishObservations.find(pid);
        if (it == self->m_pendingFinishObservations.end()) return;
        PolicyObservation observation = it.value();
        self->m_pendingFinishObservations.erase(it);
        self->retire({observation});
        const auto current = self->currentState(observation.app);
        if (!current || current->isTerminated) return;
        RunningApp launched = *current;
        if (launched.pid == -1) launched.pid = pid;
        Q_EMIT self->events(ProcessEvent::withApplication(ProcessEvent::Kind::applicationLaunched, launched));
    });
    finish();
}

void ProcessWatcher::watchActivationPolicy(const RunningApp& app, pid_t pid) {
    const auto token = observe(app, [this](const RunningApp& current) {
        if (current.activationPolicy == ActivationPolicy::regular && !current.isTerminated)
            watchFinishLaunching(current);
    });
    if (const auto previous = m_pendingPolicyObservations.constFind(pid);
        previous != m_pendingPolicyObservations.cend())
        retire({previous.value()});
    m_pendingPolicyObservations.insert(pid, {app, token});

    QPointer<ProcessWatcher> self(this);
    m_platform.scheduler().scheduleAfter(policyTimeout, [self, pid] {
        if (!self) return;
        const auto it = self->m_pendingPolicyObservations.find(pid);
        if (it == self->m_pendingPolicyObservations.end()) return;
        PolicyObservation observation = it.value();
        self->m_pendingPolicyObservations.erase(it);
        self->retire({observation});
    });
}

// ---- retiring observations

void ProcessWatcher::retire(QList<PolicyObservation> observations) {
    m_retiredObservations.append(std::move(observations));
    if (m_retiredObservations.isEmpty()) return;
    const auto now = m_platform.clock().monotonicNow();
    if (!m_retirementDeadline) m_retirementDeadline = now + std::chrono::nanoseconds(retirementLimit);
    if (m_retirementDrain) m_platform.scheduler().cancel(*m_retirementDrain);
    const auto due = std::min(now + std::chrono::nanoseconds(retirementDelay), *m_retirementDeadline);
    QPointer<ProcessWatcher> self(this);
    m_retirementDrain = m_platform.scheduler().scheduleAfter(due - now, [self] {
        if (self) self->drainRetired();
    });
}

void ProcessWatcher::drainRetired() {
    const QList<PolicyObservation> taken = std::exchange(m_retiredObservations, {});
    m_retirementDrain.reset();
    m_retirementDeadline.reset();
    for (const PolicyObservation& observation : taken)
        disconnect(observation.token);
}

} // namespace paneforge
