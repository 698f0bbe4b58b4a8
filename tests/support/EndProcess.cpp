#include "support/EndProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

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

void startInOwnProcessGroup(QProcess& process) {
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

} // namespace quayline::test
