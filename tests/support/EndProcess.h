#pragma once

#include <QProcess>

namespace quayline::test {

// Ends a child the test started: SIGTERM first, so it can clean up, and SIGKILL when it does not
// exit within a few seconds. Nothing when it is not running.
void endProcess(QProcess& process);

// Sends a signal to a child the test started, while it runs. Once it has ended its pid may be another process's,
// and its processId() reads 0, which as a kill() target is every process of the test run; then nothing is sent.
bool signalProcess(const QProcess& process, int signal);

// Makes a child start in a process group of its own, and end with the thread that starts it. A test that stops a
// child (SIGSTOP) needs it: the kernel hangs up (SIGHUP) and continues every process of a group with a stopped
// member once the group loses its last parent outside it, as the test runner's group does when the shell that
// started the run exits. In a group of its own, whose parent is the test, it stays stopped until the test ends.
void startInOwnProcessGroup(QProcess& process);

} // namespace quayline::test
