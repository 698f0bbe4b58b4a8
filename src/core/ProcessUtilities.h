#pragma once

#include "platform/Scheduler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

namespace platform {
class DesktopEntries;
class ProcessTable;
} // namespace platform

// Small stateless functions over the process table, application desktop entries and the main
// thread. None of them logs; a failure gives the empty result. All but scheduleOnMainAfter may run on
// any thread.
namespace quayline {

std::optional<pid_t> parentProcessID(const platform::ProcessTable& processes, pid_t pid);
std::optional<QDateTime> processStartTime(const platform::ProcessTable& processes, pid_t pid);
// The process's arguments without empty ones; the first is the name it was started under.
QStringList processArguments(const platform::ProcessTable& processes, pid_t pid);
std::optional<QString> executablePath(const platform::ProcessTable& processes, pid_t pid);
QList<pid_t> allProcessIDs(const platform::ProcessTable& processes);

// The bytes before the first zero byte (all of them without one), as UTF-8 with invalid sequences
// replaced.
QString decodeCString(QByteArrayView bytes);

// The desktop entry of the application this executable belongs to (its path: the application's
// bundle URL here), or none.
std::optional<QString> appBundleURL(const platform::DesktopEntries& entries, const QString& executablePath);
// The application's name from its desktop entry (even an empty one), else the entry file's name
// without its extension while the file exists, trimmed; none otherwise.
std::optional<QString> applicationDisplayName(const platform::DesktopEntries& entries, const QString& bundleURL);

// Without the leading and trailing white space and invisible format characters (direction marks,
// zero-width joiners); those inside remain.
QString trimmingWhitespaceAndFormatScalars(QStringView text);

// How long a tool may run before it is asked to end (SIGTERM), and how long it then has before it
// is killed (SIGKILL).
struct ProcessRunLimits {
    std::chrono::milliseconds timeout{30000};
    std::chrono::milliseconds gracePeriod{2000};
};

struct ProcessRunResult {
    bool started = false;
    bool timedOut = false;       // ended by us when the time-out passed
    std::optional<int> exitCode; // none unless it exited on its own
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts the executable with the arguments (no shell), its output to the null device, and blocks the
// calling thread until it ends or is ended after `limits`. A tool that cannot start is not an error.
// Blocks: call it away from the main thread.
void runProcessAndWait(const QString& executablePath, const QStringList& arguments, ProcessRunLimits limits = {});
// The same, reading standard output and standard error together, so that a tool that fills one
// pipe while we wait on the other cannot stall.
ProcessRunResult runProcessAndReadOutput(const QString& executablePath, const QStringList& arguments,
                                         ProcessRunLimits limits = {});

// Linux has no call that names the process responsible for another: always none.
std::function<pid_t(pid_t)> responsiblePIDFunction();

// Runs `work` on the main thread after `delaySeconds`; the token cancels it through the scheduler.
platform::Scheduler::Token scheduleOnMainAfter(platform::Scheduler& scheduler, std::function<void()> work,
                                               double delaySeconds);

} // namespace quayline
