#pragma once

#include <QHash>
#include <QMutex>

#include <sys/types.h>

namespace platform::x11 {

// Which running application each X client process belongs to. On X an application is the group of
// processes whose clients match one desktop entry (or one WM_CLASS), so a program that runs one process
// per window is still one application, and the facilities that name a window's owner name the
// application's pid (its first process) so that a window of any of its processes reaches the one
// application. X11Workspace keeps it on the main thread; any thread reads it.
class X11ApplicationPids {
public:
    // The pid of the application the process belongs to; the process itself when it belongs to none.
    pid_t applicationOf(pid_t process) const;
    // Whether the pid is a listed application's, also once its first process has ended.
    bool isApplication(pid_t pid) const;
    // Whether the process is placed in an application yet.
    bool isPlaced(pid_t process) const;

    void assign(pid_t process, pid_t application);
    void forget(pid_t process);

private:
    mutable QMutex m_lock;
    QHash<pid_t, pid_t> m_applicationOf;
};

} // namespace platform::x11
