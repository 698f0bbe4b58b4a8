#pragma once

#include <QStringList>

#include <chrono>
#include <optional>

#include <sys/types.h>

namespace platform {
class Platform;
class ProcessTable;
} // namespace platform

namespace quayline {

// The argument that makes a new copy wait for the copy that started it to exit.
inline constexpr char waitForExitArgument[] = "--wait-for-exit";
// How long a new copy waits before it starts anyway; the launch sequence ends an older copy that is
// still there.
inline constexpr std::chrono::milliseconds previousInstanceWaitLimit{10000};

// Our own executable and its arguments, no shell: the new copy gets this process's pid to wait for.
struct RelaunchCommand {
    QString program;
    QStringList arguments;
};
RelaunchCommand relaunchCommand(pid_t currentPid);

// The pid named after waitForExitArgument, when the arguments hold a valid one.
std::optional<pid_t> previousInstanceToAwait(const QStringList& arguments);
// Blocks until the process has ended or the limit has passed; true when it ended.
bool waitForPreviousInstance(const platform::ProcessTable& processes, pid_t pid, std::chrono::milliseconds limit);

// Starts a new copy of the application that waits for this one, then quits this one through the
// application's quit operation, also when the start failed. Main thread.
void restartWithDelayedReopen();

} // namespace quayline
