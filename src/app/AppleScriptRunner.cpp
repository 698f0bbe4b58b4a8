#include "app/AppleScriptRunner.h"

#include "platform/Platform.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace quayline {

namespace {

// How long a script asked to end at its time-out may take before it is killed.
constexpr std::chrono::milliseconds terminationGracePeriod(2000);

// The Apple Event errors of a refused Automation permission and of a privilege violation.
bool refusesPermission(const QString& standardError) {
    return standardError.contains(QLatin1String("-1743")) || standardError.contains(QLatin1String("-10004"));
}

} // namespace

AppleScriptResult runAppleScript(platform::Platform& platform, const QString& source,
                                 std::optional<std::chrono::milliseconds> timeout) {
    QString startError;
    const std::shared_ptr<platform::ScriptProcess> process = platform.scriptRunner().start(source, &startError);
    if (!process) return AppleScriptResult::failed(startError);

    platform::Scheduler& scheduler = platform.scheduler();
    std::optional<platform::Scheduler::Token> timeoutCheck;
    if (timeout) {
        // Holds the process weakly: a check that fires after the run has ended does nothing.
        timeoutCheck = scheduler.scheduleAfter(*timeout, [weak = std::weak_ptr(process), &scheduler] {
            const auto running = weak.lock();
            if (!running || !running->isRunning()) return;
            running->terminate();
            scheduler.scheduleAfter(terminationGracePeriod, [weak] {
                if (const auto stubborn = weak.lock()) stubborn->kill();
            });
        });
    }
    const platform::ScriptExit exit = process->waitForExit();
    if (timeoutCheck) scheduler.cancel(*timeoutCheck);

    QString standardOutput = QString::fromUtf8(exit.standardOutput);
    const QString standardError = QString::fromUtf8(exit.standardError);
    if (exit.status == 0) {
        if (standardOutput.endsWith(QLatin1Char('\n'))) standardOutput.chop(1);
        return AppleScriptResult::output(standardOutput);
    }
    if (refusesPermission(standardError)) return AppleScriptResult::notAuthorized();
    return AppleScriptResult::failed(standardError.trimmed());
}

void runAppleScriptDetached(platform::Platform& platform, const QString& source) {
    QThreadPool::globalInstance()->start([&platform, source] { runAppleScript(platform, source, std::nullopt); });
}

QFuture<AppleScriptResult> runAppleScriptAsync(platform::Platform& platform, const QString& source,
                                               std::chrono::milliseconds timeout) {
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [&platform, source, timeout] { return runAppleScript(platform, source, timeout); });
}

QList<QStringList> parseAppleScriptRecords(const QString& output) {
    QList<QStringList> records;
    for (const QString& record : output.split(QChar(0x1E), Qt::SkipEmptyParts))
        records.append(record.split(QChar(0x1F), Qt::KeepEmptyParts));
    return records;
}

} // namespace quayline
