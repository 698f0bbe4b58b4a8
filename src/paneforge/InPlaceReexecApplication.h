#pragma once

#include "platform/RunningApp.h"

#include <QString>

#include <cstddef>

namespace platform {
class Workspace;
}

namespace paneforge {

// A running application whose process re-executed itself in place: the workspace's object (`base`)
// reads pid -1, while the program still runs under `pid`. This answers for the live pid and
// otherwise speaks for the base.
class InPlaceReexecApplication {
public:
    InPlaceReexecApplication(platform::RunningApp base, pid_t pid);

    const platform::RunningApp& base() const { return m_base; }
    pid_t pid() const { return m_pid; }

    pid_t processIdentifier() const { return m_pid; }
    std::size_t hash() const { return std::size_t(m_pid); }
    // True for any application (wrapped or not) that answers the live pid.
    bool isEqual(const platform::RunningApp& other) const { return other.pid == m_pid; }
    bool isEqual(const InPlaceReexecApplication& other) const { return other.m_pid == m_pid; }

    const QString& bundleIdentifier() const { return m_base.bundleIdentifier; }
    const QString& localizedName() const { return m_base.name; }
    const QString& bundlePath() const { return m_base.bundlePath; }
    const QString& executablePath() const { return m_base.executablePath; }
    const QString& iconName() const { return m_base.iconName; }
    platform::ActivationPolicy activationPolicy() const { return m_base.activationPolicy; }
    bool isHidden() const { return m_base.isHidden; }
    bool isTerminated() const { return m_base.isTerminated; }
    bool isFinishedLaunching() const { return m_base.isFinishedLaunching; }

    // The workspace reaches the base's application through the live pid.
    bool hide(platform::Workspace& workspace) const;
    bool unhide(platform::Workspace& workspace) const;
    bool activate(platform::Workspace& workspace) const;
    bool terminate(platform::Workspace& workspace) const;
    bool forceTerminate(platform::Workspace& workspace) const;

    // The base as a value that answers the live pid, for code that keys by pid.
    platform::RunningApp application() const;

private:
    platform::RunningApp m_base;
    pid_t m_pid;
};

} // namespace paneforge
