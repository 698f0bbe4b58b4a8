#include "support/EndProcess.h"

#include <signal.h>

namespace quayline::test {

void endProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (process.waitForFinished(5000)) return;
    process.kill();
    process.waitForFinished(5000);
}

bool signalProcess(const QProcess& process, int signal) {
    // Until QProcess has seen the end the child is at most a zombie, whose pid is still its own.
    if (process.state() == QProcess::NotRunning || process.processId() <= 0) return false;
    return ::kill(pid_t(process.processId()), signal) == 0;
}

} // namespace quayline::test
