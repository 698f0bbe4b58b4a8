#include "paneforge/InPlaceReexecApplication.h"

#include "platform/Workspace.h"

namespace paneforge {

InPlaceReexecApplication::InPlaceReexecApplication(platform::RunningApp base, pid_t pid)
    : m_base(std::move(base))
    , m_pid(pid) {}

bool InPlaceReexecApplication::hide(platform::Workspace& workspace) const {
    return workspace.hide(m_pid);
}
bool InPlaceReexecApplication::unhide(platform::Workspace& workspace) const {
    return workspace.unhide(m_pid);
}
bool InPlaceReexecApplication::activate(platform::Workspace& workspace) const {
    return workspace.activate(m_pid);
}
bool InPlaceReexecApplication::terminate(platform::Workspace& workspace) const {
    return workspace.terminate(m_pid);
}
bool InPlaceReexecApplication::forceTerminate(platform::Workspace& workspace) const {
    return workspace.forceTerminate(m_pid);
}

platform::RunningApp InPlaceReexecApplication::application() const {
    platform::RunningApp app = m_base;
    app.pid = m_pid;
    return app;
}

} // namespace paneforge
