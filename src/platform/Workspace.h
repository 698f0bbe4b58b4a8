#pragma once

#include "platform/RunningApp.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// What to launch: an application by bundle identifier (desktop-file id), else by bundle path (the
// desktop entry file), with documents or addresses to open in it.
struct LaunchRequest {
    QString bundleIdentifier{};
    QString bundlePath{}; // used when bundleIdentifier is empty
    QStringList urls{};   // file paths or URLs handed to the application
    bool activates = true;

    bool operator==(const LaunchRequest&) const = default;
};

// How a launch ended: the pid of the application that was started or already ran (0 when unknown),
// or why nothing was launched.
struct LaunchResult {
    pid_t pid = 0;
    QString errorMessage{}; // empty on success

    bool succeeded() const { return errorMessage.isEmpty(); }
    bool operator==(const LaunchResult&) const = default;
};

// Running applications and the frontmost one. Queries may be made from any thread; operations and
// signals belong to the main thread.
class Workspace : public QObject {
    Q_OBJECT
public:
    using LaunchCallback = std::function<void(const LaunchResult& result)>;

    ~Workspace() override = default;

    // In launch order.
    virtual QList<RunningApp> runningApplications() const = 0;
    // The application object of the process; none when the pid is no listed application's.
    virtual std::optional<RunningApp> runningApplication(pid_t pid) const = 0;
    virtual std::optional<RunningApp> frontmostApplication() const = 0;

    // Starts the application (or brings the running one forward when the request activates) and
    // calls `done` once on the main thread.
    virtual void launchApplication(const LaunchRequest& request, LaunchCallback done) = 0;
    // Each answers whether the request was made: false for a pid that is no listed application's.
    virtual bool activate(pid_t pid) = 0;
    virtual bool hide(pid_t pid) = 0;
    virtual bool unhide(pid_t pid) = 0;
    // Asks the application to quit; it may refuse or take its time.
    virtual bool terminate(pid_t pid) = 0;
    // Ends the process at once.
    virtual bool forceTerminate(pid_t pid) = 0;
    // A click on the icon of a running application that has no windows: asks it to open one where it
    // can be asked, and brings it forward. False for a pid that is no listed application's.
    virtual bool reopen(pid_t pid) = 0;
    // Starts the named action of the application's desktop entry ("new-window", …); false when the
    // entry has no such action or it could not be started.
    virtual bool launchDesktopAction(const RunningApp& app, const QString& action) = 0;

Q_SIGNALS:
    // An application joined the list (it may not have finished launching yet).
    void applicationLaunched(const platform::RunningApp& app);
    // An application left the list; the value is marked terminated.
    void applicationTerminated(const platform::RunningApp& app);
    // The list changed in any way: an application joined or left, or a listed one's activation
    // policy, hidden or finished-launching state changed. Sent after the per-app signals.
    void runningApplicationsChanged();
    // A listed application's activation policy, hidden or finished-launching state changed.
    void applicationChanged(const platform::RunningApp& app);
    // Frontmost changes: deactivated (the previous one, if any), activated, then frontmostApplicationChanged.
    void applicationActivated(const platform::RunningApp& app);
    void applicationDeactivated(const platform::RunningApp& app);
    void frontmostApplicationChanged(const platform::RunningApp& app);
    void activeSpaceChanged();
    // The machine woke from sleep (the backends forward their SessionMonitor's didWake).
    void didWake();
    // A volume was mounted, unmounted or renamed.
    void volumesChanged();

protected:
    Workspace() = default;
};

} // namespace platform
