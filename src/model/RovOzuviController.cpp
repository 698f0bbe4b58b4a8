/*
 * Puts the profile linked to the app in front on all displays and, with the return enabled, later
 * goes back. The first automatic switch opens a session that remembers the earlier profile and
 * display mapping. An unlinked app in front, or a window that disappears while one is there,
 * starts a return task in that session. The task looks for windows of the linked apps, waits out
 * any delay, looks again and calls performReturn, which tests its conditions afresh. Ending the
 * session cancels the timer and drops the window subscription.
 */
#include "model/RovOzuviController.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "model/DockProfileManager.h"
#include "model/TrackedWindowsProtocol.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>
#include <QSet>

#include <chrono>
#include <cmath>

namespace quayline {

RovOzuviController::RovOzuviController(DockProfileManager& profileManager, platform::Platform& platform,
                                       std::shared_ptr<TrackedWindowsProtocol> trackedWindows, QObject* parent)
    : QObject(parent)
    , m_profileManager(profileManager)
    , m_platform(platform)
    , m_trackedWindows(std::move(trackedWindows))
    , m_settings(RovOzuviSettings::load())
    , m_settingsChanges(SettingsStore::changes(rovOzuviObservedKeys(), false)) {
    // Changes only, never the app in front at start.
    connect(&platform.workspace(), &platform::Workspace::frontmostApplicationChanged, this,
            [this](const platform::RunningApp& app) {
                // While the feature is off, app changes are ignored entirely, so
                // m_frontmostBundleId is not updated either.
                if (m_settings.isEnabled) handleFrontmostAppChange(app);
            });
    connect(m_settingsChanges.get(), &SettingsChanges::changed, this, &RovOzuviController::settingsChanged);
}

RovOzuviController::~RovOzuviController() {
    endSession();
}

void RovOzuviController::settingsChanged() {
    setSettings(RovOzuviSettings::load());
    // Turning either switch off drops the session and a pending return but leaves the shown
    // profile alone. A new delay does not alter a timer already running, whereas the return
    // profile is read only when the return happens.
    if (!(m_settings.isEnabled && m_settings.returnEnabled)) endSession();
}

std::size_t RovOzuviController::enabledProfileCount() const {
    return m_profileManager.enabledProfiles().size();
}

std::map<QString, QString> RovOzuviController::storedDisplayMapping() const {
    return SettingsStore::read(SettingsKeys::displayProfileMapping());
}

// Frontmost app

void RovOzuviController::handleFrontmostAppChange(const std::optional<platform::RunningApp>& application) {
    if (!application || application->bundleIdentifier.isEmpty()) {
        m_frontmostBundleId.reset();
        return;
    }
    const QString bundleId = application->bundleIdentifier;
    m_frontmostBundleId = bundleId;

    const std::optional<DockProfile> linked = linkedProfile(bundleId);
    if (!linked) {
        handleUnlinkedApp();
        return;
    }
    // Has to come before the early exit below: coming back to the same linked app must also call
    // off the return. The session itself stays, and with it the remembered profile.
    if (m_session && m_session->returnTask) clearReturnTask();
    // Every display shows it already (a repeated report, or the user chose it).
    if (isShownEverywhere(linked->id)) return;

    // With fewer than two enabled profiles there is nothing to return to. The switch below still
    // happens, only without a session.
    if (!m_settings.returnEnabled || enabledProfileCount() < 2) {
        endSession();
    } else {
        // The user changed profiles since the last switch: what it remembered no longer applies.
        if (m_session && !isShownEverywhere(m_session->appliedProfileId)) endSession();
        // A further linked app changes just the applied profile. Going from A to an app linked to
        // B and then to one linked to C keeps A as the previous profile, so the return skips B.
        if (m_session) {
            m_session->appliedProfileId = linked->id;
        } else {
            Session session;
            session.appliedProfileId = linked->id;
            if (m_profileManager.activeProfileId() != linked->id)
                session.previousProfileId = m_profileManager.activeProfileId();
            // Read before assignProfileToAllScreens below, so that it describes the displays as
            // they were before the switch.
            session.previousMapping = storedDisplayMapping();
            m_session = std::move(session);
            m_session->windowEventCancellable = subscribeToWindowEvents();
        }
    }

    m_profileManager.assignProfileToAllScreens(linked->id);
    DebugLogger::log(QStringLiteral("[RovOzuvi] auto-switch"),
                     QStringLiteral("→ %1 (linked to %2)").arg(linked->name, bundleId));
}

void RovOzuviController::handleUnlinkedApp() {
    if (!m_settings.returnEnabled || enabledProfileCount() < 2) {
        endSession();
        return;
    }
    // A second unlinked app does not restart a pending return, so the delay counts from the first
    // one.
    if (!m_session || m_session->returnTask) return;
    if (!isShownEverywhere(m_session->appliedProfileId)) {
        endSession();
        return;
    }
    // A delay of -2 or NaN becomes 0, which means no timer. NaN must not get through, as its
    // conversion to whole nanoseconds in runReturnTask is undefined.
    const double delay = std::isnan(m_settings.returnDelay) || m_settings.returnDelay < 0 ? 0 : m_settings.returnDelay;
    runReturnTask(m_session->appliedProfileId, delay);
}

// The return

bool RovOzuviController::isCurrentTask(std::uint64_t taskId) const {
    // Ids are not reused, so a late reply for cancelled task 1 is turned away even when task 2 is
    // already pending.
    return m_session && m_session->returnTask && m_session->returnTask->id == taskId;
}

void RovOzuviController::clearReturnTask() {
    if (!m_session || !m_session->returnTask) return;
    if (m_session->returnTask->timer) m_platform.scheduler().cancel(*m_session->returnTask->timer);
    m_session->returnTask.reset();
}

void RovOzuviController::runReturnTask(const QString& appliedProfileId, double delay) {
    if (!m_session) return;
    const std::uint64_t taskId = m_nextTaskId++;
    // Stored before the first window query, because the reply may arrive before that call returns
    // and isCurrentTask would then reject it.
    m_session->returnTask = ReturnTask{taskId, std::nullopt};

    // Each continuation holds the controller weakly and ends quietly once its task was cancelled.
    QPointer<RovOzuviController> self(this);
    // The profile id is captured by value: the argument can refer to the string inside the
    // session, which may be gone when the timer fires.
    const auto afterSleep = [self, taskId, appliedProfileId] {
        if (!self || !self->isCurrentTask(taskId)) return;
        // The timer has fired, so its token is dropped and clearReturnTask has nothing left to
        // cancel. The task stays current while the second window query runs, since a linked app
        // may have opened a window during the wait.
        self->m_session->returnTask->timer.reset();
        self->linkedAppsHaveWindows(appliedProfileId, [self, taskId, appliedProfileId](bool haveWindows) {
            if (!self || !self->isCurrentTask(taskId)) return;
            if (haveWindows) {
                self->m_session->returnTask.reset();
                return;
            }
            self->performReturn(appliedProfileId);
        });
    };
    linkedAppsHaveWindows(appliedProfileId, [self, taskId, appliedProfileId, delay, afterSleep](bool haveWindows) {
        if (!self || !self->isCurrentTask(taskId)) return;
        if (haveWindows) {
            // Put off until the next unlinked app or window event.
            self->m_session->returnTask.reset();
            return;
        }
        if (delay <= 0) {
            self->performReturn(appliedProfileId);
            return;
        }
        // Fractions of a second survive: a delay of 1.5 becomes 1,500,000,000 ns.
        const auto sleep = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delay));
        self->m_session->returnTask->timer = self->m_platform.scheduler().scheduleAfter(sleep, afterSleep);
    });
}

void RovOzuviController::performReturn(const QString& expectedAppliedId) {
    if (m_session) m_session->returnTask.reset();
    // Settings, profiles and the app in front may all have changed during the wait. The order
    // matters, as m_session and m_frontmostBundleId are tested before they are dereferenced.
    const bool applies = m_settings.isEnabled && m_settings.returnEnabled && enabledProfileCount() > 1 && m_session &&
                         m_session->appliedProfileId == expectedAppliedId && isShownEverywhere(expectedAppliedId) &&
                         m_frontmostBundleId && !linkedProfile(*m_frontmostBundleId);
    if (!applies) {
        endSession();
        return;
    }
    const std::optional<QString> target =
        resolveReturnProfileId(m_settings.returnProfileId, m_session->previousProfileId, m_profileManager.profiles());
    // If the target is already active, the remembered mapping is not written back either, and the
    // session simply ends.
    if (target && *target != m_profileManager.activeProfileId()) {
        SettingsStore::write(SettingsKeys::displayProfileMapping(), m_session->previousMapping);
        m_profileManager.selectProfile(*target);
        DebugLogger::log(QStringLiteral("[RovOzuvi] unlinked-app switch"), QStringLiteral("→ ") + *target);
    }
    endSession();
}

void RovOzuviController::endSession() {
    if (!m_session) return;
    clearReturnTask();
    // Destroying a Connection object does not disconnect it, so without this call each session
    // would leave another live handler behind. An empty connection, from a controller without
    // window tracking, does no harm here.
    QObject::disconnect(m_session->windowEventCancellable);
    m_session.reset();
}

// Windows

void RovOzuviController::linkedAppsHaveWindows(const QString& profileId, std::function<void(bool)> done) const {
    if (!m_settings.waitsForLinkedApps) return done(false);
    const DockProfile* profile = m_profileManager.profile(profileId);
    // Without the window package no window is known.
    if (!profile || !m_trackedWindows) return done(false);
    // Copied, because the reply may come later, when the profile pointer can no longer be relied
    // on.
    const QStringList linked = profile->linkedAppBundleIds;
    m_trackedWindows->windowOwnerBundleIds([linked, done = std::move(done)](const QStringList& owners) {
        const QSet<QString> ownerSet(owners.begin(), owners.end());
        done(std::any_of(linked.begin(), linked.end(), [&](const QString& id) { return ownerSet.contains(id); }));
    });
}

// Retries a return that was put off because linked apps still had windows. Which window
// disappeared does not matter: handleUnlinkedApp starts a task that queries the owners again.
void RovOzuviController::handleWindowEvent(std::uint32_t) {
    if (!m_settings.waitsForLinkedApps) return;
    if (m_session && m_session->returnTask) return;
    if (!m_frontmostBundleId) return;
    if (!linkedProfile(*m_frontmostBundleId)) handleUnlinkedApp();
}

QMetaObject::Connection RovOzuviController::subscribeToWindowEvents() {
    if (!m_trackedWindows) return {};
    QPointer<RovOzuviController> self(this);
    return m_trackedWindows->subscribeToWindowDisappeared(this, [self](std::uint32_t windowId) {
        if (self) self->handleWindowEvent(windowId);
    });
}

// Queries

std::optional<DockProfile> RovOzuviController::linkedProfile(const QString& bundleId) const {
    for (const DockProfile& profile : m_profileManager.profiles())
        if (profile.isEnabled && profile.linkedAppBundleIds.contains(bundleId)) return profile;
    return std::nullopt;
}

// The active profile has to match as well as the one resolved for each display. With no displays
// connected, the active profile alone decides.
bool RovOzuviController::isShownEverywhere(const QString& profileId) const {
    if (m_profileManager.activeProfileId() != profileId) return false;
    const platform::Displays& displays = m_platform.displays();
    const auto mapping = storedDisplayMapping();
    for (const platform::DisplayInfo& screen : displays.displays())
        if (m_profileManager.profileForDisplay(ScreenIdentity::stableIdentifier(displays, screen), mapping).id !=
            profileId)
            return false;
    return true;
}

std::optional<QString> RovOzuviController::resolveReturnProfileId(const std::optional<QString>& returnProfileId,
                                                                  const std::optional<QString>& previousProfileId,
                                                                  const std::vector<DockProfile>& profiles) {
    return chooseReturnProfileId(returnProfileId, previousProfileId, profiles);
}

std::optional<QString> RovOzuviController::chooseReturnProfileId(const std::optional<QString>& returnProfileId,
                                                                 const std::optional<QString>& previousProfileId,
                                                                 const std::vector<DockProfile>& profiles) {
    // An id counts only if it is set and belongs to an enabled profile. With return profile C
    // disabled and previous profile A enabled, the result is A; if A has been deleted too, it is
    // the first enabled profile in the list.
    const auto enabledWith = [&](const std::optional<QString>& id) {
        return id && std::any_of(profiles.begin(), profiles.end(),
                                 [&](const DockProfile& p) { return p.isEnabled && p.id == *id; });
    };
    if (enabledWith(returnProfileId)) return returnProfileId;
    if (enabledWith(previousProfileId)) return previousProfileId;
    for (const DockProfile& profile : profiles)
        if (profile.isEnabled) return profile.id;
    return std::nullopt;
}

} // namespace quayline
