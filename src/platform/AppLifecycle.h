#pragma once

#include "platform/RunningApp.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>

class QWindow;

namespace platform {

// How long an older copy of the application is given to quit before it is forced.
inline constexpr std::chrono::milliseconds instanceHandOverTimeout{5000};
// Once the display is gone the process ends with this status, at the latest this long after the loss.
inline constexpr int displayLostExitCode = 1;
inline constexpr std::chrono::milliseconds displayLossDeadline{1500};

// What came of asking the session bus for the single-instance name.
enum class InstanceNameStatus {
    notClaimed,     // claimSingleInstanceName() has not been called
    owned,          // this copy owns the name
    lost,           // a newer copy took the name; quitRequested followed
    busUnavailable, // no session bus: no single-instance check; see busUnavailableNote()
    refused,        // the bus refused the name (an owner that allows no replacement); runs without it
    handedOver,     // a copy of this very program took the name first and was asked to reopen: this copy ends
};

// Who asked for a reopen. Both parts are empty when the sender cannot be found.
struct ReopenRequest {
    pid_t senderPid = 0;      // 0 or less: no sender
    QString senderExecutable; // the sender's executable path; empty when unknown

    bool operator==(const ReopenRequest&) const = default;
};

// The application's own lifecycle: accessory application, single instance, quit and reopen requests.
// Signals are delivered on the main thread.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    ~AppLifecycle() override = default;

    // Makes the application an accessory (no taskbar entry of its own, and closing its last window does
    // not end it); launch step 1.
    virtual void becomeAccessory() = 0;
    // `regular` until becomeAccessory().
    virtual ActivationPolicy activationPolicy() const = 0;
    // Keeps one of our windows out of the taskbar and the pager (every window but the settings window).
    // Call after winId(), before or after show(); does nothing for a null window.
    virtual void markAccessoryWindow(QWindow* window) = 0;

    // Turns SIGTERM and SIGINT into quitRequested from now on (the quit handler of launch step 2).
    virtual void handleTerminationSignals() = 0;

    // Claims the session-bus name equal to the bundle identifier (without a trailing ".debug", so that
    // a debug build and the normal build replace each other) and offers Activate() and Quit() on it
    // (launch step 4). Older copies that hold the name are asked to quit and given
    // instanceHandOverTimeout to let go of it, so that none is killed while it saves; one that does not
    // is killed. A copy of this very program that holds the name is handed over to instead: one that
    // reopenRunningCopy already asked and that has not answered yet is waited for (at most instanceHandOverTimeout)
    // without a second ask; one that took the name since (both launched at once, or the other still starting) is
    // asked now. The claim gives handedOver once it answered. Blocks the calling thread meanwhile. Later calls
    // return the first outcome.
    virtual InstanceNameStatus claimSingleInstanceName() = 0;
    // A launch of the program that is already running: asks the copy holding the single-instance name to reopen
    // (Activate() over the bus), waiting at most `timeout` for its answer, and true once it answered, so that this
    // copy may end. Only a copy of our own user running this very executable file is asked; another build or
    // installation, one that does not answer in time, or none at all gives false; the claim then waits a while longer
    // for a late answer of this very program's copy before it replaces another. Call before claiming; blocks the
    // calling thread meanwhile.
    virtual bool reopenRunningCopy(std::chrono::milliseconds timeout) {
        Q_UNUSED(timeout);
        return false;
    }
    virtual InstanceNameStatus instanceNameStatus() const = 0;
    // How many older copies the claim ended, politely or by force; 0 before claiming.
    virtual int replacedInstanceCount() const = 0;
    // "D-Bus off: <reason>" once claiming found no session bus, or once the bus went away after
    // claiming, for the app to log once; else empty.
    virtual QString busUnavailableNote() const = 0;

    // The display connection is gone (the X server ended or was killed): nothing may touch the display
    // any more and the event loop does not turn again. `saveState` runs once, on whichever thread saw the
    // loss first, and the process then ends with displayLostExitCode, within displayLossDeadline even
    // when saving hangs. Replaces an earlier handler; without one the process ends all the same.
    virtual void setDisplayLossHandler(std::function<void()> saveState) = 0;

Q_SIGNALS:
    // SIGTERM, SIGINT, Quit() over the bus, or the name taken by a newer copy: quit politely.
    void quitRequested();
    // Activate() over the bus (a second launch): the app checks the sender and opens its settings window.
    void reopenRequested(const platform::ReopenRequest& request);
    // The session bus went away after claiming: the program runs on without it, and from now on
    // instanceNameStatus() is busUnavailable with busUnavailableNote() saying why. At most once.
    void sessionBusLost();

protected:
    AppLifecycle() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::ReopenRequest)
