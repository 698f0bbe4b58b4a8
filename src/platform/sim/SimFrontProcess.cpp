/*
 * Answers which process is in front from the simulated window list, unless a scripted pid
 * overrides it, and logs each activation request before acting on it. The mutex guards the
 * scripted pid and the two logs; it is not held during calls into the window server.
 */
#include "platform/sim/SimFrontProcess.h"

#include "platform/sim/SimWindowServer.h"

namespace platform::sim {

SimFrontProcess::SimFrontProcess(SimWindowServer& windows)
    : m_windows(windows) {}

std::optional<int32_t> SimFrontProcess::frontProcessID() {
    {
        QMutexLocker locker(&m_lock);
        if (m_scripted) return m_scripted;
    }
    for (const WindowInfo& window : m_windows.windows())
        if (window.isOnScreen && window.level == WindowLevel::normal && window.ownerPid != 0) return window.ownerPid;
    return std::nullopt;
}

bool SimFrontProcess::makeFront(int32_t pid) {
    {
        QMutexLocker locker(&m_lock);
        m_requests.append(pid);
    }
    for (const WindowInfo& window : m_windows.windows()) {
        if (window.ownerPid != pid || window.isMinimized) continue;
        m_windows.raiseWindow(window.id);
        QMutexLocker locker(&m_lock);
        // A successful raise drops the scripted pid, so frontProcessID follows the windows again.
        // When no window of the process qualifies, the script stays in force.
        m_scripted.reset();
        return true;
    }
    return false;
}

bool SimFrontProcess::activateWindow(uint32_t window) {
    {
        QMutexLocker locker(&m_lock);
        m_windowActivations.append(window);
    }
    return window != 0 && m_windows.raiseWindow(WindowId(window));
}

void SimFrontProcess::setFrontProcessID(std::optional<int32_t> pid) {
    QMutexLocker locker(&m_lock);
    m_scripted = pid;
}

QList<int32_t> SimFrontProcess::requests() const {
    QMutexLocker locker(&m_lock);
    return m_requests;
}

QList<uint32_t> SimFrontProcess::windowActivations() const {
    QMutexLocker locker(&m_lock);
    return m_windowActivations;
}

} // namespace platform::sim
