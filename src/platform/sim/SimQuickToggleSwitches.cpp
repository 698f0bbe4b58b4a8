/*
 * Keeps each switch's state in a map and acts out the changes asked of it. A change is recorded
 * first and then given an outcome; only an outcome of done that differs from the current state
 * alters the map, the keep-awake counters or the file manager. The caller's callback runs on a
 * later turn of the event loop, while statesChanged is emitted during the call itself.
 */
#include "platform/sim/SimQuickToggleSwitches.h"

#include "platform/Workspace.h"

namespace platform::sim {

SimQuickToggleSwitches::SimQuickToggleSwitches(Workspace& workspace)
    : m_workspace(workspace)
    , m_states{{QuickToggleSwitch::wifi, true},         {QuickToggleSwitch::bluetooth, true},
               {QuickToggleSwitch::darkMode, false},    {QuickToggleSwitch::keepAwake, false},
               {QuickToggleSwitch::hiddenFiles, false}, {QuickToggleSwitch::nightShift, false},
               {QuickToggleSwitch::desktopIcons, true}} {}

std::optional<bool> SimQuickToggleSwitches::state(QuickToggleSwitch which) const {
    const auto found = m_states.find(which);
    return found == m_states.end() ? std::nullopt : found->second;
}

void SimQuickToggleSwitches::change(QuickToggleSwitch which, bool on,
                                    std::function<void(QuickToggleChangeOutcome)> done) {
    // Recorded before the outcome is known, so failed and repeated requests are listed too.
    m_changes.append({which, on});
    QuickToggleChangeOutcome outcome = QuickToggleChangeOutcome::done;
    // A scripted outcome is looked up first, so it decides even for an unavailable switch; without
    // one, a switch whose state is none fails.
    if (const auto failing = m_failing.find(which); failing != m_failing.end()) outcome = failing->second;
    else if (!state(which)) outcome = QuickToggleChangeOutcome::failed;
    // With keep-awake off, asking for on twice counts one taken: the second request still reports
    // done but changes and emits nothing.
    if (outcome == QuickToggleChangeOutcome::done && state(which) != on) {
        if (which == QuickToggleSwitch::keepAwake) ++(on ? m_keepAwakeTaken : m_keepAwakeReleased);
        m_states[which] = on;
        if (which == QuickToggleSwitch::hiddenFiles || which == QuickToggleSwitch::desktopIcons) relaunchFileManager();
        Q_EMIT statesChanged();
    }
    QMetaObject::invokeMethod(
        this, [done = std::move(done), outcome] { if (done) done(outcome); }, Qt::QueuedConnection);
}

void SimQuickToggleSwitches::whenRead(std::function<void()> done) {
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { if (done) done(); }, Qt::QueuedConnection);
}

void SimQuickToggleSwitches::release() {
    // Comparing with true returns for off and for unavailable alike, so a release is counted only
    // while keep-awake is on.
    if (state(QuickToggleSwitch::keepAwake) != true) return;
    ++m_keepAwakeReleased;
    m_states[QuickToggleSwitch::keepAwake] = false;
    Q_EMIT statesChanged();
}

void SimQuickToggleSwitches::setFromOutside(QuickToggleSwitch which, std::optional<bool> state) {
    // Setting the same state again, none included, emits nothing. A real change here leaves the
    // recorded changes, counters and file manager alone.
    if (this->state(which) == state) return;
    m_states[which] = state;
    Q_EMIT statesChanged();
}

void SimQuickToggleSwitches::setFailing(QuickToggleSwitch which, QuickToggleChangeOutcome outcome) {
    m_failing[which] = outcome;
}

void SimQuickToggleSwitches::relaunchFileManager() {
    // Only the file manager's own process is ended, never every process of its name.
    for (const RunningApp& app : m_workspace.runningApplications()) {
        if (app.bundleIdentifier != fileManagerIdentifier || app.isTerminated) continue;
        m_relaunched.append(app.pid);
        m_workspace.terminate(app.pid);
        LaunchRequest request;
        request.bundleIdentifier = fileManagerIdentifier;
        request.activates = false;
        m_workspace.launchApplication(request, {});
        return;
    }
}

} // namespace platform::sim
