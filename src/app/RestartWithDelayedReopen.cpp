/*
 * Restarts the program by starting a second copy, told the process id of this one, before this one
 * quits. relaunchCommand puts the id after waitForExitArgument, previousInstanceToAwait reads it
 * back from an argument list, and waitForPreviousInstance polls until that process is gone or the
 * limit has passed.
 */
#include "app/RestartWithDelayedReopen.h"

#include "app/AppDelegate.h"
#include "platform/ProcessTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <unistd.h>

namespace quayline {

RelaunchCommand relaunchCommand(pid_t currentPid) {
    return {QCoreApplication::applicationFilePath(), {QLatin1String(waitForExitArgument), QString::number(currentPid)}};
}

std::optional<pid_t> previousInstanceToAwait(const QStringList& arguments) {
    const qsizetype index = arguments.indexOf(QLatin1String(waitForExitArgument));
    if (index < 0 || index + 1 >= arguments.size()) return std::nullopt;
    bool ok = false;
    const qlonglong pid = arguments.at(index + 1).toLongLong(&ok);
    // Text such as "12x" clears `ok`; zero, negative numbers, process 1 and values too large for
    // pid_t also count as no instance.
    if (!ok || pid <= 1 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    return pid_t(pid);
}

bool waitForPreviousInstance(const platform::ProcessTable& processes, pid_t pid, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (processes.isAlive(pid)) {
        // Tested after isAlive, so even a zero limit gives true for a process already gone.
        if (deadline.hasExpired()) return false;
        QThread::msleep(20); // the old copy is saving its settings; nothing to wait on but its exit
    }
    return true;
}

void restartWithDelayedReopen() {
    const RelaunchCommand command = relaunchCommand(::getpid());
    // A start failure is ignored: the application quits all the same.
    QProcess::startDetached(command.program, command.arguments);
    if (AppDelegate* delegate = AppDelegate::applicationDelegate())
        delegate->quitApplication();
    else
        QCoreApplication::quit();
}

} // namespace quayline
