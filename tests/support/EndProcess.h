#pragma once

#include <QProcess>

namespace quayline::test {

// Ends a child the test started: SIGTERM first, so it can clean up, and SIGKILL when it does not
// exit within a few seconds. Nothing when it is not running.
void endProcess(QProcess& process);

} // namespace quayline::test
