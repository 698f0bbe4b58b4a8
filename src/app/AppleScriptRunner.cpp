#include "app/AppleScriptRunner.h"

#include "platform/BlockingCallPool.h"
#include "platform/Deadline.h"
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

    // Kept on threads of their own, so that a script is ended on time while the main thread waits for it. Each
    // holds the process weakly and does nothing once the run has ended.
    std::optional<platform::Deadline> endRequest;
    std::optional<platform::Deadline> killing;
    if (timeout) {
        const std::weak_ptr<platform::ScriptProcess> weak = process;
        endRequest.emplace(*timeout, [weak] {
            if (const auto running = weak.lock(); running && running->isRunning()) running->terminate();
        });
        killing.emplace(*timeout + terminationGracePeriod, [weak] {
            if (const auto stubborn = weak.lock(); stubborn && stubborn->isRunning()) stubborn->kill();
        });
    }
    const platform::ScriptExit exit = process->waitForExit();
    killing.reset();
    endRequest.reset();

    QString standardOutput = QString::fromUtf8(exit.standardOutput);
    const QString standardError = QString::fromUtf8(exit.standardError);
    if (exit.status == 0) {
        if (standardOutput.endsWith(QLatin1Char('\n'))) standardOutput.chop(1);
        return AppleScriptResult::output(standardOutput);
    }
    if (refusesPermission(standardError)) return AppleScriptResult::notAuthorized();
    return AppleScriptResult::failed(standardError.trimmed());
}

QThreadPool& appleScriptPool() {
    static QThreadPool& pool = platform::BlockingCallPool::create(4);
    return pool;
}

void runAppleScriptDetached(platform::Platform& platform, const QString& source) {
    appleScriptPool().start([&platform, source] { runAppleScript(platform, source, std::nullopt); });
}

QFuture<AppleScriptResult> runAppleScriptAsync(platform::Platform& platform, const QString& source,
                                               std::chrono::milliseconds timeout) {
    return QtConcurrent::run(&appleScriptPool(),
                             [&platform, source, timeout] { return runAppleScript(platform, source, timeout); });
}

} // namespace quayline
