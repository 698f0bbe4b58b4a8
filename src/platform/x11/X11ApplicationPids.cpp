#include "platform/x11/X11ApplicationPids.h"

namespace platform::x11 {

pid_t X11ApplicationPids::applicationOf(pid_t process) const {
    QMutexLocker lock(&m_lock);
    return m_applicationOf.value(process, process);
}

bool X11ApplicationPids::isApplication(pid_t pid) const {
    QMutexLocker lock(&m_lock);
    const auto it = m_applicationOf.constFind(pid);
    return it != m_applicationOf.cend() && *it == pid;
}

bool X11ApplicationPids::isPlaced(pid_t process) const {
    QMutexLocker lock(&m_lock);
    return m_applicationOf.contains(process);
}

void X11ApplicationPids::assign(pid_t process, pid_t application) {
    QMutexLocker lock(&m_lock);
    m_applicationOf.insert(process, application);
}

void X11ApplicationPids::forget(pid_t process) {
    QMutexLocker lock(&m_lock);
    m_applicationOf.remove(process);
}

} // namespace platform::x11
