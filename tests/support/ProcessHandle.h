#pragma once

#include <sys/types.h>

namespace quayline::test {

// A process the test signals later but may not reap itself (one the program under test or a service started, or a
// child whose QProcess may have reaped it already), held by a pidfd taken while it is known to run. Once such a
// process has ended its number goes to the next process started anywhere, often another test's; a signal through
// the handle reaches this process alone, or nothing.
class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid);
    ~ProcessHandle();
    ProcessHandle(ProcessHandle&& other) noexcept;
    ProcessHandle& operator=(ProcessHandle&& other) noexcept;
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    pid_t pid() const { return m_pid; }
    // Until it has ended (a zombie has); false when it had ended before it was held.
    bool isRunning() const;
    // Sends the signal while it runs; false once it has ended.
    bool signal(int signal) const;

private:
    pid_t m_pid = 0;
    int m_descriptor = -1;
};

} // namespace quayline::test
