#pragma once

#include <QProcess>

namespace quayline::test {

// Ends a child the test started: SIGTERM first, so it can clean up, and SIGKILL when it does not
// exit within a few seconds. Nothing when it is not running.
void endProcess(QProcess& process);

// Sends a signal to a child the test started, while it runs. Once it has ended its pid may be another process's,
// and its processId() reads 0, which as a kill() target is every process of the test run; then nothing is sent.
bool signalProcess(const QProcess& process, int signal);

} // namespace quayline::test
