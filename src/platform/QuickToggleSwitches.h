#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace platform {

// The desktop's switches that the quick toggles flip, in the widget's order.
enum class QuickToggleSwitch { wifi, bluetooth, darkMode, keepAwake, hiddenFiles, nightShift, desktopIcons };

// How a change ended: carried out, refused or failed (no service, an error, no answer in time), or refused for lack
// of the user's permission.
enum class QuickToggleChangeOutcome { done, failed, notAuthorized };

// The switches' states as the desktop's services report them, kept in memory and followed by their change signals,
// so reading costs no call. A switch without its service or setting is not available (none). Main thread; every
// call to a service is asynchronous and bounded.
class QuickToggleSwitches : public QObject {
    Q_OBJECT

public:
    ~QuickToggleSwitches() override = default;

    // Reads every switch and follows it from now on; the states arrive shortly after. Calling it again does nothing.
    virtual void startWatching() = 0;
    // Runs `done` on the main thread once the first reads after startWatching have been answered (or timed out); at
    // once when they have.
    virtual void whenRead(std::function<void()> done) = 0;
    // What is known now: none when the switch is not available or not read yet.
    virtual std::optional<bool> state(QuickToggleSwitch which) const = 0;
    // Carries a change out; `done` on the main thread once the desktop has answered and the state is read back, or
    // the call has timed out. Keep awake and Night Shift change in memory at once (their state() shows the request
    // before `done`).
    virtual void change(QuickToggleSwitch which, bool on, std::function<void(QuickToggleChangeOutcome)> done) = 0;
    // Gives back what the program holds (keep awake) before it quits; waits a bounded time for the answer.
    virtual void release() = 0;

Q_SIGNALS:
    // Some state changed, from the desktop or from our own change.
    void statesChanged();

protected:
    QuickToggleSwitches() = default;
};

} // namespace platform
