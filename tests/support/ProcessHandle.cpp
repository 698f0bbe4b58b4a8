/*
 * Wraps a pidfd: it is opened from the pid once, polled to see whether the process has ended, used
 * for signals, and closed by its one owner.
 */
#include "support/ProcessHandle.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

namespace quayline::test {

// A pid of zero or less and a failed open both give -1, which reads as not running.
ProcessHandle::ProcessHandle(pid_t pid)
    : m_pid(pid)
    , m_descriptor(pid > 0 ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1) {}

ProcessHandle::~ProcessHandle() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept
    : m_pid(std::exchange(other.m_pid, 0))
    , m_descriptor(std::exchange(other.m_descriptor, -1)) {}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) ::close(m_descriptor);
        m_pid = std::exchange(other.m_pid, 0);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

bool ProcessHandle::isRunning() const {
    if (m_descriptor < 0) return false;
    // The descriptor reads as ready once the process has ended.
    pollfd ready{m_descriptor, POLLIN, 0};
    // A zero timeout returns at once; 0 means not ready, so still running.
    return ::poll(&ready, 1, 0) == 0;
}

bool ProcessHandle::signal(int signal) const {
    return m_descriptor >= 0 && ::syscall(SYS_pidfd_send_signal, m_descriptor, signal, nullptr, 0) == 0;
}

} // namespace quayline::test
