#include "core/ProcessUtilities.h"

#include "platform/DesktopEntries.h"
#include "platform/ProcessTable.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace quayline {

namespace {

bool isTrimmed(char32_t scalar) {
    return QChar::isSpace(scalar) || QChar::category(scalar) == QChar::Other_Format;
}

int msecsLeft(const QDeadlineTimer& deadline) {
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

ProcessRunResult runProcess(const QString& executablePath, const QStringList& arguments, ProcessRunLimits limits,
                            bool readOutput) {
    ProcessRunResult result;
    QProcess process;
    process.setProgram(executablePath);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!readOutput) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    QDeadlineTimer deadline(limits.timeout);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(msecsLeft(deadline))) {
        // A start that has not failed yet has hung: end it like a run past its time.
        if (process.state() == QProcess::NotRunning) return result;
    }
    result.started = true;
    // waitForFinished drains both pipes into their buffers while it waits.
    if (!process.waitForFinished(msecsLeft(deadline)) && process.state() != QProcess::NotRunning) {
        result.timedOut = true;
        process.terminate();
        if (!process.waitForFinished(int(limits.gracePeriod.count()))) {
            process.kill();
            process.waitForFinished(-1);
        }
    }
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
    if (readOutput) {
        result.standardOutput = process.readAllStandardOutput();
        result.standardError = process.readAllStandardError();
    }
    return result;
}

} // namespace

std::optional<pid_t> parentProcessID(const platform::ProcessTable& processes, pid_t pid) {
    if (pid <= 0) return std::nullopt;
    const auto parent = processes.parent(pid);
    if (!parent || *parent <= 0) return std::nullopt;
    return parent;
}

std::optional<QDateTime> processStartTime(const platform::ProcessTable& processes, pid_t pid) {
    if (pid <= 0) return std::nullopt;
    return processes.startTime(pid);
}

QStringList processArguments(const platform::ProcessTable& processes, pid_t pid) {
    if (pid <= 0) return {};
    QStringList arguments = processes.arguments(pid);
    arguments.removeAll(QString());
    return arguments;
}

std::optional<QString> executablePath(const platform::ProcessTable& processes, pid_t pid) {
    if (pid <= 0) return std::nullopt;
    auto path = processes.executablePath(pid);
    if (path && path->isEmpty()) return std::nullopt;
    return path;
}

QList<pid_t> allProcessIDs(const platform::ProcessTable& processes) {
    QList<pid_t> pids = processes.allProcessIDs();
    pids.removeIf([](pid_t pid) { return pid <= 0; });
    return pids;
}

QString decodeCString(QByteArrayView bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.first(zero));
}

std::optional<QString> appBundleURL(const platform::DesktopEntries& entries, const QString& executablePath) {
    const auto entry = entries.entryForExecutable(executablePath);
    if (!entry) return std::nullopt;
    return entry->path;
}

std::optional<QString> applicationDisplayName(const platform::DesktopEntries& entries, const QString& bundleURL) {
    if (bundleURL.isEmpty()) return std::nullopt;
    if (const auto entry = entries.read(bundleURL); entry && entry->name)
        return trimmingWhitespaceAndFormatScalars(*entry->name);
    const QFileInfo file(bundleURL);
    if (!file.exists()) return std::nullopt;
    const QString name = trimmingWhitespaceAndFormatScalars(file.completeBaseName());
    if (name.isEmpty()) return std::nullopt;
    return name;
}

QString trimmingWhitespaceAndFormatScalars(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const bool pair = begin + 1 < end && text[begin].isHighSurrogate() && text[begin + 1].isLowSurrogate();
        const char32_t scalar = pair ? QChar::surrogateToUcs4(text[begin], text[begin + 1]) : text[begin].unicode();
        if (!isTrimmed(scalar)) break;
        begin += pair ? 2 : 1;
    }
    while (end > begin) {
        const bool pair = end - 2 >= begin && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        const char32_t scalar = pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        if (!isTrimmed(scalar)) break;
        end -= pair ? 2 : 1;
    }
    return text.sliced(begin, end - begin).toString();
}

void runProcessAndWait(const QString& executablePath, const QStringList& arguments, ProcessRunLimits limits) {
    runProcess(executablePath, arguments, limits, false);
}

ProcessRunResult runProcessAndReadOutput(const QString& executablePath, const QStringList& arguments,
                                         ProcessRunLimits limits) {
    return runProcess(executablePath, arguments, limits, true);
}

std::function<pid_t(pid_t)> responsiblePIDFunction() {
    return {};
}

platform::Scheduler::Token scheduleOnMainAfter(platform::Scheduler& scheduler, std::function<void()> work,
                                               double delaySeconds) {
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    return scheduler.scheduleAfter(delay, std::move(work));
}

} // namespace quayline
