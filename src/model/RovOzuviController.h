#pragma once

#include "model/DockProfile.h"
#include "model/RovOzuviSettings.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockProfileManager;
class SettingsChanges;
class TrackedWindowsProtocol;

// RovOzuvi: shows the profile linked to the frontmost app on every display and, with the return on,
// switches back once an unlinked app is in front, after the return delay and, when asked, once no
// window of the linked apps is left. It follows the workspace's frontmost app and its five settings
// itself. Made and owned by the profile manager; main thread only.
class RovOzuviController : public QObject {
    Q_OBJECT
public:
    // A pending return: its id tells a live continuation from one that was cancelled.
    struct ReturnTask {
        std::uint64_t id = 0;
        std::optional<platform::Scheduler::Token> timer; // while it sleeps
    };
    // From the first automatic switch until the return or until it no longer applies.
    struct Session {
        QString appliedProfileId;
        std::optional<QString> previousProfileId;
        std::map<QString, QString> previousMapping;
        std::optional<ReturnTask> returnTask;
        QMetaObject::Connection windowEventCancellable;
    };

    RovOzuviController(DockProfileManager& profileManager, platform::Platform& platform,
                       std::shared_ptr<TrackedWindowsProtocol> trackedWindows, QObject* parent = nullptr);
    ~RovOzuviController() override;

    const RovOzuviSettings& settings() const { return m_settings; }
    // What the settings driver assigns after a change of one of rovOzuviObservedKeys().
    void setSettings(const RovOzuviSettings& settings) { m_settings = settings; }
    const std::optional<Session>& session() const { return m_session; }
    const std::optional<QString>& frontmostBundleId() const { return m_frontmostBundleId; }

    void handleFrontmostAppChange(const std::optional<platform::RunningApp>& application);
    void endSession();

    void handleUnlinkedApp();
    void handleWindowEvent(std::uint32_t disappearedWindowId);
    void performReturn(const QString& expectedAppliedId);
    void runReturnTask(const QString& appliedProfileId, double delay);

    // The first enabled profile, in stored order, that links the app.
    std::optional<DockProfile> linkedProfile(const QString& bundleId) const;
    bool isShownEverywhere(const QString& profileId) const;
    // Asynchronous; `done` runs on the main thread, possibly before this returns.
    void linkedAppsHaveWindows(const QString& profileId, std::function<void(bool)> done) const;
    static std::optional<QString> resolveReturnProfileId(const std::optional<QString>& returnProfileId,
                                                         const std::optional<QString>& previousProfileId,
                                                         const std::vector<DockProfile>& profiles);
    // The return target rule: the return profile, else the previous one, else the first, among the
    // enabled profiles only.
    static std::optional<QString> chooseReturnProfileId(const std::optional<QString>& returnProfileId,
                                                        const std::optional<QString>& previousProfileId,
                                                        const std::vector<DockProfile>& profiles);
    QMetaObject::Connection subscribeToWindowEvents();

private:
    std::size_t enabledProfileCount() const;
    std::map<QString, QString> storedDisplayMapping() const;
    // True when the session's pending return is still the task `taskId`.
    bool isCurrentTask(std::uint64_t taskId) const;
    void clearReturnTask();
    void settingsChanged();

    DockProfileManager& m_profileManager;
    platform::Platform& m_platform;
    std::shared_ptr<TrackedWindowsProtocol> m_trackedWindows;
    RovOzuviSettings m_settings;
    std::optional<Session> m_session;
    std::optional<QString> m_frontmostBundleId;
    std::uint64_t m_nextTaskId = 1;
    std::unique_ptr<SettingsChanges> m_settingsChanges;
};

} // namespace quayline
